#include "ui/common/page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/common/accessibility.h"
#include "ui/theme/game_colors.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

// The play area a phone shows: up to this size nothing grows.
constexpr QSizeF kPlayBase(900, 500);
constexpr qreal kPlayScaleMax = 2;
// A card of 420 or a grid of 900 in a window of 1280 by 720.
constexpr qreal kShare = 0.7;

}  // namespace

qreal playScale(QSizeF area) {
    const qreal s = qMin(area.width() / kPlayBase.width(), area.height() / kPlayBase.height());
    return qBound<qreal>(1, s, kPlayScaleMax);
}

qreal shareScale(QSizeF window) {
    return playScale(window * kShare);
}

SectionTitle::SectionTitle(const QString& text, QWidget* parent)
    : Label(text, TextRole::title, parent) {
    setHeading(true);
    setWordWrap(true);
    setContentsMargins(0, 0, 0, 8);
}

Gap::Gap(int size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size, size);
    hideFromAccessibility(this);
}

ThinScrollBar::ThinScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Hovering widens the handle.
    setAttribute(Qt::WA_Hover);
    followTheme(this);
}

QSize ThinScrollBar::sizeHint() const {
    return QSize(10, 40);
}

void ThinScrollBar::paintEvent(QPaintEvent*) {
    if (maximum() <= minimum()) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal total = maximum() - minimum() + pageStep();
    const qreal h = qMax<qreal>(30, height() * pageStep() / total);
    const qreal y = (height() - h) * (value() - minimum()) / qMax(1, maximum() - minimum());
    // A pill in the theme's own colours (the wood of the buttons, gold at night) with a rim of
    // panel colour, which stands out on sky, meadow and panels alike.
    const DerivedColors& c = theme().colors;
    const bool active = isSliderDown() || underMouse();
    const qreal w = active ? 8 : 6;
    const QRectF handle((width() - w) / 2, y + 2, w, h - 4);
    p.setPen(QPen(c.scrollRim, 1.5));
    p.setBrush(active ? c.scrollHandle : c.scrollHandleRest);
    p.drawRoundedRect(handle, w / 2, w / 2);
}

void makeTransparentScrollArea(QScrollArea* area) {
    // Not a stop for Tab: the controls inside are, and the area scrolls to the one that takes
    // the keyboard. Page Up and Page Down still scroll it (GameScaffold).
    area->setFocusPolicy(Qt::NoFocus);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBar(new ThinScrollBar);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    QPalette clear = area->palette();
    for (auto role : {QPalette::Window, QPalette::Base}) {
        clear.setColor(role, Qt::transparent);
    }
    area->setPalette(clear);
    area->viewport()->setPalette(clear);
}

FittingScrollArea::FittingScrollArea(QWidget* parent) : QScrollArea(parent) {
    makeTransparentScrollArea(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int FittingScrollArea::heightForWidth(int width) const {
    const QWidget* content = widget();
    if (content == nullptr) {
        return 0;
    }
    return content->hasHeightForWidth() ? content->heightForWidth(width)
                                        : content->sizeHint().height();
}

QSize FittingScrollArea::sizeHint() const {
    const QWidget* content = widget();
    const int w = content != nullptr ? content->sizeHint().width() : 0;
    return QSize(w, heightForWidth(w));
}

// Squeezed below its content's height it scrolls; a few lines stay visible.
QSize FittingScrollArea::minimumSizeHint() const {
    return QSize(0, 120);
}

namespace {

// The scrolled content of a PageBody. Its height comes from the width it is given (wrapped
// text), never from the sum of its children's minimum heights, which for wrapped labels is
// far taller than the text and would leave an empty stretch below the last panel.
class PageContent : public QWidget {
public:
    QSize minimumSizeHint() const override {
        const QSize natural = QWidget::minimumSizeHint();
        return layout() != nullptr && layout()->hasHeightForWidth() ? QSize(natural.width(), 0)
                                                                    : natural;
    }
};

// Widgets added before the page is shown only appear a moment later, once the event loop runs;
// the scroll area must then hear that its content grew, or it keeps the content squeezed into
// the viewport. The content's layout requests reach the scroll area through this filter.
class RelayoutOnRequest : public QObject {
public:
    explicit RelayoutOnRequest(QScrollArea* area) : QObject(area), area_(area) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            // Asking again for a resizable content makes the area measure it anew.
            area_->setWidgetResizable(true);
        }
        return false;
    }

private:
    QScrollArea* area_;
};

}  // namespace

PageBody::PageBody(int maxWidth, QWidget* parent) : QScrollArea(parent) {
    makeTransparentScrollArea(this);
    // The bar keeps its room even while there is nothing to scroll (it is then invisible): a
    // bar that appears only once the content is measured would narrow the content after its
    // height was worked out for the wider width, and wrapped text would overlap.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* inner = new PageContent;
    inner->installEventFilter(new RelayoutOnRequest(this));
    inner->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(16, 4, 16, 24);
    auto* columnWidget = new QWidget;
    columnWidget->setMaximumWidth(maxWidth);
    columnWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column_ = new QVBoxLayout(columnWidget);
    column_->setContentsMargins(0, 0, 0, 0);
    // Cards keep their own height when the page is taller than its content.
    column_->setAlignment(Qt::AlignTop);
    column_->setSpacing(12);
    row->addStretch(0);
    row->addWidget(columnWidget, 1, Qt::AlignTop);
    row->addStretch(0);
    setWidget(inner);
}

void PageBody::addWidget(QWidget* widget) {
    column_->addWidget(widget);
}
void PageBody::addSpacing(int size) {
    column_->addSpacing(size);
}
void PageBody::addStretch() {
    column_->addStretch(1);
}

NoticeBanner::NoticeBanner(Icon icon, const QString& text, const QString& actionLabel,
                           std::function<void()> onTap, QWidget* parent)
    : Panel(parent, QMargins(16, 12, 16, 12)) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new IconView(icon, 24, [] { return theme().scheme.primary; }), 0, Qt::AlignTop);
    auto* label = new Label(text, TextRole::body);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    if (!actionLabel.isEmpty()) {
        auto* action = new Label(actionLabel, TextRole::labelLarge);
        action->setColor([](const Theme& t) { return t.scheme.primary; });
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
    body()->addLayout(row);
    const QString name = actionLabel.isEmpty() ? text : text + QStringLiteral(" ") + actionLabel;
    setAccessibleName(name);
    if (onTap) {
        setOnTap(std::move(onTap));
    } else {
        setAccessibleLeaf(this, QAccessible::StaticText);
    }
}

NoticeBanner* makeSaveFailedBanner(QWidget* parent) {
    return new NoticeBanner(Icon::warning,
                            QStringLiteral("Your progress could not be saved. Check that your "
                                           "device has free storage."),
                            {}, {}, parent);
}

IconView::IconView(Icon icon, int size, std::function<QColor()> color, QWidget* parent)
    : QWidget(parent), icon_(icon), size_(size), color_(std::move(color)) {
    setFixedSize(size, size);
    hideFromAccessibility(this);
    followTheme(this);
}

void IconView::setIcon(Icon icon) {
    icon_ = icon;
    update();
}

void IconView::setSize(int size) {
    size_ = size;
    setFixedSize(size, size);
    update();
}

void IconView::setColor(std::function<QColor()> color) {
    color_ = std::move(color);
    update();
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintIcon(p, icon_, QRectF(0, 0, size_, size_), color_ ? color_() : gameColors().ink);
}

}  // namespace lettora::ui
