#include "ui/progress/coins_screen.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/session.h"
#include "game/economy.h"
#include "game/player.h"
#include "game/services.h"
#include "ui/common/accessibility.h"
#include "ui/common/format.h"
#include "ui/common/page.h"

namespace lettora::ui {

namespace {

// "a Beginner", "an Easy": the band names that start with a vowel also start with its sound.
QString withArticle(std::string_view name) {
    const QString word = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    const bool vowel = !word.isEmpty() && QStringLiteral("AEIOU").contains(word.front().toUpper());
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + word;
}

}  // namespace

// ---------------------------------------------------------------- CoinRow

CoinRow::CoinRow(const QString& label, const QString& amount, QWidget* parent)
    : QWidget(parent), label_(label), amount_(amount) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    auto* name = new Label(label, TextRole::body);
    name->setWordWrap(true);
    row->addWidget(name, 1, Qt::AlignVCenter);
    row->addWidget(new CoinIcon(18), 0, Qt::AlignVCenter);
    auto* value = new Label(amount, TextRole::titleSmall);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(value, 0, Qt::AlignVCenter);
    // Amounts share one width so that the coins line up in a column.
    reserveWidthFor(value, {QStringLiteral("100")});
    const bool one = qAbs(amount.toInt()) == 1;
    setAccessibleName(label + QStringLiteral(", ") + amount +
                      (one ? QStringLiteral(" coin") : QStringLiteral(" coins")));
    setAccessibleLeaf(this, QAccessible::StaticText);
}

// ---------------------------------------------------------------- CoinsScreen

CoinsScreen::CoinsScreen(QWidget* parent)
    : ProgressPage(QStringLiteral("Coins & Hints"), false, parent) {
    auto* page = new PageBody(640);

    auto* balancePanel = new Panel(nullptr, QMargins(18, 18, 18, 18));
    auto* balanceRow = new QHBoxLayout;
    balanceRow->setSpacing(16);
    balanceRow->addWidget(new CoinIcon(56), 0, Qt::AlignVCenter);
    auto* balanceText = new QVBoxLayout;
    balanceText->setSpacing(2);
    balance_ = new Label(QString(), TextRole::heading);
    balance_->setWordWrap(true);
    earned_ = new Label(QString(), TextRole::bodySmall);
    earned_->setWordWrap(true);
    earned_->setMuted();
    balanceText->addWidget(balance_);
    balanceText->addWidget(earned_);
    balanceRow->addLayout(balanceText, 1);
    balancePanel->body()->addLayout(balanceRow);
    page->addWidget(balancePanel);

    auto* prices = new Panel;
    prices->body()->setSpacing(4);
    prices->body()->addWidget(new SectionTitle(QStringLiteral("Hint prices")));
    const HintType hints[] = {HintType::revealLetter, HintType::smartHint, HintType::revealWord};
    for (std::size_t i = 0; i < std::size(hints); ++i) {
        const HintType type = hints[i];
        auto* row = new CoinRow(QString::fromUtf8(Economy::hintLabel(type)),
                                formatNumber(Economy::hintPrice(type)));
        rows_.push_back(row);
        prices->body()->addWidget(row);
        auto* description =
            new Label(QString::fromUtf8(Economy::hintDescription(type)), TextRole::bodySmall);
        description->setWordWrap(true);
        description->setMuted();
        prices->body()->addWidget(description);
        if (i + 1 < std::size(hints)) {
            prices->body()->addSpacing(8);
        }
    }
    page->addWidget(prices);

    auto* earn = new Panel;
    earn->body()->setSpacing(4);
    earn->body()->addWidget(new SectionTitle(QStringLiteral("How to earn coins")));
    auto addEarnRow = [this, earn](const QString& label, const QString& amount) {
        auto* row = new CoinRow(label, amount);
        rows_.push_back(row);
        earn->body()->addWidget(row);
    };
    for (Band band : kAllBands) {
        addEarnRow(QStringLiteral("Finish %1 puzzle").arg(withArticle(bandLabel(band))),
                   formatNumber(Economy::puzzleBase(band)));
    }
    addEarnRow(QStringLiteral("Finish without hints"), QStringLiteral("+5"));
    addEarnRow(QStringLiteral("Each bonus word"), QStringLiteral("1"));
    addEarnRow(QStringLiteral("Daily challenge"), QStringLiteral("50"));
    addEarnRow(QStringLiteral("Daily streak, per day (up to 7)"), QStringLiteral("+5"));
    earn->body()->addSpacing(6);
    auto* note = new Label(QStringLiteral("Achievements also pay coins. Coins are earned only by "
                                          "playing: they cannot be bought."),
                           TextRole::bodySmall);
    note->setWordWrap(true);
    note->setMuted();
    earn->body()->addWidget(note);
    page->addWidget(earn);

    page->addStretch();
    setBody(page);
    startFollowingPlayer();
}

void CoinsScreen::refresh() {
    const PlayerState& state = playerProvider().state();
    balance_->setText(QStringLiteral("%1 coins").arg(formatNumber(state.coins)));
    earned_->setText(
        QStringLiteral("%1 earned in total").arg(formatNumber(state.stats.coinsEarned)));
}

QWidget* createCoinsScreen() {
    return new CoinsScreen;
}

}  // namespace lettora::ui
