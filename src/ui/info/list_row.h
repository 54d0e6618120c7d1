#pragma once

#include <functional>
#include <optional>

#include "ui/common/icons.h"
#include "ui/common/key_button.h"

class QHBoxLayout;
class QLabel;

namespace lettora::ui {

// A row of a list on a panel: an optional leading icon in the primary colour, the title, an
// optional muted subtitle under it and an optional trailing view. With an action the row is
// one button named by its title and described by its subtitle; without one it is one piece of
// text for assistive technology.
class ListRow : public KeyButton {
    Q_OBJECT
public:
    ListRow(std::optional<Icon> icon, const QString& title, const QString& subtitle = {},
            QWidget* parent = nullptr);

    void setOnTap(std::function<void()> onTap);
    // Replaces the subtitle given at construction (which must not have been empty); it is
    // also the row's description for assistive technology.
    void setSubtitle(const QString& subtitle);
    void setIconColor(std::function<QColor()> color);
    // A chevron at the end: the row opens another page.
    void addChevron();
    void addTrailing(QWidget* widget);
    // Horizontal padding inside the row (12 unless set).
    void setInnerPadding(int horizontal);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* row_;
    QLabel* subtitle_ = nullptr;
    std::function<void()> onTap_;
    std::function<QColor()> iconColor_;
};

}  // namespace lettora::ui
