#pragma once

#include <QMargins>
#include <functional>

#include "ui/common/key_button.h"

class QVBoxLayout;

namespace lettora::ui {

// A rounded card: panel fill, thin edge, a soft shadow (none in high contrast). Content goes
// into body(), padded by `padding`. With an action the whole card is one button, announced by
// its accessible name; without one it is a plain group.
class Panel : public KeyButton {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 22;
    static constexpr qreal kElevation = 3;

    explicit Panel(QWidget* parent = nullptr, QMargins padding = QMargins(16, 16, 16, 16));

    QVBoxLayout* body() const { return body_; }
    void setOnTap(std::function<void()> onTap);
    bool tappable() const { return static_cast<bool>(onTap_); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRectF cardRect() const;
    QVBoxLayout* body_;
    std::function<void()> onTap_;
};

}  // namespace lettora::ui
