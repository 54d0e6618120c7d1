#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "ui/info/backup_actions.h"

namespace lettora::test {
namespace {

// Sets environment variables for the length of a test and puts the old values back.
class EnvironmentScope {
public:
    explicit EnvironmentScope(std::vector<std::pair<const char*, QString>> values) {
        for (auto& [name, value] : values) {
            saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qputenv(name, value.toUtf8());
        }
    }
    ~EnvironmentScope() {
        for (const Saved& s : saved_) {
            if (s.wasSet) {
                qputenv(s.name, s.value);
            } else {
                qunsetenv(s.name);
            }
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Saved> saved_;
};

// The backup dialogs start where a player keeps files, never in the folder the game happened
// to be started from.
TEST(BackupFolderTest, DocumentsWhenTheFolderExistsOtherwiseHome) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString path = QDir::cleanPath(home.path());
    EnvironmentScope scope(
        {{"HOME", path}, {"XDG_CONFIG_HOME", path + QStringLiteral("/.config")}});
    EXPECT_EQ(QDir::cleanPath(ui::backupStartFolder()), path);
    ASSERT_TRUE(QDir(path).mkdir(QStringLiteral("Documents")));
    EXPECT_EQ(QDir::cleanPath(ui::backupStartFolder()), path + QStringLiteral("/Documents"));
}

}  // namespace
}  // namespace lettora::test
