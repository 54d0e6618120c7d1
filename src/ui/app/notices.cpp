#include "ui/app/notices.h"

#include <QDir>
#include <QFile>
#include <map>

namespace lettora::ui {

namespace {

std::vector<NoticeProducer>& producers() {
    static std::vector<NoticeProducer> list;
    return list;
}

}  // namespace

void registerNotices(NoticeProducer producer) {
    producers().push_back(std::move(producer));
}

std::vector<Notice> allNotices() {
    std::vector<Notice> out;
    for (const NoticeProducer& p : producers()) {
        for (Notice& n : p()) {
            out.push_back(std::move(n));
        }
    }
    return out;
}

void registerGameNotices(const QString& licenseDir) {
    registerNotices([licenseDir] {
        static std::map<QString, QString> cache;
        const std::pair<const char*, const char*> table[] = {
            {"SCOWL word lists", "SCOWL.txt"},
            {"Nunito typeface", "Nunito-OFL.txt"},
            {"Material Symbols icons", "Material-Symbols-Apache-2.0.txt"},
            {"List of Dirty, Naughty, Obscene, and Otherwise Bad Words", "LDNOOBW.txt"},
            {"WordNet 3.0", "WordNet.txt"},
        };
        std::vector<Notice> out;
        for (const auto& [package, file] : table) {
            const QString path = QDir(licenseDir).filePath(QLatin1String(file));
            auto it = cache.find(path);
            if (it == cache.end()) {
                QFile f(path);
                QString text;
                if (f.open(QIODevice::ReadOnly)) {
                    text = QString::fromUtf8(f.readAll());
                }
                it = cache.emplace(path, text).first;
            }
            out.push_back(Notice{QLatin1String(package), it->second});
        }
        return out;
    });
}

}  // namespace lettora::ui
