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

// The day chosen in the calendar: its date, where it stands, and the ways into it (play it,
// late or on its day; play it again; copy its result; review its words).
class ChosenDayPanel : public Panel {
    Q_OBJECT
public:
    explicit ChosenDayPanel(QWidget* parent = nullptr);

    // Shows `day` as the player notifier sees it now.
    void showDay(std::int64_t day);
    std::int64_t day() const { return day_; }
    Label* dateLabel() const { return date_; }
    Label* statusLabel() const { return status_; }
    FilledButton* playButton() const { return play_; }
    FilledButton* copyButton() const { return copy_; }
    // For a finished day: its words, with their meanings.
    FilledButton* reviewButton() const { return review_; }
    PuzzlePreparation* preparation() const { return preparation_; }
    // What Enter on the day does: plays it when it can be played.
    void activate();

signals:
    // Today's puzzle: the page opens it as it opens it from the top.
    void todayRequested();

private:
    void open();
    void copyResult();
    void review();

    std::int64_t day_ = 0;
    bool playable_ = false;  // not finished, and open to play
    Label* date_;
    Label* status_;
    FilledButton* play_;
    FilledButton* copy_;
    FilledButton* review_;
    PuzzlePreparation* preparation_;
};

// The page of the daily challenge: today's puzzle and what it pays, the streaks, the month
// calendar of completed days (and days played later), the chosen day and the rules.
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
    ChosenDayPanel* chosenDay() const { return chosen_; }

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
    ChosenDayPanel* chosen_;
};

}  // namespace lettora::ui
