/*
 * Shows one campaign band as a scrolling grid of numbered level buttons that are created only near
 * the view. LevelButton paints one level, fades between the looks of its states, and reports
 * arrows, menu keys and taps through callbacks the grid sets. BandGrid sizes the columns in
 * relayout, and fill hands out buttons for the rows near the view and takes back the rest.
 * Handed-back buttons wait in spare_ for reuse. slots_ is indexed by level minus band_.first and
 * holds null where no button exists; live_ lists the filled indices. Horizontal drags and sideways
 * wheel flicks become onSwipe page turns, and chooseTabStop keeps a single Tab stop in the grid.
 */
#include "ui/home/level_grid.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/common/buttons.h"
#include "ui/common/icons.h"
#include "ui/common/overlays.h"
#include "ui/common/page.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

// Gap between the cell edge and the drawn face, multiplied by the grid scale; neighbouring faces
// are therefore twice this apart.
constexpr qreal kInset = 4;
constexpr qreal kRadius = 14;
// How far a press must travel sideways before it is a swipe rather than a tap.
constexpr int kSwipeStart = 24;
// A swipe must end at least this far sideways from the press to turn the page; a shorter one is
// swallowed and does nothing.
constexpr int kSwipeCommit = 60;

}  // namespace

// The order of the checks decides the words: a level that is both completed and current is spoken
// "completed", not "next to play".
QString spokenLevelState(const LevelState& s) {
    if (s.completed) {
        return QStringLiteral("completed");
    }
    if (s.isNext) {
        return QStringLiteral("next to play");
    }
    if (s.unlocked) {
        return QStringLiteral("open");
    }
    return QStringLiteral("locked");
}

// ---------------------------------------------------------------- LevelButton

LevelButton::LevelButton(QWidget* parent) : KeyButton(parent) {
    // Buttons start out reachable by click only; BandGrid::chooseTabStop raises one of them to
    // StrongFocus.
    setFocusPolicy(Qt::ClickFocus);
    followTheme(this);
}

// Used when a recycled button takes a level, so any fade is stopped and the final look shows at
// once. The accessible text is rebuilt only when the level or the state actually changed.
void LevelButton::assign(std::int64_t level, const LevelState& state) {
    if (fade_ != nullptr) {
        fade_->stop();
    }
    progress_ = 1;
    // Worked out before level_ and state_ are overwritten, since the comparison needs the old
    // values.
    const bool renamed = level != level_ || !(state == state_);
    level_ = level;
    state_ = state;
    // A disabled button emits no clicks, so locked levels cannot be opened by tapping.
    setEnabled(state.unlocked);
    setCursor(state.unlocked ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (renamed) {
        refreshName();
    }
    update();
}

// The same level changes state, so the look fades. from_ takes the look now on screen, which may
// be part-way through an earlier fade, so the new fade starts from what the player sees.
void LevelButton::setState(const LevelState& state) {
    if (state == state_) {
        return;
    }
    from_ = shownLook();
    state_ = state;
    setEnabled(state.unlocked);
    setCursor(state.unlocked ? Qt::PointingHandCursor : Qt::ArrowCursor);
    refreshName();
    // While hidden, or with animations off, the new look is shown at once without a fade.
    if (animationsDisabled() || !isVisible()) {
        progress_ = 1;
        update();
        return;
    }
    // The animation is made on first need and is owned by the button; each step stores the
    // progress and repaints.
    if (fade_ == nullptr) {
        fade_ = new QVariantAnimation(this);
        fade_->setDuration(200);
        fade_->setStartValue(0.0);
        fade_->setEndValue(1.0);
        connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            progress_ = v.toReal();
            update();
        });
    }
    fade_->stop();
    // Progress is reset before start so the first paint shows from_ rather than the end look.
    progress_ = 0;
    fade_->start();
}

void LevelButton::setScale(qreal scale) {
    if (scale != scale_) {
        scale_ = scale;
        update();
    }
}

void LevelButton::refreshName() {
    // For example "Level 12, next to play"; completed levels also get a hint about the menu key.
    setAccessibleName(QStringLiteral("Level %1, %2").arg(level_).arg(spokenLevelState(state_)));
    setAccessibleDescription(state_.completed ? QStringLiteral("The menu key reviews its words")
                                              : QString());
}

// Only mouse requests open the menu here, and only for completed levels. The event is accepted in
// every case so it does not travel up to the grid.
void LevelButton::contextMenuEvent(QContextMenuEvent* event) {
    // The keyboard's way to the menu is taken in keyPressEvent, once.
    if (event->reason() == QContextMenuEvent::Mouse && state_.completed && onMenu) {
        onMenu(level_, event->globalPos());
    }
    event->accept();
}

// A Look is fill, number colour, border colour and border width. Being next wins over being
// completed, so the current level is always gold and has its own ring width.
LevelButton::Look LevelButton::lookFor(const LevelState& s, const Theme& t) {
    const GameColors& g = t.game;
    const qreal thin = t.line.level;
    if (s.isNext) {
        return {g.gold, g.onGold, g.goldDeep, t.ring.next};
    }
    if (s.completed) {
        return {g.tileFace, g.tileInk, g.panelEdge, thin};
    }
    if (s.unlocked) {
        return {g.panel, g.ink, g.panelEdge, thin};
    }
    return {t.colors.lockedLevel, g.inkMuted, g.panelEdge, thin};
}

// Each field moves linearly with progress_; for example, a border going from 1 to 3 at progress
// 0.5 is drawn 2 wide.
LevelButton::Look LevelButton::shownLook() const {
    const Look to = lookFor(state_, theme());
    if (progress_ >= 1) {
        return to;
    }
    return {mixColors(from_.fill, to.fill, progress_),
            mixColors(from_.number, to.number, progress_),
            mixColors(from_.border, to.border, progress_),
            from_.borderWidth + (to.borderWidth - from_.borderWidth) * progress_};
}

// For example, a 60×60 button at scale 1.5 has an inset of 6, giving a 48×48 face.
QRectF LevelButton::face() const {
    const qreal inset = kInset * scale_;
    return QRectF(rect()).adjusted(inset, inset, -inset, -inset);
}

// Only presses on the face count, so the gap between two neighbouring faces belongs to neither
// button.
bool LevelButton::hitButton(const QPoint& pos) const {
    return face().contains(pos);
}

// Arrow keys do not move focus here; they are passed to onArrow as a step of dx and dy for the
// grid. The Menu key, or Shift+F10, opens the menu of a completed level at the face centre. F10
// without Shift, and every other key, goes to KeyButton.
void LevelButton::keyPressEvent(QKeyEvent* event) {
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        case Qt::Key_Menu:
        case Qt::Key_F10:
            if ((event->key() == Qt::Key_Menu || event->modifiers() == Qt::ShiftModifier) &&
                state_.completed && onMenu) {
                onMenu(level_, mapToGlobal(face().center().toPoint()));
                event->accept();
                return;
            }
            KeyButton::keyPressEvent(event);
            return;
        default:
            KeyButton::keyPressEvent(event);
            return;
    }
    if (onArrow) {
        onArrow(level_, dx, dy);
    }
    // Arrows are accepted even without onArrow, so they stop at the button and go no further.
    event->accept();
}

namespace {

// The rounded face of a button in one look, drawn once per size and look: a band shows a
// hundred or more buttons and most of them share a handful of looks.
QPixmap facePixmap(const QSizeF& size, const QColor& fill, const QColor& border, qreal width,
                   qreal radius, qreal dpr) {
    // The key holds every input that changes the pixels: size, both colours as eight hex digits,
    // border width, radius and pixel ratio. A change to any of these gives a separate entry.
    // Entries the cache evicts are simply drawn again.
    const QString key = QStringLiteral("lettora-level:%1:%2:%3:%4:%5:%6:%7")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(fill.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(border.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(width)
                            .arg(radius)
                            .arg(dpr);
    QPixmap pix;
    if (QPixmapCache::find(key, &pix)) {
        return pix;
    }
    // The pixmap is sized in device pixels and tagged with the ratio, so it is drawn at the face's
    // logical size.
    pix = QPixmap((size * dpr).toSize());
    pix.setDevicePixelRatio(dpr);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border, width));
    p.setBrush(fill);
    // The pen is centred on the outline, so the rectangle is pulled in by half the pen width to
    // keep the whole border inside the pixmap.
    p.drawRoundedRect(
        QRectF(QPointF(0, 0), size).adjusted(width / 2, width / 2, -width / 2, -width / 2), radius,
        radius);
    p.end();
    QPixmapCache::insert(key, pix);
    return pix;
}

// The level number's font: the title style at its own size, whatever the text scale.
const QFont& numberFont() {
    // Built once and rebuilt only when the text theme object or its title size changes; font(1.0)
    // leaves out the user's text scale.
    static QFont font;
    static const void* madeFor = nullptr;
    const TextTheme& text = textTheme();
    if (madeFor != &text || font.pixelSize() != qRound(text.title.size)) {
        font = text.title.font(1.0);
        madeFor = &text;
    }
    return font;
}

}  // namespace

void LevelButton::paintEvent(QPaintEvent*) {
    const GameColors& g = gameColors();
    QPainter p(this);
    const Look look = shownLook();
    const QRectF f = face();
    const qreal s = scale_;
    const qreal radius = kRadius * s;
    QColor fill = look.fill;
    // A pressed face is mixed 12% toward the ink colour and a hovered one 5%. Each shade is a
    // different fill, so each gets its own cached pixmap.
    if (isDown()) {
        fill = mixColors(fill, g.ink, 0.12);
    } else if (underMouse() && isEnabled()) {
        fill = mixColors(fill, g.ink, 0.05);
    }
    const qreal dpr = devicePixelRatioF();
    p.drawPixmap(f.topLeft(),
                 facePixmap(f.size(), fill, look.border, look.borderWidth, radius, dpr));

    // The number keeps its size whatever the text scale (it grows only with the grid),
    // shrinking only to fit the face.
    const QString number = QString::number(level_);
    QFont font = numberFont();
    // The number grows with the grid scale.
    font.setPixelSize(qRound(font.pixelSize() * s));
    // This leaves 5×scale on each side. For example, with a face 40 wide at scale 1, room is 30; a
    // number 45 wide at pixel size 24 shrinks to 24×30/45 = 16.
    const qreal room = f.width() - 10 * s;
    const qreal natural = QFontMetricsF(font).horizontalAdvance(number);
    // The room > 0 check stops the size from going to zero or below on tiny faces, and the font is
    // never smaller than 6 pixels.
    if (natural > room && room > 0) {
        font.setPixelSize(qMax(6, int(font.pixelSize() * room / natural)));
    }
    p.setFont(font);
    p.setPen(look.number);
    p.drawText(f, Qt::AlignCenter, number);

    // Corner marks: 4 from the right and 3 from the bottom. The play triangle keeps the corner;
    // a check or padlock shown with it sits just to its left.
    const qreal play = 16 * s;
    const qreal mark = 15 * s;
    // Both marks sit on the same bottom line. When the play triangle is drawn, right moves left by
    // the triangle's width plus 1, so the check or padlock sits beside it.
    qreal right = f.right() - 4 * s;
    const qreal bottom = f.bottom() - 3 * s;
    if (state_.isNext) {
        p.drawPixmap(QPointF(right - play, bottom - play),
                     iconPixmap(Icon::play, qRound(play), g.onGold, dpr));
        right -= play + 1;
    }
    if (state_.completed) {
        const QRectF at(right - mark, bottom - mark, mark, mark);
        if (state_.isNext) {
            // Green on gold is hard to see: the check gets a disc of the panel colour behind it.
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(g.panel);
            p.drawEllipse(at.adjusted(-1, -1, 1, 1));
        }
        p.drawPixmap(at.topLeft(), iconPixmap(Icon::checkCircle, qRound(mark), g.success, dpr));
    } else if (!state_.unlocked) {
        p.drawPixmap(QPointF(right - mark, bottom - mark),
                     iconPixmap(Icon::lock, qRound(mark), g.inkMuted, dpr));
    }
    // The ring is drawn half a pixel outside the face so it goes around the border rather than
    // over it.
    if (hasFocus()) {
        paintFocusRing(p, f.adjusted(-0.5, -0.5, 0.5, 0.5), radius + 0.5);
    }
}

// ---------------------------------------------------------------- BandGrid

BandGrid::BandGrid(const CampaignBand& band, std::int64_t levelCount, std::int64_t current,
                   QWidget* parent)
    : QScrollArea(parent), band_(band), count_(band.loadedCount(levelCount)), current_(current) {
    // count_ is the number of levels loaded for this band. slots_ gets one null entry per level,
    // and a negative count gives none.
    makeTransparentScrollArea(this);
    // The grid sizes the canvas itself in relayout rather than letting the scroll area stretch it.
    setWidgetResizable(false);
    // A fixed viewport width: a scroll bar that came and went would move every column.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    canvas_ = new QWidget;
    canvas_->setAutoFillBackground(false);
    setWidget(canvas_);
    slots_.assign(static_cast<std::size_t>(qMax<std::int64_t>(0, count_)), nullptr);
    // Watching the viewport and the canvas (and, from takeButton, every button) lets a drag become
    // a swipe wherever it starts.
    viewport()->installEventFilter(this);
    canvas_->installEventFilter(this);
    // Only scrolling that did not come from relayout clears anchored_, so the opening position
    // holds until the player scrolls. Every scroll refills the buttons.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!relayingOut_) {
            anchored_ = false;
        }
        fill();
    });
    // A canvas that is not on screen yet gets its scroll range late; the opening position
    // waits for it.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        // A setValue made before the range is large enough gets clamped, so the anchor is set
        // again each time the range grows while the grid is still anchored.
        if (anchored_) {
            relayingOut_ = true;
            verticalScrollBar()->setValue(anchor_);
            relayingOut_ = false;
        }
    });
}

// Only live buttons are updated now, and they fade; buttons made later read their state from
// stateOf in fill.
void BandGrid::setProgress(PlayerState::CampaignUnlocks progress) {
    progress_ = std::move(progress);
    for (std::int64_t i : live_) {
        LevelButton* b = slots_[static_cast<std::size_t>(i)];
        b->setState(stateOf(b->level()));
    }
    chooseTabStop();
}

LevelState BandGrid::stateOf(std::int64_t level) const {
    LevelState s;
    s.completed = progress_.isCompleted(level);
    s.isNext = level == progress_.current;
    s.unlocked = progress_.isUnlocked(level);
    return s;
}

// Returns null for a level outside the band and for a level that has no button at the moment.
LevelButton* BandGrid::buttonFor(std::int64_t level) const {
    const std::int64_t i = level - band_.first;
    if (i < 0 || i >= count_) {
        return nullptr;
    }
    return slots_[static_cast<std::size_t>(i)];
}

// Each edge is rounded on its own so neighbouring cells share edges exactly. For example, with
// cell 53.3 and left 20, column 0 spans 20–73 and column 1 spans 73–127.
QRect BandGrid::cellRect(std::int64_t index) const {
    const qreal row = static_cast<qreal>(index / columns_);
    const qreal col = static_cast<qreal>(index % columns_);
    const int x0 = qRound(left_ + col * cell_);
    const int x1 = qRound(left_ + (col + 1) * cell_);
    const int y0 = qRound(kTop + row * cell_);
    const int y1 = qRound(kTop + (row + 1) * cell_);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

void BandGrid::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    relayout();
}

void BandGrid::relayout() {
    const int available = viewport()->width();
    if (available <= 0 || count_ <= 0) {
        return;
    }
    // The scroll bar sits in the page margin, so the grid measures against the whole width.
    const int w = available + verticalScrollBar()->width();
    scale_ = shareScale(QSizeF(window()->size()));
    // The content width is clamped to at most kMaxContent times the scale. The column count is
    // then clamped to between 3 and 12. For example, content 600 with a target cell of 70 gives 8
    // columns of 75.
    content_ = qBound<qreal>(0, w - 2 * kSide, kMaxContent * scale_);
    columns_ = qBound(3, static_cast<int>(std::floor(content_ / (kTargetCell * scale_))), 12);
    cell_ = content_ / columns_;
    // Centres the grid: half of the width left over, plus the side margin.
    left_ = (w - (content_ + 2 * kSide)) / 2 + kSide;
    // Ceiling division; 100 levels in 8 columns need 13 rows.
    const std::int64_t rows = (count_ + columns_ - 1) / columns_;
    // Sizes before the page is laid out are provisional; the grid keeps its opening position
    // for the size it finally gets.
    relayingOut_ = true;
    canvas_->resize(available, qCeil(kTop + rows * cell_ + kBottom));
    if (anchored_) {
        const std::int64_t d = current_ - band_.first;
        // The current level's row, or row 0 when the current level lies outside the band. The
        // anchor leaves one row above it in view; for example, row 5 with cells 80 wide scrolls to
        // 320.
        const std::int64_t row = d < 0 || d >= count_ ? 0 : d / columns_;
        anchor_ = qMax(
            0, static_cast<int>(std::floor(static_cast<qreal>(row - 1) * content_ / columns_)));
        verticalScrollBar()->setValue(anchor_);
    }
    relayingOut_ = false;
    // Buttons that already exist are rescaled and moved before fill adds or drops any.
    for (std::int64_t i : live_) {
        slots_[static_cast<std::size_t>(i)]->setScale(scale_);
        slots_[static_cast<std::size_t>(i)]->setGeometry(cellRect(i));
    }
    fill();
}

// Reuses a spare button when there is one. Connections and callbacks are made only once, when a
// button is created, and they read b->level() at the moment they fire, so a recycled button
// reports its current level.
LevelButton* BandGrid::takeButton() {
    if (!spare_.empty()) {
        LevelButton* b = spare_.back();
        spare_.pop_back();
        return b;
    }
    auto* b = new LevelButton(canvas_);
    b->installEventFilter(this);
    connect(b, &QAbstractButton::clicked, this, [this, b] {
        // Checked again at click time, since the button may have been handed a different level and
        // state since it was made.
        if (onOpen && b->state().unlocked) {
            onOpen(b->level());
        }
    });
    b->onArrow = [this](std::int64_t level, int dx, int dy) { moveFocus(level, dx, dy); };
    b->onMenu = [this](std::int64_t level, QPoint at) { showLevelMenu(level, at); };
    return b;
}

void BandGrid::showLevelMenu(std::int64_t level, QPoint at) {
    (void)at;  // a dialog in the middle of the window, like every other choice of the game
    // Without onReview there is no menu, and a second request is ignored while a dialog is still
    // showing.
    if (!onReview || (menu_ && menu_->isVisible())) {
        return;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* play = new FilledButton(QStringLiteral("Play again (no reward)"),
                                  FilledButton::Style::filled, Icon::replay);
    auto* review = new FilledButton(QStringLiteral("Review words"), FilledButton::Style::outlined,
                                    Icon::openBook);
    column->addWidget(play);
    column->addWidget(review);
    // Held through a QPointer so closing the dialog returns focus to the button only if that
    // button object still exists.
    QPointer<LevelButton> back = buttonFor(level);
    auto* dialog = new DialogOverlay(this, QStringLiteral("Level %1").arg(level), content, [back] {
        if (back) {
            back->setFocus(Qt::OtherFocusReason);
        }
    });
    // Both choices close the dialog before calling back; "Play again" opens the level just as a
    // tap would.
    connect(play, &QAbstractButton::clicked, dialog, [this, dialog, level] {
        dialog->close();
        if (onOpen) {
            onOpen(level);
        }
    });
    connect(review, &QAbstractButton::clicked, dialog, [this, dialog, level] {
        dialog->close();
        if (onReview) {
            onReview(level);
        }
    });
    // Remembered for the visibility check at the top.
    menu_ = dialog;
}

void BandGrid::fill() {
    // A canvas height of 0 means relayout has not run yet, so columns_ and cell_ are not yet
    // usable.
    if (count_ <= 0 || canvas_->height() == 0) {
        return;
    }
    const qreal top = verticalScrollBar()->value();
    const qreal bottom = top + viewport()->height();
    const std::int64_t rows = (count_ + columns_ - 1) / columns_;
    // Two rows beyond each edge of the view get buttons too. For example, with cells 80 wide and
    // (top − kTop) equal to 400, the first visible row is 5 and filling starts at row 3.
    const std::int64_t firstRow =
        qMax<std::int64_t>(0, static_cast<std::int64_t>(std::floor((top - kTop) / cell_)) - 2);
    const std::int64_t lastRow = qMin<std::int64_t>(
        rows - 1, static_cast<std::int64_t>(std::floor((bottom - kTop) / cell_)) + 2);
    const std::int64_t first = firstRow * columns_;
    const std::int64_t last = qMin(count_ - 1, (lastRow + 1) * columns_ - 1);

    // Hand back the buttons that left the view; the focused one stays with its level.
    std::vector<std::int64_t> kept;
    kept.reserve(live_.size());
    for (std::int64_t i : live_) {
        LevelButton* b = slots_[static_cast<std::size_t>(i)];
        // A focused button is kept even when it has scrolled out of range, so the keyboard focus
        // is never lost; it stays in slots_ and live_.
        if ((i < first || i > last) && !b->hasFocus()) {
            b->hide();
            slots_[static_cast<std::size_t>(i)] = nullptr;
            spare_.push_back(b);
        } else {
            kept.push_back(i);
        }
    }
    live_ = std::move(kept);
    // Only empty slots get a button; buttons already in place keep theirs and any fade they are
    // running.
    for (std::int64_t i = first; i <= last; ++i) {
        if (slots_[static_cast<std::size_t>(i)] != nullptr) {
            continue;
        }
        LevelButton* b = takeButton();
        const std::int64_t level = band_.first + i;
        b->assign(level, stateOf(level));
        b->setScale(scale_);
        b->setGeometry(cellRect(i));
        b->show();
        slots_[static_cast<std::size_t>(i)] = b;
        live_.push_back(i);
    }
    chooseTabStop();
}

// Only one button of the grid is a Tab stop (the last one focused, else the next level, else
// the first open one in view); the arrow keys move on from it.
void BandGrid::chooseTabStop() {
    // Candidates must be live and enabled. If none is, every live button stays click-only and the
    // grid has no Tab stop.
    LevelButton* stop = nullptr;
    for (std::int64_t want : {focusLevel_, progress_.current}) {
        if (LevelButton* b = buttonFor(want); b != nullptr && b->isEnabled()) {
            stop = b;
            break;
        }
    }
    if (stop == nullptr) {
        std::int64_t best = -1;
        for (std::int64_t i : live_) {
            LevelButton* b = slots_[static_cast<std::size_t>(i)];
            if (b->isEnabled() && (best < 0 || i < best)) {
                best = i;
                stop = b;
            }
        }
    }
    for (std::int64_t i : live_) {
        LevelButton* b = slots_[static_cast<std::size_t>(i)];
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// Scrolls the least distance needed, keeping kTop above the cell or kBottom below it, then fills
// so the target button exists.
void BandGrid::reveal(std::int64_t level) {
    const std::int64_t i = level - band_.first;
    if (i < 0 || i >= count_) {
        return;
    }
    const QRect r = cellRect(i);
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    if (r.top() < top) {
        verticalScrollBar()->setValue(r.top() - kTop);
    } else if (r.bottom() > top + height) {
        verticalScrollBar()->setValue(r.bottom() - height + kBottom);
    }
    fill();
}

void BandGrid::moveFocus(std::int64_t level, int dx, int dy) {
    // Left from the first column lands on the end of the row above, because levels are numbered in
    // reading order. Steps that leave the band do nothing.
    const std::int64_t target = level + dx + static_cast<std::int64_t>(dy) * columns_;
    if (target < band_.first || target >= band_.first + count_) {
        return;
    }
    reveal(target);
    LevelButton* b = buttonFor(target);
    // A locked target is scrolled into view, but focus stays where it was.
    if (b != nullptr && b->isEnabled()) {
        focusLevel_ = target;
        b->setFocus(Qt::TabFocusReason);
        chooseTabStop();
    }
}

// Pixel deltas are used when the device gives them. A mostly vertical movement scrolls as usual.
void BandGrid::wheelEvent(QWheelEvent* event) {
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    const QPoint d = pixels.isNull() ? angle : pixels;
    if (qAbs(d.x()) <= qAbs(d.y())) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // A sideways flick on a touchpad turns the page once, however long it goes on.
    event->accept();
    // For 450 ms after a page turn, sideways events are swallowed without adding to the total.
    if (lastSwipe_.isValid() && lastSwipe_.elapsed() < 450) {
        return;
    }
    wheelSwipe_ += d.x();
    // The threshold is one wheel notch (120 angle units) or 80 pixels. A leftward total gives +1,
    // the same direction as a leftward drag in eventFilter.
    if (qAbs(wheelSwipe_) >= (pixels.isNull() ? 120 : 80)) {
        const int direction = wheelSwipe_ < 0 ? 1 : -1;
        wheelSwipe_ = 0;
        lastSwipe_.start();
        if (onSwipe) {
            onSwipe(direction);
        }
    }
}

// A left press is recorded. A move more than kSwipeStart sideways, and more than twice its
// vertical travel, turns into a swipe; for example, 70 left and 20 down qualifies. From then on,
// moves and the release are swallowed and the button's pressed look is cleared, so no click fires.
// The release calls onSwipe only if the drag reached kSwipeCommit.
bool BandGrid::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                pressAt_ = e->globalPosition().toPoint();
                pressed_ = true;
                swiping_ = false;
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (!pressed_) {
                break;
            }
            const QPoint d = e->globalPosition().toPoint() - pressAt_;
            if (!swiping_ && qAbs(d.x()) > kSwipeStart && qAbs(d.x()) > 2 * qAbs(d.y())) {
                swiping_ = true;
                if (auto* b = qobject_cast<LevelButton*>(watched)) {
                    b->setDown(false);
                }
            }
            if (swiping_) {
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::LeftButton) {
                break;
            }
            pressed_ = false;
            if (swiping_) {
                swiping_ = false;
                const int dx = e->globalPosition().toPoint().x() - pressAt_.x();
                if (qAbs(dx) >= kSwipeCommit && onSwipe) {
                    onSwipe(dx < 0 ? 1 : -1);
                }
                if (auto* b = qobject_cast<LevelButton*>(watched)) {
                    b->setDown(false);
                }
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace lettora::ui
