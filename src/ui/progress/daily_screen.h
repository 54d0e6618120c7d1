#pragma once

#include "engine/calendar.h"
#include "ui/common/buttons.h"
#include "ui/common/label.h"
#include "ui/common/page.h"
#include "ui/play/puzzle_preparation.h"
#include "ui/progress/daily_calendar.h"
#include "ui/progress/progress_widgets.h"

namespace lettora::ui {

// One of the three numbers under the day panel: icon, value and label, read as one item
// ("3 day streak").
class DailyStat : public Panel {
    Q_OBJECT
public:
    DailyStat(Icon icon, const QString& label, QWidget* parent = nullptr);
    void setValue(std::int64_t value);
    const QString& valueText() const { return valueText_; }

private:
    QString label_;
    QString valueText_;
    Label* value_;
};

// The page of the daily challenge: today's puzzle and what it pays, the streaks, the month
// calendar of completed days and the rules.
class DailyScreen : public ProgressPage {
    Q_OBJECT
public:
    explicit DailyScreen(QWidget* parent = nullptr);

    // The first day of the month the calendar shows.
    const CivilDate& shownMonth() const { return month_; }
    DailyCalendar* calendar() const { return calendar_; }
    Label* dateLabel() const { return date_; }
    Label* subtitleLabel() const { return subtitle_; }
    IconView* dayIcon() const { return dayIcon_; }
    GoldButton* playButton() const { return play_; }
    FilledButton* replayButton() const { return replay_; }
    // Says that today's puzzle is being made, when that takes a moment.
    PuzzlePreparation* preparation() const { return preparation_; }
    DailyStat* streakStat() const { return streak_; }
    DailyStat* bestStat() const { return best_; }
    DailyStat* completedStat() const { return completed_; }

protected:
    void refresh() override;

private:
    void openToday();

    CivilDate month_;
    IconView* dayIcon_;
    Label* date_;
    Label* subtitle_;
    GoldButton* play_;
    FilledButton* replay_;
    PuzzlePreparation* preparation_;
    DailyStat* streak_;
    DailyStat* best_;
    DailyStat* completed_;
    DailyCalendar* calendar_;
};

}  // namespace lettora::ui
