#include "ui/home/tab_strip.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "ui/common/accessibility.h"
#include "ui/common/buttons.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

constexpr qreal kTabPadding = 18;
constexpr qreal kMinTabPadding = 6;
constexpr qreal kEndPadding = 8;

// Page tabs report whether they are the selected one, which the widget's own interface
// cannot know.
class TabAccessible : public QAccessibleWidget {
public:
    explicit TabAccessible(TabStripTab* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {
        addControllingSignal(QLatin1String("clicked(bool)"));
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = tab()->isCurrent();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            tab()->click();
        }
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return widget()->accessibleName();
        }
        return QAccessibleWidget::text(t);
    }

private:
    TabStripTab* tab() const { return static_cast<TabStripTab*>(widget()); }
};

QAccessibleInterface* tabFactory(const QString&, QObject* object) {
    if (auto* tab = qobject_cast<TabStripTab*>(object)) {
        return new TabAccessible(tab);
    }
    return nullptr;
}

void installTabFactory() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(tabFactory);
        installed = true;
    }
}

// Fades the row out at an end where more tabs lie beyond the edge, with a chevron pointing
// that way.
class EdgeFade : public QWidget {
public:
    EdgeFade(bool left, QWidget* parent) : QWidget(parent), left_(left) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hideFromAccessibility(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor panel = gameColors().panel;
        QLinearGradient grad(left_ ? QPointF(0, 0) : QPointF(width(), 0),
                             left_ ? QPointF(width(), 0) : QPointF(0, 0));
        grad.setColorAt(0, panel);
        grad.setColorAt(0.45, withOpacity(panel, 0.9));
        grad.setColorAt(1, withOpacity(panel, 0));
        p.fillRect(rect(), grad);
        const qreal is = 18;
        const qreal x = left_ ? 2 : width() - is - 2;
        paintIcon(p, left_ ? Icon::chevronLeft : Icon::chevronRight,
                  QRectF(x, (height() - is) / 2 - 2, is, is), gameColors().inkMuted);
    }

private:
    bool left_;
};

}  // namespace

// ---------------------------------------------------------------- TabStripTab

TabStripTab::TabStripTab(const QString& label, TabStrip* strip)
    : KeyButton(strip), strip_(strip), label_(label) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    connect(this, &QAbstractButton::clicked, this, [this] {
        strip_->setCurrentIndex(static_cast<int>(
            std::find(strip_->tabs_.begin(), strip_->tabs_.end(), this) - strip_->tabs_.begin()));
    });
}

void TabStripTab::setCaption(const QString& caption, const QString& spoken) {
    if (caption == caption_ && spoken == spoken_) {
        return;
    }
    const bool wider = caption.size() != caption_.size();
    caption_ = caption;
    spoken_ = spoken;
    setAccessibleName(spoken.isEmpty() ? label_ : label_ + QStringLiteral(", ") + spoken);
    if (wider) {
        updateGeometry();
    }
    update();
}

void TabStripTab::setCurrent(bool current) {
    current_ = current;
    // One stop for the keyboard: the current tab; arrows move from there.
    setFocusPolicy(current ? Qt::StrongFocus : Qt::NoFocus);
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    update();
}

QSize TabStripTab::sizeHint() const {
    return QSize(strip_->tabWidth(this), strip_->tabHeight());
}

void TabStripTab::paintEvent(QPaintEvent*) {
    const Theme& t = theme();
    const GameColors& g = t.game;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(4, 5, -4, -9);
    if (isDown() || (underMouse() && !current_)) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(g.ink, isDown() ? 0.10 : 0.05));
        p.drawRoundedRect(r, 12, 12);
    }
    const qreal scale = textScale() * strip_->textFit();
    const QFont labelFont = t.text.labelLarge.font(scale);
    const QFont captionFont = t.text.labelSmall.font(scale);
    const qreal lh = QFontMetricsF(labelFont).height();
    const qreal ch = QFontMetricsF(captionFont).height();
    const qreal top = r.center().y() - (lh + ch) / 2;
    p.setFont(labelFont);
    p.setPen(current_ ? t.scheme.primary : g.ink);
    p.drawText(QRectF(0, top, width(), lh), Qt::AlignHCenter | Qt::AlignVCenter, label_);
    p.setFont(captionFont);
    p.setPen(g.inkMuted);
    p.drawText(QRectF(0, top + lh, width(), ch), Qt::AlignHCenter | Qt::AlignVCenter, caption_);
    if (hasFocus()) {
        paintFocusRing(p, r, 12);
    }
}

void TabStripTab::keyPressEvent(QKeyEvent* event) {
    const int index = strip_->currentIndex();
    int next = index;
    switch (event->key()) {
        case Qt::Key_Left:
            next = index - 1;
            break;
        case Qt::Key_Right:
            next = index + 1;
            break;
        case Qt::Key_Home:
            next = 0;
            break;
        case Qt::Key_End:
            next = strip_->count() - 1;
            break;
        default:
            KeyButton::keyPressEvent(event);
            return;
    }
    if (next >= 0 && next < strip_->count() && next != index) {
        strip_->setCurrentIndex(next);
        strip_->tab(next)->setFocus(Qt::TabFocusReason);
    }
    event->accept();
}

// ---------------------------------------------------------------- TabStrip

TabStrip::TabStrip(QWidget* parent) : QWidget(parent), padding_(kTabPadding) {
    installTabFactory();
    fadeLeft_ = new EdgeFade(true, this);
    fadeRight_ = new EdgeFade(false, this);
    setAccessibleRole(this, QAccessible::PageTabList);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    indicator_.setDuration(220);
    indicator_.setEasingCurve(QEasingCurve::OutCubic);
    indicator_.setStartValue(0.0);
    indicator_.setEndValue(1.0);
    connect(&indicator_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        slide_ = v.toReal();
        update();
    });
    onThemeChange(this, [this] {
        for (TabStripTab* tab : tabs_) {
            tab->updateGeometry();
        }
        updateGeometry();
        placeTabs();
        update();
    });
}

int TabStrip::addTab(const QString& label) {
    tabs_.push_back(new TabStripTab(label, this));
    if (current_ < 0) {
        current_ = 0;
        tabs_.front()->setCurrent(true);
    }
    updateGeometry();
    placeTabs();
    return count() - 1;
}

void TabStrip::setCaption(int index, const QString& caption, const QString& spoken) {
    tab(index)->setCaption(caption, spoken);
    placeTabs();
}

void TabStrip::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == current_) {
        return;
    }
    previous_ = current_;
    const bool hadFocus = current_ >= 0 && tab(current_)->hasFocus();
    if (current_ >= 0) {
        tab(current_)->setCurrent(false);
    }
    current_ = index;
    tab(current_)->setCurrent(true);
    if (hadFocus) {
        tab(current_)->setFocus(Qt::TabFocusReason);
    }
    revealCurrent();
    indicator_.stop();
    if (animationsDisabled() || previous_ < 0 || !isVisible()) {
        slide_ = 1;
    } else {
        slide_ = 0;
        indicator_.start();
    }
    update();
    emit currentChanged(current_);
}

qreal TabStrip::textWidth(const TabStripTab* tab, qreal fit) const {
    const qreal scale = textScale() * fit;
    const QFontMetricsF label(textTheme().labelLarge.font(scale));
    const QFontMetricsF caption(textTheme().labelSmall.font(scale));
    return qMax(label.horizontalAdvance(tab->label()), caption.horizontalAdvance(tab->caption()));
}

int TabStrip::tabWidth(const TabStripTab* tab) const {
    return qCeil(textWidth(tab, fit_) + 2 * padding_);
}

// The row at full size, what the strip asks of its layout.
int TabStrip::naturalWidth() const {
    int w = 0;
    for (const TabStripTab* tab : tabs_) {
        w += qCeil(textWidth(tab, 1.0) + 2 * kTabPadding);
    }
    return w;
}

int TabStrip::rowWidth() const {
    int w = 0;
    for (const TabStripTab* tab : tabs_) {
        w += tabWidth(tab);
    }
    return w;
}

bool TabStrip::overflows() const {
    return rowWidth() + 2 * kEndPadding > width();
}

// Closes the tabs up, then makes their text smaller, until the row fits the strip.
void TabStrip::chooseFit() {
    fit_ = 1;
    padding_ = kTabPadding;
    const int n = count();
    const qreal room = width() - 2 * kEndPadding;
    if (n == 0 || naturalWidth() <= room) {
        return;
    }
    const auto textSum = [this](qreal fit) {
        qreal sum = 0;
        for (const TabStripTab* tab : tabs_) {
            sum += qCeil(textWidth(tab, fit));
        }
        return sum;
    };
    const qreal full = textSum(1.0);
    if (full + 2 * n * kMinTabPadding <= room) {
        padding_ = qFloor((room - full) / (2 * n) * 2) / 2.0;
        return;
    }
    padding_ = kMinTabPadding;
    // Font sizes are whole pixels, so the width does not shrink in proportion: step down.
    for (fit_ = (room - 2 * n * kMinTabPadding) / full; fit_ > kMinFit; fit_ -= 0.02) {
        if (textSum(fit_) + 2 * n * kMinTabPadding <= room) {
            return;
        }
    }
    fit_ = kMinFit;
}

QSize TabStrip::sizeHint() const {
    return QSize(naturalWidth() + 2 * static_cast<int>(kEndPadding), tabHeight());
}

QSize TabStrip::minimumSizeHint() const {
    return QSize(120, tabHeight());
}

int TabStrip::tabHeight() const {
    const qreal scale = textScale() * fit_;
    const TextTheme& t = textTheme();
    const qreal text = QFontMetricsF(t.labelLarge.font(scale)).height() +
                       QFontMetricsF(t.labelSmall.font(scale)).height();
    // 5 above the text and 9 below it, where the indicator runs, and a little air.
    return qMax(TabStripTab::kHeight, qCeil(text + 14 + 4));
}

void TabStrip::placeTabs() {
    chooseFit();
    const int tabH = tabHeight();
    if (tabH != height_) {
        height_ = tabH;
        updateGeometry();
    }
    const qreal natural = rowWidth();
    const qreal room = width();
    qreal x;
    if (natural + 2 * kEndPadding <= room) {
        offset_ = 0;
        x = (room - natural) / 2;
    } else {
        offset_ = qBound<qreal>(0, offset_, natural + 2 * kEndPadding - room);
        x = kEndPadding - offset_;
    }
    for (TabStripTab* tab : tabs_) {
        const int w = tab->sizeHint().width();
        tab->setGeometry(qRound(x), 0, w, tabH);
        x += w;
    }
    const int fade = 34;
    fadeLeft_->setGeometry(0, 0, fade, height());
    fadeRight_->setGeometry(width() - fade, 0, fade, height());
    fadeLeft_->setVisible(offset_ > 0.5);
    fadeRight_->setVisible(x > room + 0.5);
    fadeLeft_->raise();
    fadeRight_->raise();
    update();
}

void TabStrip::scrollTo(qreal offset) {
    offset_ = offset;
    placeTabs();
}

// The current tab is brought to the middle where the row can scroll, so that the tabs on
// either side show that there is more.
void TabStrip::revealCurrent() {
    if (current_ < 0) {
        return;
    }
    const QRect g = tab(current_)->geometry();
    scrollTo(offset_ + g.center().x() - width() / 2.0);
}

void TabStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTabs();
    revealCurrent();
}

void TabStrip::wheelEvent(QWheelEvent* event) {
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    qreal delta = 0;
    if (!pixels.isNull()) {
        delta = qAbs(pixels.x()) > qAbs(pixels.y()) ? pixels.x() : pixels.y();
    } else {
        delta = (qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y()) / 120.0 * 40;
    }
    if (!overflows() || delta == 0) {
        event->ignore();
        return;
    }
    scrollTo(offset_ - delta);
    event->accept();
}

QRectF TabStrip::indicatorFor(int index) const {
    const QRect g = tab(index)->geometry();
    return QRectF(g.left() + 14, g.height() - 7, g.width() - 28, 4);
}

void TabStrip::paintEvent(QPaintEvent*) {
    if (current_ < 0) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF bar = indicatorFor(current_);
    if (slide_ < 1 && previous_ >= 0) {
        const QRectF from = indicatorFor(previous_);
        const auto lerp = [this](qreal a, qreal b) { return a + (b - a) * slide_; };
        bar = QRectF(lerp(from.left(), bar.left()), bar.top(), lerp(from.width(), bar.width()),
                     bar.height());
    }
    p.setPen(Qt::NoPen);
    p.setBrush(theme().scheme.primary);
    p.drawRoundedRect(bar, 2, 2);
}

}  // namespace lettora::ui
