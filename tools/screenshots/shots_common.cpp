#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shots.h"
#include "ui/common/buttons.h"
#include "ui/common/page.h"
#include "ui/common/panel.h"
#include "ui/common/scaffold.h"
#include "ui/common/tiles.h"

using namespace lettora::ui;

namespace {

QWidget* componentsPage() {
    auto* page = new GameScaffold(QStringLiteral("Components"), true, 0.35);
    auto* chip = new CoinChip;
    chip->setCoins(12345);
    chip->setOnTap([] {});
    page->addAction(chip);
    auto* help = new RoundButton(Icon::help, QStringLiteral("How to play"), 48);
    help->setOnTap([] {});
    page->addAction(help);
    auto* body = new PageBody(560);
    body->addWidget(new Logo(46));
    auto* play = new GoldButton(QStringLiteral("Play Level 12"));
    play->setSubtitle(QStringLiteral("Beginner"));
    play->setIcon(Icon::play);
    play->setOnTap([] {});
    body->addWidget(play);
    body->addWidget(new NoticeBanner(Icon::warning,
                                     QStringLiteral("Your progress could not be saved. Check that "
                                                    "your device has free storage.")));
    auto* panel = new Panel;
    panel->body()->addWidget(new SectionTitle(QStringLiteral("Section title")));
    auto* text = new Label(QStringLiteral("Body text on a panel, wrapping over more than one line "
                                          "when the panel is narrow enough."),
                           TextRole::body);
    text->setWordWrap(true);
    panel->body()->addWidget(text);
    auto* tiles = new QHBoxLayout;
    for (const char* l : {"w", "o", "r", "d"}) {
        tiles->addWidget(new LetterTile(QString::fromLatin1(l), 44));
    }
    tiles->addStretch();
    panel->body()->addLayout(tiles);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new FilledButton(QStringLiteral("Filled")));
    buttons->addWidget(new FilledButton(QStringLiteral("Outlined"), FilledButton::Style::outlined));
    buttons->addWidget(new TextButton(QStringLiteral("Main menu"), Icon::home));
    buttons->addStretch();
    panel->body()->addLayout(buttons);
    body->addWidget(panel);
    auto* round = new QHBoxLayout;
    auto* shuffle = new RoundButton(Icon::shuffle, QStringLiteral("Shuffle letters"), 58);
    shuffle->setOnTap([] {});
    auto* bonus = new RoundButton(Icon::star, QStringLiteral("Bonus words found"), 58);
    bonus->setBadge(QStringLiteral("3"));
    bonus->setOnTap([] {});
    auto* hint = new RoundButton(Icon::lightBulb, QStringLiteral("Reveal Letter, 25 coins"), 58);
    hint->setBadge(QStringLiteral("25"));
    hint->setGold(true);
    hint->setOnTap([] {});
    auto* off = new RoundButton(Icon::spellCheck, QStringLiteral("Reveal Word, 100 coins"), 58);
    off->setBadge(QStringLiteral("100"));
    off->setGold(true);
    for (auto* b : {shuffle, bonus, hint, off}) {
        round->addWidget(b);
    }
    round->addStretch();
    auto* roundPanel = new Panel;
    roundPanel->body()->addLayout(round);
    body->addWidget(roundPanel);
    body->addStretch();
    page->setBody(body);
    return page;
}

}  // namespace

void addCommonShots(std::vector<Shot>& shots) {
    shots.push_back({QStringLiteral("components"), componentsPage, {}});
}
