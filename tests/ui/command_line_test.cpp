// The game's command line: --help and --version before Qt starts, anything else refused after
// Qt took its own options.
#include "ui/app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/version.h"

namespace lettora::ui {
namespace {

QStringList line(std::initializer_list<const char*> args) {
    QStringList list{QStringLiteral("lettora")};
    for (const char* a : args) {
        list << QString::fromUtf8(a);
    }
    return list;
}

TEST(CommandLineTest, HelpAndVersionAreAnsweredWhateverSurroundsThem) {
    const std::string version = std::string("Lettora ") + kVersion + "\n";
    const struct {
        QStringList arguments;
        std::optional<int> status;
        std::string startOfOutput;
    } cases[] = {
        {line({}), std::nullopt, ""},
        {line({"--version"}), 0, version},
        {line({"-v"}), 0, version},
        {line({"--help"}), 0, "Usage: lettora [--help | --version]\n"},
        {line({"-h"}), 0, "Usage: lettora"},
        // Qt's options are still in the line at this point, and are not mistakes yet.
        {line({"-platform", "offscreen", "--version"}), 0, version},
        {line({"--no-such-option", "--help"}), 0, "Usage: lettora"},
        {line({"-platform", "offscreen"}), std::nullopt, ""},
        {line({"save.db"}), std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        std::ostringstream out;
        EXPECT_EQ(answerInformationOptions(c.arguments, out), c.status);
        EXPECT_EQ(out.str().substr(0, c.startOfOutput.size()), c.startOfOutput);
        if (!c.status) {
            EXPECT_EQ(out.str(), "");
        }
    }
}

TEST(CommandLineTest, WhatQtLeavesIsRefusedWithTheFirstMistakeNamed) {
    const struct {
        QStringList arguments;
        std::optional<int> status;
        std::string error;
    } cases[] = {
        {line({}), std::nullopt, ""},
        {line({"--no-such-option"}), 2,
         "lettora: unknown option --no-such-option (try lettora --help)\n"},
        {line({"-x", "--later"}), 2, "lettora: unknown option -x (try lettora --help)\n"},
        {line({"save.db"}), 2, "lettora: unexpected argument \"save.db\" (try lettora --help)\n"},
        {line({"save.db", "--later"}), 2, "lettora: unknown option --later (try lettora --help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        std::ostringstream err;
        EXPECT_EQ(refuseOtherArguments(c.arguments, err), c.status);
        EXPECT_EQ(err.str(), c.error);
    }
}

}  // namespace
}  // namespace lettora::ui
