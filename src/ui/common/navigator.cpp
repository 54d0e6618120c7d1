#include "ui/common/navigator.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>

#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

// A page that put the keyboard on one of its controls as it was shown keeps it there. A page
// given the keyboard that passes it on to a control (its first button) does so while Qt is still
// giving it to the page, and Qt then tells assistive technology of the page, last: a screen
// reader would say nothing. It is told of the control again.
void takeFocus(QWidget* page) {
    if (page->isAncestorOf(QApplication::focusWidget())) {
        return;
    }
    page->setFocus();
    if (QWidget* now = QApplication::focusWidget(); now != page && page->isAncestorOf(now)) {
        QAccessibleEvent focus(now, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

}  // namespace

Navigator::Navigator(QWidget* parent) : QWidget(parent) {}

Navigator* Navigator::of(const QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w != nullptr;
         w = w->parentWidget()) {
        if (auto* nav = qobject_cast<Navigator*>(w)) {
            return nav;
        }
    }
    return nullptr;
}

QWidget* Navigator::current() const {
    return pages_.empty() ? nullptr : pages_.back().page.data();
}

void Navigator::setRoot(QWidget* page) {
    while (!pages_.empty()) {
        Entry e = pages_.back();
        pages_.pop_back();
        if (e.page) {
            e.page->deleteLater();
        }
    }
    pages_.push_back(Entry{page, {}});
    showPage(page, false);
}

void Navigator::push(QWidget* page, ResultFn onClosed) {
    QWidget* below = current();
    pages_.push_back(Entry{page, std::move(onClosed)});
    showPage(page, true);
    if (below != nullptr) {
        // Keep the page below on screen until the new one has covered it.
        QPointer<QWidget> keep(below);
        QPointer<QWidget> top(page);
        const int delay = animationsDisabled() ? 0 : 320;
        QTimer::singleShot(delay, this, [this, keep, top] {
            if (keep && current() == top.data() && keep != current()) {
                keep->hide();
            }
        });
    }
}

void Navigator::replace(QWidget* page, ResultFn onClosed) {
    if (pages_.empty()) {
        setRoot(page);
        return;
    }
    Entry old = pages_.back();
    pages_.back() = Entry{page, std::move(onClosed)};
    showPage(page, true);
    QPointer<QWidget> oldPage = old.page;
    const int delay = animationsDisabled() ? 0 : 320;
    QTimer::singleShot(delay, this, [oldPage] {
        if (oldPage) {
            oldPage->deleteLater();
        }
    });
    if (old.onClosed) {
        old.onClosed(QVariant());
    }
}

bool Navigator::pop(const QVariant& result) {
    if (pages_.size() <= 1) {
        return false;
    }
    Entry top = pages_.back();
    pages_.pop_back();
    if (QWidget* below = current()) {
        below->setGeometry(rect());
        below->show();
        below->raise();
        takeFocus(below);
        emit currentChanged(below);
    }
    close(top, result);
    return true;
}

void Navigator::popToRoot() {
    while (pages_.size() > 1) {
        pop();
    }
}

void Navigator::close(Entry entry, const QVariant& result) {
    if (entry.page) {
        entry.page->hide();
        entry.page->deleteLater();
    }
    if (entry.onClosed) {
        entry.onClosed(result);
    }
}

void Navigator::showPage(QWidget* page, bool animated) {
    page->setParent(this);
    page->setGeometry(rect());
    page->show();
    page->raise();
    takeFocus(page);
    emit currentChanged(page);
    if (!animated || animationsDisabled() || width() == 0) {
        return;
    }
    // Forward transition: fade in while sliding up a little.
    auto* effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0);
    page->setGraphicsEffect(effect);
    auto* group = new QParallelAnimationGroup(page);
    auto* fade = new QPropertyAnimation(effect, "opacity", group);
    fade->setDuration(300);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    auto* slide = new QPropertyAnimation(page, "pos", group);
    slide->setDuration(300);
    slide->setStartValue(QPoint(0, qMin(48, height() / 12)));
    slide->setEndValue(QPoint(0, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    QPointer<QWidget> guard(page);
    connect(group, &QAbstractAnimation::finished, page, [guard] {
        if (guard) {
            guard->setGraphicsEffect(nullptr);
            guard->move(0, 0);
        }
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void Navigator::resizeEvent(QResizeEvent* event) {
    for (const Entry& e : pages_) {
        if (e.page) {
            e.page->setGeometry(QRect(QPoint(0, 0), event->size()));
        }
    }
    QWidget::resizeEvent(event);
}

}  // namespace lettora::ui
