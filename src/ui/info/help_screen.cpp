#include "ui/info/help_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "game/archive.h"
#include "game/economy.h"
#include "game/share.h"
#include "ui/common/accessibility.h"
#include "ui/common/format.h"
#include "ui/common/how_to_play.h"
#include "ui/common/label.h"
#include "ui/common/page.h"
#include "ui/common/panel.h"
#include "ui/common/tiles.h"
#include "ui/info/list_row.h"
#include "ui/screens.h"

namespace lettora::ui {

namespace {

Panel* section(const QString& title) {
    auto* panel = new Panel;
    panel->body()->setSpacing(10);
    panel->body()->addWidget(new SectionTitle(title));
    return panel;
}

Label* paragraph(const QString& text) {
    auto* label = new Label(text, TextRole::body);
    label->setWordWrap(true);
    return label;
}

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The price at the end of a hint row: a coin and the number.
QWidget* price(std::int64_t coins) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new CoinIcon(20), 0, Qt::AlignVCenter);
    row->addWidget(new Label(formatNumber(coins), TextRole::titleSmall), 0, Qt::AlignVCenter);
    hideFromAccessibility(box);
    return box;
}

}  // namespace

const std::vector<KeyHelp>& keyboardHelp() {
    static const std::vector<KeyHelp> keys = {
        {QStringLiteral("A–Z"), QStringLiteral("Add a letter")},
        {QStringLiteral("Enter"), QStringLiteral("Submit the word")},
        {QStringLiteral("Backspace"), QStringLiteral("Remove the last letter")},
        {QStringLiteral("Esc"), QStringLiteral("Clear the letters")},
        {QStringLiteral("Space"), QStringLiteral("Shuffle the wheel")},
        {QStringLiteral("Ctrl+Z"), QStringLiteral("Take back the last letter")},
        {QStringLiteral("Ctrl+1"), QStringLiteral("Buy a hint: Reveal Letter")},
        {QStringLiteral("Ctrl+2"), QStringLiteral("Buy a hint: Smart Hint")},
        {QStringLiteral("Ctrl+3"), QStringLiteral("Buy a hint: Reveal Word")},
        {QStringLiteral("Ctrl+B"), QStringLiteral("See the bonus words found")},
        {QStringLiteral("Ctrl+D"), QStringLiteral("See what a found word means")},
        {QStringLiteral("Up, Down"),
         QStringLiteral("Read the crossword word by word (with a screen reader)")},
        {QStringLiteral("Left, Right"), QStringLiteral("Read that word letter by letter")},
    };
    return keys;
}

const std::vector<KeyHelp>& windowKeyHelp() {
    static const std::vector<KeyHelp> keys = {
        {QStringLiteral("Esc, Alt+Left"), QStringLiteral("Go back (while playing, once the "
                                                         "letters are cleared)")},
        {QStringLiteral("F1"), QStringLiteral("Open this help")},
        {QStringLiteral("F11"), QStringLiteral("Full screen on or off")},
        {QStringLiteral("Ctrl+Q"), QStringLiteral("Quit")},
        {QStringLiteral("Tab"), QStringLiteral("Move to the next button (Shift+Tab: the one "
                                               "before)")},
        {QStringLiteral("Arrows"), QStringLiteral("Move within a row of tabs or choices, the "
                                                  "level grid or the calendar")},
        {QStringLiteral("Enter, Space"),
         QStringLiteral("Press the highlighted button or play the highlighted calendar day (not "
                        "while playing: there they act on the word)")},
    };
    return keys;
}

HelpScreen::HelpScreen(QWidget* parent) : GameScaffold(QStringLiteral("Help"), true, 0.35, parent) {
    auto* page = new PageBody(640);
    page->column()->setSpacing(16);

    auto* howTo = section(QStringLiteral("How to play"));
    howTo->body()->setSpacing(14);
    const auto& steps = howToPlaySteps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        howTo->body()->addWidget(new StepTile(steps[i], static_cast<int>(i) + 1));
    }
    page->addWidget(howTo);

    auto* hints = section(QStringLiteral("Hints"));
    hints->body()->setSpacing(2);
    for (HintType type : {HintType::revealLetter, HintType::smartHint, HintType::revealWord}) {
        const QString name = qs(Economy::hintLabel(type));
        const QString description = qs(Economy::hintDescription(type));
        const std::int64_t cost = Economy::hintPrice(type);
        auto* row = new ListRow(std::nullopt, name, description);
        row->setInnerPadding(0);
        row->addTrailing(price(cost));
        row->setAccessibleName(QStringLiteral("%1, %2 coins").arg(name, formatNumber(cost)));
        hints->body()->addWidget(row);
    }
    page->addWidget(hints);

    auto* modes = section(QStringLiteral("Game modes"));
    modes->body()->addWidget(paragraph(
        QStringLiteral("Levels: 5,000 puzzles that grow from Beginner to Expert. Finish a level to "
                       "open the next one.\n\n"
                       "Daily Challenge: one new puzzle each day, the same for everyone on that "
                       "date. Play on consecutive days to build a streak and earn more coins.\n\n"
                       "Unlimited: brand-new puzzles made on your device, at the difficulty you "
                       "choose. It gets a little harder as you do well without hints.")));
    modes->body()->addWidget(paragraph(
        QStringLiteral("Missed a day? Choose it in the daily calendar to play it later, back to "
                       "%1. A day played later pays its puzzle's coins once and does not count "
                       "for your streak; the calendar marks it apart.")
            .arg(QString::fromStdString(dateText(Archive::kFirstDay)))));
    page->addWidget(modes);

    auto* sharing = section(QStringLiteral("Sharing and puzzle codes"));
    sharing->body()->addWidget(paragraph(QStringLiteral(
        "Copy result, on a finished daily puzzle or a finished day in the calendar, puts a short "
        "text on the clipboard: the date, the words you found, bonus words, hints, time and "
        "streak, and never a letter of the puzzle.\n\n"
        "Every daily and unlimited puzzle has a code, shown when you finish it. Play a code, on "
        "the Unlimited page, opens the same puzzle on any computer with this version of "
        "Lettora. A puzzle opened from a code pays its difficulty's coins once and does not "
        "change your unlimited stage.\n\n"
        "Codes use the digits 2 to 9 and the letters A to Z without I, L and O, so that no "
        "character is taken for another. "
        "A daily code has 5 of them, an unlimited code 10, written in two groups of five. The "
        "last one checks the others, so one character typed wrong, two swapped, or one left out "
        "or added is always caught. Case, spaces and dashes do not matter.")));
    page->addWidget(sharing);

    auto* keyboard = section(QStringLiteral("Keyboard"));
    // The key column is 110 wide, wider only when large text needs it.
    const auto addTable = [keyboard](const std::vector<KeyHelp>& keys) {
        auto* table = new QGridLayout;
        table->setContentsMargins(0, 0, 0, 0);
        table->setHorizontalSpacing(8);
        table->setVerticalSpacing(8);
        table->setColumnMinimumWidth(0, 102);
        table->setColumnStretch(1, 1);
        int line = 0;
        for (const KeyHelp& k : keys) {
            auto* key = new Label(k.key, TextRole::titleSmall);
            key->setAccessibleName(k.key + QStringLiteral(":"));
            table->addWidget(key, line, 0, Qt::AlignTop | Qt::AlignLeft);
            table->addWidget(paragraph(k.meaning), line, 1);
            ++line;
        }
        keyboard->body()->addLayout(table);
    };
    addTable(keyboardHelp());
    keyboard->body()->addWidget(
        paragraph(QStringLiteral("While playing, these keys act on the puzzle whichever button "
                                 "is highlighted (the arrows from the puzzle and the buttons "
                                 "under it). A hint is bought only with its own key or a "
                                 "click.")));
    keyboard->body()->addWidget(new SectionTitle(QStringLiteral("On every page")));
    addTable(windowKeyHelp());
    page->addWidget(keyboard);

    auto* words = section(QStringLiteral("About the words"));
    words->body()->addWidget(paragraph(
        QStringLiteral("The game accepts everyday English words of three letters or more. Names, "
                       "abbreviations and offensive words are not accepted. American, Canadian "
                       "and British spellings all count as bonus words.")));
    page->addWidget(words);
    page->addStretch();
    setBody(page);
}

QWidget* createHelpScreen() {
    return new HelpScreen;
}

}  // namespace lettora::ui
