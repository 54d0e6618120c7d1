#include "ui/app/lettora_app.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

#include "game/player.h"
#include "game/services.h"
#include "ui/common/accessibility.h"
#include "ui/common/format.h"
#include "ui/common/game_icons.h"
#include "ui/common/label.h"
#include "ui/common/navigator.h"
#include "ui/common/overlays.h"
#include "ui/common/painting.h"
#include "ui/common/scaffold.h"
#include "ui/common/tiles.h"
#include "ui/common/window_keys.h"
#include "ui/info/help_screen.h"
#include "ui/play/completion_overlay.h"
#include "ui/progress/achievements_screen.h"
#include "ui/screens.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

QString unlockedText(const Achievement& a) {
    return QStringLiteral("Achievement unlocked: %1. %2 coins.")
        .arg(QString::fromStdString(a.title))
        .arg(formatNumber(a.reward));
}

// The banner for one unlocked achievement, laid over the top of the window. Touches pass
// through it; assistive technology hears it as one live message.
class AchievementBanner : public Overlay {
public:
    AchievementBanner(QWidget* anyWidget, const Achievement& a) : Overlay(anyWidget) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(unlockedText(a));
        setAccessibleLeaf(this, QAccessible::StaticText);
        box_ = new Box(this, a);
        // The layer itself is already on screen, so a child made now must be shown by hand.
        box_->show();
        placeBox(1.0);
        if (!animationsDisabled()) {
            auto* anim = new QVariantAnimation(this);
            anim->setDuration(520);
            anim->setStartValue(0.0);
            anim->setEndValue(1.0);
            anim->setEasingCurve(QEasingCurve::OutBack);
            connect(anim, &QVariantAnimation::valueChanged, this,
                    [this](const QVariant& v) { placeBox(v.toDouble()); });
            placeBox(0.0);
            anim->start(QAbstractAnimation::DeleteWhenStopped);
        }
        announceNameChange(this);
    }

protected:
    void resizeEvent(QResizeEvent*) override { placeBox(progress_); }

private:
    // The card is drawn inside the box with room for its shadow around it; its content has the
    // padding of the other cards.
    static constexpr int kShadowSide = 8;
    static constexpr int kShadowTop = 4;
    // The width kept clear at each end of the top bar, and the top of a card below the bar.
    static constexpr int kBarEnd = 130;
    static constexpr int kBelowBar = 72;
    static constexpr int kShadowBottom = 12;
    static constexpr int kPadding = 16;
    static constexpr int kBadge = 40;

    class Box : public QWidget {
    public:
        Box(QWidget* parent, const Achievement& a) : QWidget(parent) {
            auto* row = new QHBoxLayout(this);
            row->setContentsMargins(kShadowSide + kPadding, kShadowTop + 12,
                                    kShadowSide + kPadding + 4, kShadowBottom + 12);
            row->setSpacing(12);
            auto* badge = new AchievementBadge(iconFor(a.icon), kBadge);
            badge->setUnlocked(true);
            row->addWidget(badge, 0, Qt::AlignVCenter);
            auto* column = new QVBoxLayout;
            column->setSpacing(0);
            auto* caption = new Label(QStringLiteral("Achievement unlocked"), TextRole::labelSmall);
            caption->setColor([](const Theme& t) { return t.colors.goldOnWood; });
            auto* title = new Label(QString::fromStdString(a.title), TextRole::titleSmall);
            title->setColor([](const Theme& t) { return t.colors.onWood; });
            title->setWordWrap(true);
            column->addWidget(caption);
            column->addWidget(title);
            row->addLayout(column, 1);
            row->addWidget(new CoinIcon(20));
            auto* reward =
                new Label(QStringLiteral("+") + formatNumber(a.reward), TextRole::titleSmall);
            reward->setColor([](const Theme& t) { return t.colors.onWood; });
            row->addWidget(reward);
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            const Theme& t = theme();
            const GameColors& g = t.game;
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF r = QRectF(rect()).adjusted(kShadowSide, kShadowTop, -kShadowSide,
                                                     -kShadowBottom);  // the card
            drawElevation(p, r, 22, t.depth.banner);
            p.setPen(QPen(g.gold, t.ring.gold));
            p.setBrush(g.woodDark);
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 22, 22);
        }
    };

    void placeBox(qreal v) {
        progress_ = v;
        // The card sits 12 below the top, at least 16 from each side and at most 460 wide; a
        // title too long for that wraps.
        const int cardMax = qMin(width() - 32, 460);
        const int natural = box_->sizeHint().width() - 2 * kShadowSide;
        const int cardW = qMin(cardMax, qMax(natural, 240));
        const int boxW = cardW + 2 * kShadowSide;
        const int boxH = box_->layout()->hasHeightForWidth()
                             ? box_->layout()->totalHeightForWidth(boxW)
                             : box_->sizeHint().height();
        // Where the card would hide the ends of the page's top bar (the way back, the coins),
        // it comes down below the bar instead.
        const bool coversBar = cardW + 2 * kBarEnd > width();
        const int top = coversBar ? kBelowBar : 12;
        const int y = top - kShadowTop - qRound((1 - v) * (top + 48));
        box_->setGeometry((width() - cardW) / 2 - kShadowSide, y, boxW, boxH);
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(box_->graphicsEffect());
        if (v >= 1.0) {
            box_->setGraphicsEffect(nullptr);
        } else {
            if (effect == nullptr) {
                effect = new QGraphicsOpacityEffect(box_);
                box_->setGraphicsEffect(effect);
            }
            effect->setOpacity(qBound(0.0, v, 1.0));
        }
    }

    QWidget* box_;
    qreal progress_ = 1.0;
};

}  // namespace

void applyThemeFor(const Settings& settings, const PlatformWishes& wishes) {
    bool dark = wishes.dark;
    if (settings.themeMode == AppThemeMode::light) {
        dark = false;
    } else if (settings.themeMode == AppThemeMode::dark) {
        dark = true;
    }
    const bool highContrast = wishes.highContrast || settings.highContrast;
    ThemeContext& ctx = ThemeContext::instance();
    ctx.setTheme(buildTheme(dark ? Brightness::dark : Brightness::light, highContrast));
    ctx.setAccessibility(qMin(wishes.textScale * settings.textScale, 2.0),
                         wishes.reduceMotion || settings.reducedMotion);
}

QWidget* showAchievementBanner(QWidget* anyWidgetInWindow, const Achievement& achievement) {
    return new AchievementBanner(anyWidgetInWindow, achievement);
}

void push(QWidget* from, QWidget* page, Navigator::ResultFn onClosed) {
    if (Navigator* nav = Navigator::of(from)) {
        nav->push(page, std::move(onClosed));
    } else {
        delete page;
    }
}

LettoraApp::LettoraApp(PlatformSettings& platform, const Desktop& desktop, QWidget* parent)
    : QWidget(parent), platform_(platform) {
    navigator_ = new Navigator(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigator_);
    announcer_ = new Announcer(this);

    PlayerNotifier& player = playerProvider();
    player_ = &player;
    applyTheme();
    connect(&player, &PlayerNotifier::stateChanged, this, [this] { applyTheme(); });
    connect(&platform_, &PlatformSettings::changed, this, [this] { applyTheme(); });
    connect(&player, &PlayerNotifier::achievementUnlocked, this, [this](const Achievement& a) {
        if (const Achievement* entry = achievementById(a.id)) {
            queue_.push_back(entry);
            announceUnlocked(*entry);
        }
        showNextBanner();
    });
    bannerTimer_.setSingleShot(true);
    connect(&bannerTimer_, &QTimer::timeout, this, [this] {
        if (banner_) {
            delete banner_.data();
        }
        showNextBanner();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) {
            setForeground(true);
        } else if (s == Qt::ApplicationHidden || s == Qt::ApplicationSuspended) {
            setForeground(false);
        }
    });
    navigator_->setRoot(createHomeScreen(desktop));
    // F1 works from anywhere in the window, whatever has the keyboard.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &LettoraApp::openHelp);
}

void LettoraApp::goBack() {
    if (modalOpen(this)) {
        return;
    }
    // The page's own Back button, so that going back by key does what it does.
    auto* page = qobject_cast<GameScaffold*>(navigator_->current());
    if (page != nullptr && page->backButton() != nullptr && page->backButton()->isEnabled()) {
        page->backButton()->click();
    }
}

void LettoraApp::openHelp() {
    QWidget* page = navigator_->current();
    if (page == nullptr || modalOpen(this) || qobject_cast<HelpScreen*>(page) != nullptr) {
        return;
    }
    navigator_->push(createHelpScreen());
}

// Keys the pages leave alone come here on their way to the window.
void LettoraApp::keyPressEvent(QKeyEvent* event) {
    if (isBackKey(event)) {
        goBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LettoraApp::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton) {
        goBack();
        return;
    }
    QWidget::mousePressEvent(event);
}

void LettoraApp::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) {
        return;
    }
    shown_ = true;
    // The splash had the window until now; the keyboard starts where the first page wants it.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* page = navigator_->current();
            page != nullptr && !page->isAncestorOf(QApplication::focusWidget())) {
            page->setFocus(Qt::OtherFocusReason);
        }
    });
}

LettoraApp::~LettoraApp() {
    // Pages torn down below may still change the player's state; this half-destroyed root
    // must not hear of it.
    if (player_) {
        disconnect(player_, nullptr, this, nullptr);
    }
    bannerTimer_.stop();
    if (banner_) {
        delete banner_.data();
    }
    if (window() != nullptr) {
        window()->removeEventFilter(this);
    }
}

void LettoraApp::setForeground(bool foreground) {
    if (auto services = servicesProvider(); services && services->sound) {
        services->sound->setActive(foreground);
    }
}

void LettoraApp::applyTheme() {
    applyThemeFor(playerProvider().state().settings, platform_.wishes());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme().pageBackground);
    window()->setPalette(pal);
}

void LettoraApp::announceUnlocked(const Achievement& a) {
    QWidget* page = navigator_->current();
    Announcer* channel = announcer_;
    if (page != nullptr) {
        // A completion card reads what the puzzle earned with its results.
        for (const CompletionOverlay* card : page->findChildren<CompletionOverlay*>()) {
            if (card->listsAchievement(a.id)) {
                return;
            }
        }
        // The page's own channel, if it has one, so that what earned the achievement (a bonus
        // word) and the achievement are said together instead of one cutting the other short.
        if (auto* own = page->findChild<Announcer*>()) {
            channel = own;
        }
    }
    channel->announce(unlockedText(a));
}

void LettoraApp::showNextBanner() {
    if (banner_ || queue_.empty() || navigator_ == nullptr) {
        return;
    }
    const Achievement* next = queue_.front();
    queue_.pop_front();
    banner_ = showAchievementBanner(this, *next);
    bannerTimer_.start(kBannerMs);
}

void LettoraApp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Watch the window for being minimised: that is the desktop's way of going to the
    // background.
    window()->installEventFilter(this);
}

bool LettoraApp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::WindowStateChange) {
        setForeground(!window()->isMinimized());
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace lettora::ui
