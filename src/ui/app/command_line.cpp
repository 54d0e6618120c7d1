#include "ui/app/command_line.h"

#include <QCommandLineParser>
#include <ostream>

#include "base/version.h"

namespace lettora::ui {

namespace {

constexpr const char* kHelp = R"(Usage: lettora [--help | --version]

Lettora, an offline word puzzle game: spell words from a wheel of letters to fill a small
crossword, with a 5,000-level campaign, a daily puzzle and unlimited puzzles.

Options:
  -h, --help     Show this help and exit.
  -v, --version  Show the version and exit.

The game takes no other options: its settings are changed in the game and kept in its save,
in the Lettora folder of the user's data folder (usually ~/.local/share/Lettora).
Qt's own options, such as -platform, are accepted as in any Qt program.
)";

struct Parsed {
    bool help = false;
    bool version = false;
    QStringList unknownOptions;
    QStringList positional;
};

Parsed parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    // Unknown options do not stop the parse: the ones that follow are still read.
    parser.parse(arguments);
    return {parser.isSet(help), parser.isSet(version), parser.unknownOptionNames(),
            parser.positionalArguments()};
}

}  // namespace

std::optional<int> answerInformationOptions(const QStringList& arguments, std::ostream& out) {
    const Parsed parsed = parse(arguments);
    if (parsed.help) {
        out << kHelp << std::flush;
        return 0;
    }
    if (parsed.version) {
        out << "Lettora " << kVersion << std::endl;
        return 0;
    }
    return std::nullopt;
}

std::optional<int> refuseOtherArguments(const QStringList& arguments, std::ostream& err) {
    const Parsed parsed = parse(arguments);
    QString mistake;
    if (!parsed.unknownOptions.isEmpty()) {
        const QString name = parsed.unknownOptions.front();
        mistake = QStringLiteral("unknown option %1%2")
                      .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
    } else if (!parsed.positional.isEmpty()) {
        mistake = QStringLiteral("unexpected argument \"%1\"").arg(parsed.positional.front());
    } else {
        return std::nullopt;
    }
    err << "lettora: " << mistake.toStdString() << " (try lettora --help)" << std::endl;
    return 2;
}

QStringList argumentsOf(int argc, char** argv) {
    QStringList list;
    for (int i = 0; i < argc; ++i) {
        list << QString::fromLocal8Bit(argv[i]);
    }
    return list;
}

}  // namespace lettora::ui
