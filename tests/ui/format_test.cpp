/*
 * Checks the text formatters against fixed tables of inputs and expected strings. formatNumber
 * groups digits with a separator and keeps the sign in front, and it follows whichever QLocale is
 * the process default. formatCount puts the plural word after that same grouped number.
 * formatDuration shows seconds below a minute, minutes and seconds below an hour, and hours and
 * minutes from an hour up, dropping any remainder.
 */
#include "ui/common/format.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <limits>

namespace lettora::ui {
namespace {

TEST(FormatTest, Numbers) {
    // The int64 minimum, whose magnitude does not fit in an int64, must still come out grouped
    // with its sign.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {-999, "-999"},
        {100000, "100,000"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatNumber(value).toStdString(), text) << value;
    }
}

// Digits are grouped with the locale's own separator; the bare C locale, which groups nothing,
// reads English grouping.
TEST(FormatTest, NumbersFollowTheLocale) {
    // QLocale::setDefault changes process-wide state, so the default at entry is saved here and
    // put back at the end for the tests that follow.
    const QLocale before;
    const struct {
        QLocale locale;
        std::int64_t value;
        QString text;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), 1234567, QStringLiteral("1.234.567")},
        {QLocale(QLocale::French, QLocale::France), 5000, QStringLiteral("5\u202F000")},
        {QLocale(QLocale::English, QLocale::India), 1234567, QStringLiteral("12,34,567")},
        {QLocale::c(), 5000, QStringLiteral("5,000")},
        {QLocale(QLocale::German, QLocale::Germany), 999, QStringLiteral("999")},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(formatNumber(c.value), c.text) << c.locale.name().toStdString();
        // With 5000 and with 999 the count takes the plural word, and its number text must match
        // formatNumber exactly.
        EXPECT_EQ(formatCount(c.value, QStringLiteral("coin"), QStringLiteral("coins")),
                  c.text + QStringLiteral(" coins"));
    }
    QLocale::setDefault(before);
}

TEST(FormatTest, Durations) {
    // 60000 ms is the first value shown with minutes and 3600000 ms the first with hours, where
    // the seconds drop out: 7384000 ms is 2 h 3 m 4 s but reads "2h 3m".
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0s"},          {59999, "59s"},     {60000, "1m 0s"}, {3599999, "59m 59s"},
        {3600000, "1h 0m"}, {7384000, "2h 3m"}, {61999, "1m 1s"},
    };
    for (const auto& [ms, text] : cases) {
        EXPECT_EQ(formatDuration(ms).toStdString(), text) << ms;
    }
}

}  // namespace
}  // namespace lettora::ui
