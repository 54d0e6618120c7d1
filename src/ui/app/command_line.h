#pragma once

#include <QStringList>
#include <iosfwd>
#include <optional>

namespace lettora::ui {

// The game's command line holds only --help and --version; everything a player can change is a
// setting kept in the save. Qt's own options (-platform, -style, ...) are taken out by
// QApplication, which needs a window system, so the line is read in two steps. Each gives the
// exit status when the program should stop there.

// Before QApplication: answers --help and --version on `out`, so both work without a display.
std::optional<int> answerInformationOptions(const QStringList& arguments, std::ostream& out);

// After QApplication took its options: anything left is a mistake, reported on `err`.
std::optional<int> refuseOtherArguments(const QStringList& arguments, std::ostream& err);

QStringList argumentsOf(int argc, char** argv);

}  // namespace lettora::ui
