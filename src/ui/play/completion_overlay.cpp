#include "ui/play/completion_overlay.h"

#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "engine/rng.h"
#include "game/share.h"
#include "ui/common/accessibility.h"
#include "ui/common/buttons.h"
#include "ui/common/format.h"
#include "ui/common/label.h"
#include "ui/common/overlays.h"
#include "ui/common/page.h"
#include "ui/common/panel.h"
#include "ui/common/tiles.h"
#include "ui/play/play_paint.h"
#include "ui/play/puzzle_preparation.h"
#include "ui/play/word_card.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

constexpr int kCardMs = 520;
constexpr int kCountMs = 900;
constexpr int kCardMaxWidth = 420;
constexpr int kTrophy = 56;
constexpr QMargins kCardPadding(22, 20, 22, 14);

const QRgb kConfettiColors[6] = {0xFFFFC73A, 0xFFEF5350, 0xFF42A5F5,
                                 0xFF66BB6A, 0xFFAB47BC, 0xFFFFFFFF};

// Falling paper over the whole overlay for one run of the animation; taps pass through.
class ConfettiLayer : public QWidget {
public:
    explicit ConfettiLayer(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hideFromAccessibility(this);
        anim_.setDuration(kConfettiMs);
        anim_.setStartValue(0.0);
        anim_.setEndValue(1.0);
        connect(&anim_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void showEvent(QShowEvent*) override {
        if (!started_) {
            started_ = true;
            anim_.start();
        }
    }
    void paintEvent(QPaintEvent*) override {
        if (anim_.state() != QAbstractAnimation::Running) {
            return;  // before the start and after the end nothing shows
        }
        const ConfettiFrame frame = confettiFrame(anim_.currentValue().toReal(), QSizeF(size()));
        if (frame.opacity <= 0) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(frame.opacity);
        p.setPen(Qt::NoPen);
        for (const ConfettiPiece& piece : frame.pieces) {
            p.save();
            p.translate(piece.centre);
            p.rotate(qRadiansToDegrees(piece.angle));
            p.fillRect(QRectF(-piece.width / 2, -piece.height / 2, piece.width, piece.height),
                       piece.color);
            p.restore();
        }
    }

private:
    QVariantAnimation anim_;
    bool started_ = false;
};

// Draws a picture of the card, scaled about its centre, while the real card waits unseen.
class EntranceLayer : public QWidget {
public:
    explicit EntranceLayer(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hideFromAccessibility(this);
    }
    void set(const QPixmap& picture, QPointF topLeft, qreal scale) {
        picture_ = picture;
        topLeft_ = topLeft;
        scale_ = scale;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (picture_.isNull()) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF size = picture_.deviceIndependentSize();
        const QPointF centre = topLeft_ + QPointF(size.width() / 2, size.height() / 2);
        p.translate(centre);
        p.scale(scale_, scale_);
        p.drawPixmap(QPointF(-size.width() / 2, -size.height() / 2), picture_);
    }

private:
    QPixmap picture_;
    QPointF topLeft_;
    qreal scale_ = 1;
};

class Divider : public QWidget {
public:
    Divider() {
        setFixedHeight(17);
        hideFromAccessibility(this);
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRectF(0, height() / 2.0 - 0.5, width(), 1), gameColors().panelEdge);
    }
};

// "Time ........ 1m 4s", or with a coin before the amount for what was paid. Read as one item.
// The amounts of paid lines are collected in `amounts`, to be given one width.
QWidget* resultLine(const QString& label, const QString& value,
                    std::vector<Label*>* amounts = nullptr,
                    std::vector<CoinIcon*>* coins = nullptr) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(6);
    auto* name = new Label(label, TextRole::body);
    name->setWordWrap(true);
    row->addWidget(name, 1);
    if (amounts != nullptr) {
        auto* coin = new CoinIcon(18);
        if (coins != nullptr) {
            coins->push_back(coin);
        }
        row->addWidget(coin, 0, Qt::AlignVCenter);
    }
    auto* amount = new Label(value, TextRole::titleSmall);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(amount, 0, Qt::AlignVCenter);
    if (amounts != nullptr) {
        amounts->push_back(amount);
    }
    line->setAccessibleName(label + QStringLiteral(", ") + value);
    setAccessibleLeaf(line, QAccessible::StaticText);
    return line;
}

// The paid amounts take the width of the widest, so that their coins stand in one column.
void alignAmounts(const std::vector<Label*>& amounts) {
    QStringList texts;
    for (const Label* a : amounts) {
        texts << a->text();
    }
    for (Label* a : amounts) {
        reserveWidthFor(a, texts);
    }
}

}  // namespace

ConfettiFrame confettiFrame(qreal v, QSizeF size) {
    ConfettiFrame frame;
    frame.opacity = v <= 0.75 ? 1.0 : (1 - v) / 0.25;
    frame.opacity = qBound<qreal>(0, frame.opacity, 1);
    SeededRng rng(42);
    const auto uniform = [&rng] { return rng.nextU32() / 4294967296.0; };
    for (int i = 0; i < kConfettiPieces; ++i) {
        const qreal x0 = uniform();
        const qreal speed = uniform();
        const qreal sway = uniform();
        const qreal spin = uniform();
        const qreal sizeU = uniform();
        const qreal delay = uniform();
        const qreal p = qBound<qreal>(0, (v - 0.25 * delay) * (0.6 + 0.9 * speed), 1);
        if (p <= 0) {
            continue;
        }
        ConfettiPiece piece;
        piece.index = i;
        piece.centre = QPointF(x0 * size.width() + (sway - 0.5) * 120 * std::sin(2 * M_PI * p),
                               p * (size.height() + 40) - 20);
        piece.angle = spin * 12 * p;
        piece.width = 6 + 6 * sizeU;
        piece.height = 0.55 * piece.width;
        piece.color = QColor::fromRgba(kConfettiColors[i % 6]);
        frame.pieces.push_back(piece);
    }
    return frame;
}

QString completionTitle(const PlayTarget& target) {
    switch (target.mode) {
        case PlayMode::campaign:
            return QStringLiteral("Level %1 complete!")
                .arg(target.puzzle ? target.puzzle->id() : 0);
        case PlayMode::daily:
            return QStringLiteral("Daily challenge complete!");
        case PlayMode::archive:
            return QStringLiteral("%1 complete!").arg(QString::fromStdString(dateText(target.day)));
        case PlayMode::unlimited:
        case PlayMode::code:
            break;
    }
    return QStringLiteral("Puzzle complete!");
}

CompletionOverlay::CompletionOverlay(const PlayTarget& target, const CompletionSummary& summary,
                                     const QString& nextLabel, std::function<void()> onNext,
                                     std::function<void()> onMenu, QWidget* parent)
    : QWidget(parent) {
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(completionTitle(target));
    followTheme(this);
    // The card keeps the keyboard: Tab never reaches the finished puzzle beneath it.
    new FocusTrap(this);

    if (!summary.alreadyCollected && !animationsDisabled()) {
        confetti_ = new ConfettiLayer(this);
    }
    entrance_ = new EntranceLayer(this);
    entrance_->hide();

    scroll_ = new QScrollArea(this);
    makeTransparentScrollArea(scroll_);
    // The card is placed by hand: centred while it fits, scrolling when it does not.
    scroll_->setWidgetResizable(false);
    holder_ = new QWidget;
    holder_->setAutoFillBackground(false);
    auto* panel = new Panel(holder_, kCardPadding);
    padding_ = panel->body()->contentsMargins();
    scroll_->setWidget(holder_);
    card_ = panel;
    card_->installEventFilter(this);
    onThemeChange(this, [this] { QTimer::singleShot(0, this, [this] { layoutCard(); }); });

    // The results above the rewards and the ways on; side by side where the window is too
    // short to show them stacked (see layoutCard).
    split_ = new QBoxLayout(QBoxLayout::TopToBottom);
    split_->setSpacing(4);
    panel->body()->addLayout(split_);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* ways = new QVBoxLayout;
    ways->setSpacing(4);
    split_->addLayout(column);
    split_->addLayout(ways);
    trophy_ = new IconView(Icon::trophy, kTrophy, [] { return gameColors().goldDeep; });
    hideFromAccessibility(trophy_);
    column->addWidget(trophy_, 0, Qt::AlignHCenter);
    auto* title = new Label(completionTitle(target), TextRole::heading);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setHeading(true);
    title->setObjectName(QStringLiteral("completionTitle"));
    column->addWidget(title);
    column->addSpacing(8);
    column->addWidget(resultLine(QStringLiteral("Time"), formatDuration(summary.timeMs)));
    column->addWidget(resultLine(QStringLiteral("Hints used"), formatNumber(summary.hintsUsed)));
    column->addWidget(resultLine(QStringLiteral("Bonus words"), formatNumber(summary.bonusFound)));
    words_ = new QVBoxLayout;
    words_->setContentsMargins(0, 0, 0, 0);
    words_->setSpacing(8);
    column->addLayout(words_);
    column->addStretch(1);
    divider_ = new Divider;
    column->addWidget(divider_);
    column = ways;

    if (summary.alreadyCollected) {
        auto* note =
            new Label(QStringLiteral("You have already collected the reward for this puzzle."),
                      TextRole::bodySmall);
        note->setMuted();
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        column->addWidget(note);
    } else {
        const auto plus = [](std::int64_t n) { return QStringLiteral("+") + formatNumber(n); };
        std::vector<Label*> amounts;
        if (summary.reward > 0) {
            column->addWidget(resultLine(QStringLiteral("Puzzle reward"), plus(summary.reward),
                                         &amounts, &coins_));
        }
        if (summary.noHintBonus > 0) {
            column->addWidget(resultLine(QStringLiteral("No hints used"), plus(summary.noHintBonus),
                                         &amounts, &coins_));
        }
        if (summary.streakBonus > 0) {
            column->addWidget(
                resultLine(QStringLiteral("%1-day streak").arg(formatNumber(summary.streak)),
                           plus(summary.streakBonus), &amounts, &coins_));
        }
        for (const Achievement* a : summary.achievements) {
            achievements_.push_back(a->id);
            column->addWidget(
                resultLine(QStringLiteral("Achievement: %1").arg(QString::fromStdString(a->title)),
                           plus(a->reward), &amounts, &coins_));
        }
        alignAmounts(amounts);
        column->addSpacing(6);
        auto* totalRow = new QHBoxLayout;
        totalRow->setSpacing(8);
        totalRow->addStretch(1);
        auto* totalCoin = new CoinIcon(30);
        coins_.push_back(totalCoin);
        totalRow->addWidget(totalCoin, 0, Qt::AlignVCenter);
        const std::int64_t total = summary.totalCoins();
        total_ = new Label(QString(), TextRole::heading);
        total_->setColor([](const Theme& t) { return t.game.success; });
        total_->setObjectName(QStringLiteral("completionTotal"));
        // Read once, at its final value, rather than at every step of the count.
        total_->setAccessibleName(QStringLiteral("+%1 coins").arg(formatNumber(total)));
        totalRow->addWidget(total_, 0, Qt::AlignVCenter);
        totalRow->addStretch(1);
        column->addLayout(totalRow);
        const auto showCount = [this](std::int64_t n) {
            total_->setText(QStringLiteral("+%1 coins").arg(formatNumber(n)));
        };
        if (animationsDisabled() || total == 0) {
            showCount(total);
        } else {
            showCount(0);
            auto* count = new QVariantAnimation(this);
            count->setDuration(kCountMs);
            count->setStartValue(0.0);
            count->setEndValue(static_cast<double>(total));
            count->setEasingCurve(QEasingCurve::OutCubic);
            connect(count, &QVariantAnimation::valueChanged, this,
                    [showCount](const QVariant& v) { showCount(std::llround(v.toDouble())); });
            count->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }
    column->addSpacing(12);
    next_ = new GoldButton(nextLabel);
    next_->setOnTap(std::move(onNext));
    // Whoever gives the overlay the keyboard gives it to the way on.
    setFocusProxy(next_);
    column->addWidget(next_);
    preparation_ = new PuzzlePreparation;
    column->addWidget(preparation_);

    // Passing the puzzle on: filled in by setSharing, hidden until then.
    code_ = new Label(QString(), TextRole::bodySmall);
    code_->setAlignment(Qt::AlignCenter);
    code_->setColor([](const Theme& t) { return t.game.inkMuted; });
    code_->hide();
    column->addSpacing(4);
    column->addWidget(code_);
    auto* shareRow = new QHBoxLayout;
    shareRow->setSpacing(10);
    copyResult_ = new FilledButton(QStringLiteral("Copy result"), FilledButton::Style::outlined);
    copyCode_ = new FilledButton(QStringLiteral("Copy code"), FilledButton::Style::outlined);
    copyResult_->hide();
    copyCode_->hide();
    shareRow->addWidget(copyResult_, 1);
    shareRow->addWidget(copyCode_, 1);
    column->addLayout(shareRow);
    review_ = new FilledButton(QStringLiteral("Review words"), FilledButton::Style::outlined,
                               Icon::openBook);
    review_->setAccessibleDescription(
        QStringLiteral("Every word of the puzzle, the bonus words you found and those you missed, "
                       "with their meanings"));
    review_->hide();
    column->addSpacing(4);
    column->addWidget(review_);

    auto* menu = new TextButton(QStringLiteral("Main menu"), Icon::home);
    connect(menu, &QAbstractButton::clicked, this, [onMenu = std::move(onMenu)] {
        if (onMenu) {
            onMenu();
        }
    });
    column->addWidget(menu, 0, Qt::AlignHCenter);
    column->addStretch(1);
    menu_ = menu;
    for (const CoinIcon* coin : coins_) {
        coinSizes_.push_back(coin->sizeHint().width());
    }
}

void CompletionOverlay::setSharing(const QString& result, const QString& spoken,
                                   const QString& code) {
    if (!result.isEmpty()) {
        copyResult_->disconnect(this);
        connect(copyResult_, &QAbstractButton::clicked, this, [this, result, spoken] {
            QGuiApplication::clipboard()->setText(result);
            toast(this, QStringLiteral("Result copied: %1").arg(spoken));
        });
        copyResult_->setAccessibleDescription(
            QStringLiteral("Copies your result without any letters of the puzzle"));
        copyResult_->show();
    }
    if (!code.isEmpty()) {
        code_->setText(QStringLiteral("Puzzle code %1").arg(code));
        code_->show();
        copyCode_->disconnect(this);
        connect(copyCode_, &QAbstractButton::clicked, this, [this, code] {
            QGuiApplication::clipboard()->setText(code);
            toast(this, QStringLiteral("Code copied: %1").arg(code));
        });
        copyCode_->setAccessibleDescription(
            QStringLiteral("%1. Anyone can open this puzzle with it under Play a code in "
                           "Unlimited")
                .arg(code));
        copyCode_->show();
    }
    orderTabsAfterNext();
    QTimer::singleShot(0, this, [this] { layoutCard(); });
}

void CompletionOverlay::setReview(std::function<void()> open) {
    review_->disconnect(this);
    connect(review_, &QAbstractButton::clicked, this, [open = std::move(open)] {
        if (open) {
            open();
        }
    });
    review_->show();
    orderTabsAfterNext();
    QTimer::singleShot(0, this, [this] { layoutCard(); });
}

void CompletionOverlay::orderTabsAfterNext() {
    QWidget* previous = next_;
    for (QWidget* w : {static_cast<QWidget*>(copyResult_), static_cast<QWidget*>(copyCode_),
                       static_cast<QWidget*>(review_)}) {
        if (!w->isHidden()) {
            QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
    QWidget::setTabOrder(previous, menu_);
}

void CompletionOverlay::setWords(const std::vector<std::string>& words,
                                 std::function<void(const std::string&)> define) {
    if (words.empty()) {
        return;
    }
    words_->addSpacing(6);
    auto* hint = new Label(QStringLiteral("Tap a word to see what it means."), TextRole::bodySmall);
    hint->setMuted();
    hint->setWordWrap(true);
    words_->addWidget(hint);
    auto* chips = new WordChips(words, std::move(define));
    words_->addWidget(chips);
    words_->addSpacing(4);
    if (growth_ != 1) {
        applyGrowth(growth_);  // the hint's font was set before it joined the card
    }
    // The chips come after the buttons into the card, but stand above them: Tab follows what
    // the eye reads, the words first, then the way on and the way back.
    QWidget* last = nullptr;
    for (QWidget* chip : chips->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if ((chip->focusPolicy() & Qt::TabFocus) != 0) {
            last = chip;
        }
    }
    if (last != nullptr) {
        QWidget::setTabOrder(last, next_);
        orderTabsAfterNext();
    }
}

bool CompletionOverlay::listsAchievement(std::string_view id) const {
    return std::find(achievements_.begin(), achievements_.end(), id) != achievements_.end();
}

QString CompletionOverlay::totalText() const {
    return total_ ? total_->text() : QString();
}

void CompletionOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(0x99000000));
}

// The barrier takes every tap and is not dismissed by one.
void CompletionOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void CompletionOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void CompletionOverlay::wheelEvent(QWheelEvent* event) {
    event->accept();
}

void CompletionOverlay::resizeEvent(QResizeEvent*) {
    if (confetti_) {
        confetti_->setGeometry(rect());
    }
    entrance_->setGeometry(rect());
    scroll_->setGeometry(rect());
    layoutCard();
}

void CompletionOverlay::applyGrowth(qreal growth) {
    growth_ = growth;
    setGrowth(card_, growth);
    trophy_->setSize(qRound(kTrophy * growth));
    for (std::size_t i = 0; i < coins_.size(); ++i) {
        coins_[i]->setSize(qRound(coinSizes_[i] * growth));
    }
    const QMargins more = kCardPadding * (growth - 1);
    static_cast<Panel*>(card_)->body()->setContentsMargins(padding_ + more);
}

void CompletionOverlay::layoutCard() {
    const QSize view = scroll_->viewport()->size();
    const auto heightAt = [this](int width) {
        card_->layout()->activate();
        const int h = card_->hasHeightForWidth() ? card_->heightForWidth(width) : -1;
        return h > 0 ? h : card_->sizeHint().height();
    };
    // Stacked, unless that runs past the window's foot where two columns would fit across:
    // the way on is then in sight without scrolling.
    split_->setDirection(QBoxLayout::TopToBottom);
    split_->setSpacing(4);
    divider_->show();
    const auto widthAt = [&view](qreal growth) {
        return qMax(0, qMin(qRound(kCardMaxWidth * growth), view.width() - 32));
    };
    int w = widthAt(growth_);
    int h = heightAt(w);
    // In a large window the card grows like the board beneath it, as far as it fits stacked:
    // text, padding and width grow together, so its height grows in proportion. Small steps
    // are left alone, so that a new growth's own relayout settles here.
    const qreal fits = growth_ * (view.height() - 32) / qMax(1, h);
    const qreal growth = qMax<qreal>(1, qMin(shareScale(QSizeF(view)), fits));
    if (qAbs(growth - growth_) > 0.02 || (growth == 1 && growth_ != 1)) {
        applyGrowth(growth);
        w = widthAt(growth_);
        h = heightAt(w);
    }
    const int cardMax = qRound(kCardMaxWidth * growth_);
    const int wide = qMin(2 * cardMax, view.width() - 32);
    if (h + 32 > view.height() && wide >= cardMax * 3 / 2) {
        split_->setDirection(QBoxLayout::LeftToRight);
        split_->setSpacing(qRound(28 * growth_));
        divider_->hide();
        w = wide;
        h = heightAt(w);
    }
    const int holderH = qMax(view.height(), h + 32);
    holder_->resize(view.width(), holderH);
    card_->setGeometry((view.width() - w) / 2, (holderH - h) / 2, w, h);
}

bool CompletionOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == card_ && event->type() == QEvent::LayoutRequest) {
        QTimer::singleShot(0, this, [this] { layoutCard(); });
    }
    return QWidget::eventFilter(watched, event);
}

void CompletionOverlay::showEvent(QShowEvent*) {
    if (shown_) {
        return;
    }
    shown_ = true;
    layoutCard();
    if (auto* title = findChild<Label*>(QStringLiteral("completionTitle"))) {
        announceNameChange(title);
    }
    next_->setFocus();
    if (!animationsDisabled()) {
        // Once laid out, so that the picture of the card is the real one.
        QTimer::singleShot(0, this, [this] { startEntrance(); });
    }
}

void CompletionOverlay::startEntrance() {
    const QPixmap picture = card_->grab();
    if (picture.isNull()) {
        return;
    }
    auto* hideCard = new QGraphicsOpacityEffect(card_);
    hideCard->setOpacity(0);
    card_->setGraphicsEffect(hideCard);
    const QPointF topLeft = card_->mapTo(this, QPoint(0, 0));
    entrance_->setGeometry(rect());
    static_cast<EntranceLayer*>(entrance_)->set(picture, topLeft, 0.7);
    entrance_->show();
    entrance_->raise();
    auto* grow = new QVariantAnimation(this);
    grow->setDuration(kCardMs);
    grow->setStartValue(0.0);
    grow->setEndValue(1.0);
    connect(grow, &QVariantAnimation::valueChanged, this,
            [this, picture, topLeft](const QVariant& v) {
                static_cast<EntranceLayer*>(entrance_)->set(
                    picture, topLeft, 0.7 + 0.3 * play::easeOutBack(v.toReal()));
            });
    connect(grow, &QAbstractAnimation::finished, this, [this] {
        card_->setGraphicsEffect(nullptr);
        entrance_->hide();
    });
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace lettora::ui
