#pragma once

#include <vector>

#include "ui/common/label.h"
#include "ui/common/page.h"
#include "ui/progress/progress_widgets.h"

namespace lettora::ui {

// One statistic: icon, label and value on a panel, read as one item ("Hints used, 12").
class StatTile : public Panel {
    Q_OBJECT
public:
    StatTile(Icon icon, const QString& label, QWidget* parent = nullptr);
    const QString& label() const { return label_; }
    QString value() const { return value_->text(); }
    void setValue(const QString& value);

private:
    QString label_;
    Label* value_;
};

// The statistics page.
class StatsScreen : public ProgressPage {
    Q_OBJECT
public:
    explicit StatsScreen(QWidget* parent = nullptr);

    QWidget* emptyNotice() const { return empty_; }
    ProgressTileGrid* grid() const { return grid_; }
    const std::vector<StatTile*>& tiles() const { return tiles_; }
    // The tile with this label, or null.
    StatTile* tile(const QString& label) const;
    // The value shown in the "Completed by mode" row with this label.
    QString modeValue(const QString& label) const;

protected:
    void refresh() override;

private:
    QWidget* empty_;
    ProgressTileGrid* grid_;
    std::vector<StatTile*> tiles_;
    std::vector<std::pair<QWidget*, Label*>> modeRows_;
};

}  // namespace lettora::ui
