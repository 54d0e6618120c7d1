#include "ui/common/scaffold.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/common/accessibility.h"
#include "ui/common/label.h"
#include "ui/common/navigator.h"
#include "ui/common/page.h"
#include "ui/common/painting.h"
#include "ui/common/panel.h"
#include "ui/scene/scene_background.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

// ---------------------------------------------------------------- SceneTitle

SceneTitle::SceneTitle(const QString& text, QWidget* parent) : QWidget(parent) {
    setAccessibleRole(this, QAccessible::Heading);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    followTheme(this);
    setText(text);
}

void SceneTitle::setText(const QString& text) {
    text_ = text;
    // "Unlimited · Medium" is read "Unlimited, Medium", not with a "middle dot".
    setAccessibleName(QString(text).replace(QStringLiteral(" \u00b7 "), QStringLiteral(", ")));
    updateGeometry();
    update();
}

QSize SceneTitle::sizeHint() const {
    const QFontMetricsF fm(textTheme().heading.font(textScale()));
    return QSize(qCeil(fm.horizontalAdvance(text_)) + 2 * kBackingPad, qCeil(fm.height()) + 8);
}

QSize SceneTitle::minimumSizeHint() const {
    return QSize(0, sizeHint().height());
}

void SceneTitle::paintEvent(QPaintEvent*) {
    if (text_.isEmpty()) {
        return;
    }
    const Theme& t = theme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = t.text.heading.font(textScale());
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text_);
    const qreal room = width() - 2 * kBackingPad;
    if (natural > room && room > 0) {
        font.setPixelSize(qMax(1, int(font.pixelSize() * room / natural)));
    }
    p.setFont(font);
    const QFontMetricsF fm(font);
    const qreal pad = kBackingPad;
    const QRectF backing(0, 0, qMin<qreal>(width(), fm.horizontalAdvance(text_) + 2 * pad),
                         height());
    // On a backing that keeps the title legible over any scenery, no shadow is needed.
    paintSceneBacking(p, backing, t);
    const QRectF r = backing.adjusted(pad, 0, -pad, 0);
    drawTextWithShadow(p, r, Qt::AlignLeft | Qt::AlignVCenter, text_, t.game.titleOnScene,
                       Shadow{});
}

// ---------------------------------------------------------------- GameScaffold

GameScaffold::GameScaffold(const QString& title, bool showBack, qreal sceneDim, QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(false);
    scene_ = new SceneBackground(sceneDim, this);
    hideFromAccessibility(scene_);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* barWidget = new QWidget;
    bar_ = new QHBoxLayout(barWidget);
    bar_->setContentsMargins(12, 10, 12, 6);
    bar_->setSpacing(0);
    if (showBack) {
        back_ = new RoundButton(Icon::backArrow, QStringLiteral("Back"), 48);
        back_->setOnTap([this] {
            if (Navigator* nav = Navigator::of(this)) {
                nav->pop();
            }
        });
        bar_->addWidget(back_);
        bar_->addSpacing(12);
    }
    title_ = new SceneTitle(title);
    bar_->addWidget(title_, 1);
    column_->addWidget(barWidget);
    scene_->lower();
    // A page opened with the keyboard holds it itself until Tab moves on: a screen reader then
    // says the page's name.
    setAccessibleName(title_->accessibleName());
}

void GameScaffold::setTitle(const QString& title) {
    title_->setText(title);
    setAccessibleName(title_->accessibleName());
}

void GameScaffold::addAction(QWidget* action) {
    bar_->addSpacing(8);
    bar_->addWidget(action, 0, Qt::AlignVCenter);
}

void GameScaffold::setBody(QWidget* body) {
    if (body_ != nullptr) {
        column_->removeWidget(body_);
        body_->deleteLater();
    }
    body_ = body;
    column_->addWidget(body_, 1);
}

// Page Up and Page Down scroll a page whose body scrolls, wherever the keyboard is on it: the
// scrolling area itself is not a stop for Tab, and a page of text has no control to stop on.
void GameScaffold::keyPressEvent(QKeyEvent* event) {
    auto* area = qobject_cast<QAbstractScrollArea*>(body_);
    const bool pageKey = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    if (area == nullptr || !pageKey || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    area->verticalScrollBar()->triggerAction(event->key() == Qt::Key_PageUp
                                                 ? QAbstractSlider::SliderPageStepSub
                                                 : QAbstractSlider::SliderPageStepAdd);
}

void GameScaffold::resizeEvent(QResizeEvent* event) {
    scene_->setGeometry(rect());
    scene_->lower();
    QWidget::resizeEvent(event);
}

// ---------------------------------------------------------------- TextPage

TextPage::TextPage(const QString& title, const QString& body, QWidget* parent)
    : GameScaffold(title, true, 0.6, parent) {
    auto* page = new PageBody(640);
    auto* panel = new Panel;
    auto* text = new Label(body.trimmed(), TextRole::body);
    text->setWordWrap(true);
    text->setSelectable(true);
    panel->body()->addWidget(text);
    page->addWidget(panel);
    page->addStretch();
    setBody(page);
}

}  // namespace lettora::ui
