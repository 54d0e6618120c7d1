#include "ui/progress/daily_screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/daily.h"
#include "game/archive.h"
#include "game/daily.h"
#include "game/economy.h"
#include "game/play_target.h"
#include "game/player.h"
#include "game/services.h"
#include "game/share.h"
#include "ui/common/accessibility.h"
#include "ui/common/format.h"
#include "ui/common/overlays.h"
#include "ui/play/word_review.h"
#include "ui/screens.h"

namespace lettora::ui {

// ---------------------------------------------------------------- DailyStat

DailyStat::DailyStat(Icon icon, const QString& label, QWidget* parent)
    : Panel(parent, QMargins(8, 14, 8, 14)), label_(label) {
    setAccessibleLeaf(this, QAccessible::StaticText);
    body()->setSpacing(2);
    body()->addWidget(new IconView(icon, 28, [] { return gameColors().goldDeep; }), 0,
                      Qt::AlignHCenter);
    value_ = new Label(QStringLiteral("0"), TextRole::heading);
    value_->setAlignment(Qt::AlignCenter);
    body()->addWidget(value_);
    auto* caption = new Label(label, TextRole::bodySmall);
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    caption->setMuted();
    body()->addWidget(caption);
    setValue(0);
}

void DailyStat::setValue(std::int64_t value) {
    valueText_ = formatNumber(value);
    value_->setText(valueText_);
    setAccessibleName(valueText_ + QLatin1Char(' ') + label_);
}

// ---------------------------------------------------------------- ChosenDayPanel

ChosenDayPanel::ChosenDayPanel(QWidget* parent) : Panel(parent, QMargins(18, 14, 18, 14)) {
    body()->setSpacing(6);
    date_ = new Label(QString(), TextRole::title);
    date_->setWordWrap(true);
    status_ = new Label(QString(), TextRole::bodySmall);
    status_->setWordWrap(true);
    status_->setColor([](const Theme& t) { return t.game.inkMuted; });
    body()->addWidget(date_);
    body()->addWidget(status_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    play_ =
        new FilledButton(QStringLiteral("Play this day"), FilledButton::Style::filled, Icon::play);
    copy_ = new FilledButton(QStringLiteral("Copy result"), FilledButton::Style::outlined);
    buttons->addWidget(play_, 1);
    buttons->addWidget(copy_, 1);
    body()->addSpacing(4);
    body()->addLayout(buttons);
    review_ = new FilledButton(QStringLiteral("Review words"), FilledButton::Style::outlined,
                               Icon::openBook);
    body()->addWidget(review_);
    preparation_ = new PuzzlePreparation;
    body()->addWidget(preparation_);
    connect(play_, &QAbstractButton::clicked, this, [this] { open(); });
    connect(copy_, &QAbstractButton::clicked, this, [this] { copyResult(); });
    connect(review_, &QAbstractButton::clicked, this, [this] { review(); });
    setTabOrder(play_, copy_);
    setTabOrder(copy_, review_);
}

void ChosenDayPanel::showDay(std::int64_t day) {
    day_ = day;
    PlayerNotifier& player = playerProvider();
    const std::int64_t today = player.today();
    const bool isToday = day == today;
    const QString date = QString::fromStdString(dateText(day));
    date_->setText(isToday ? QStringLiteral("%1 (today)").arg(date) : date);

    const QString band = QString::fromUtf8(bandLabel(Daily::profileFor(day).band));
    // What playing it now would pay: today's daily reward, or a late day's band base.
    const std::int64_t reward =
        isToday ? Economy::kDailyBase + Economy::streakBonus(player.dailyStreak() + 1)
                : Archive::reward(day);
    QString status;
    QString play;
    bool canCopy = false;
    playable_ = false;
    switch (player.dayStatus(day)) {
        case Archive::DayStatus::upcoming:
            status = QStringLiteral("This day's puzzle is not out yet.");
            break;
        case Archive::DayStatus::beforeArchive:
            status = QStringLiteral("Past puzzles can be played from %1.")
                         .arg(QString::fromStdString(dateText(Archive::kFirstDay)));
            break;
        case Archive::DayStatus::open:
        case Archive::DayStatus::inProgress: {
            const bool saved = player.dayStatus(day) == Archive::DayStatus::inProgress;
            status = QStringLiteral("%1 puzzle · reward %2 coins").arg(band, formatNumber(reward));
            if (saved) {
                status = QStringLiteral("In progress. ") + status;
            }
            if (!isToday) {
                status += QStringLiteral(". Played late, it does not count for your streak.");
            }
            play = saved ? QStringLiteral("Continue this day")
                         : (isToday ? QStringLiteral("Play today's puzzle")
                                    : QStringLiteral("Play this day"));
            playable_ = true;
            break;
        }
        case Archive::DayStatus::completed:
            status = QStringLiteral("Completed on the day.");
            play = QStringLiteral("Play again (no reward)");
            canCopy = true;
            break;
        case Archive::DayStatus::playedLate:
            status = QStringLiteral("Played later.");
            play = QStringLiteral("Play again (no reward)");
            canCopy = true;
            break;
    }
    status_->setText(status);
    // Keeps the keyboard on the panel when the button it was on goes away.
    const bool hadFocus = play_->hasFocus() || copy_->hasFocus() || review_->hasFocus();
    play_->setText(play);
    play_->setAccessibleName(play.isEmpty() ? QString() : play + QStringLiteral(", ") + date);
    play_->setVisible(!play.isEmpty());
    copy_->setAccessibleName(QStringLiteral("Copy result, ") + date);
    copy_->setVisible(canCopy);
    // A finished day can be looked back on.
    review_->setAccessibleName(QStringLiteral("Review words, ") + date);
    review_->setVisible(canCopy);
    if (hadFocus && !play_->hasFocus() && !copy_->hasFocus() && !review_->hasFocus()) {
        if (play_->isVisible()) {
            play_->setFocus(Qt::OtherFocusReason);
        } else if (copy_->isVisible()) {
            copy_->setFocus(Qt::OtherFocusReason);
        }
    }
}

void ChosenDayPanel::activate() {
    if (playable_) {
        open();
    }
}

void ChosenDayPanel::open() {
    const std::int64_t day = day_;
    if (day == playerProvider().today()) {
        emit todayRequested();
        return;
    }
    preparation_->start(
        [day](QObject* context, Callback<PlayTarget> done) {
            playerProvider().prepareArchiveTarget(day, context, std::move(done));
        },
        [this](const PlayTarget& target) { push(this, createPlayScreen(target)); });
}

void ChosenDayPanel::review() {
    const std::int64_t day = day_;
    QPointer<QWidget> back = review_;
    // The day's puzzle is made again from its date; which bonus words were found that day is
    // not kept.
    preparation_->start(
        [day](QObject* context, Callback<PlayTarget> done) {
            playerProvider().prepareArchiveTarget(day, context, std::move(done));
        },
        [this, day, back](const PlayTarget& target) {
            showWordReview(this,
                           QStringLiteral("Words of %1").arg(QString::fromStdString(dateText(day))),
                           reviewOf(*target.puzzle, std::nullopt), [back] {
                               if (back) {
                                   back->setFocus(Qt::OtherFocusReason);
                               }
                           });
        });
}

void ChosenDayPanel::copyResult() {
    const auto shared = shareableResult(playerProvider().state(), day_);
    if (!shared) {
        return;
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(resultText(*shared)));
    toast(this,
          QStringLiteral("Result copied: %1").arg(QString::fromStdString(resultSpoken(*shared))));
}

// ---------------------------------------------------------------- DailyScreen

DailyScreen::DailyScreen(QWidget* parent)
    : ProgressPage(QStringLiteral("Daily Challenge"), true, parent) {
    const CivilDate today = Daily::dateOf(playerProvider().today());
    month_ = CivilDate{today.year, today.month, 1};

    auto* page = new PageBody(640);

    // Today: what it is, what it pays, and the way in.
    auto* dayPanel = new Panel(nullptr, QMargins(18, 18, 18, 18));
    dayPanel->body()->setSpacing(16);
    auto* dayRow = new QHBoxLayout;
    dayRow->setSpacing(16);
    dayIcon_ = new IconView(Icon::calendarDay, 52, [] { return theme().scheme.primary; });
    dayRow->addWidget(dayIcon_, 0, Qt::AlignVCenter);
    auto* dayText = new QVBoxLayout;
    dayText->setSpacing(2);
    date_ = new Label(QString(), TextRole::titleLarge);
    date_->setHeading(true);
    date_->setWordWrap(true);
    subtitle_ = new Label(QString(), TextRole::body);
    subtitle_->setWordWrap(true);
    subtitle_->setMuted();
    dayText->addWidget(date_);
    dayText->addWidget(subtitle_);
    dayRow->addLayout(dayText, 1);
    dayPanel->body()->addLayout(dayRow);
    play_ = new GoldButton(QStringLiteral("Play today's puzzle"));
    play_->setIcon(Icon::play);
    play_->setOnTap([this] { openToday(); });
    replay_ = new FilledButton(QStringLiteral("Play again (no reward)"),
                               FilledButton::Style::outlined, Icon::replay);
    connect(replay_, &QAbstractButton::clicked, this, [this] { openToday(); });
    dayPanel->body()->addWidget(play_);
    dayPanel->body()->addWidget(replay_);
    preparation_ = new PuzzlePreparation;
    dayPanel->body()->addWidget(preparation_);
    page->addWidget(dayPanel);

    // Streaks and total: three tiles of one width in a row, one under another where a word
    // of their labels would not fit (large text on a narrow window).
    auto* stats = new ProgressTileGrid;
    streak_ = new DailyStat(Icon::flame, QStringLiteral("day streak"));
    best_ = new DailyStat(Icon::trophy, QStringLiteral("best streak"));
    completed_ = new DailyStat(Icon::calendarCheck, QStringLiteral("completed"));
    for (DailyStat* s : {streak_, best_, completed_}) {
        stats->addTile(s);
    }
    stats->setColumnRule([stats](int width) {
        int widest = 0;
        for (const QWidget* tile : stats->tiles()) {
            widest = std::max(widest, tile->minimumSizeHint().width());
        }
        return (width - 2 * ProgressTileGrid::kSpacing) / 3 >= widest ? 3 : 1;
    });
    page->addWidget(stats);

    auto* calendarPanel = new Panel(nullptr, QMargins(14, 14, 14, 10));
    calendar_ = new DailyCalendar;
    calendarPanel->body()->addWidget(calendar_);
    page->addWidget(calendarPanel);
    chosen_ = new ChosenDayPanel;
    page->addWidget(chosen_);
    connect(calendar_, &DailyCalendar::monthRequested, this, [this](const CivilDate& first) {
        month_ = first;
        refresh();
    });
    connect(calendar_, &DailyCalendar::dayChosen, this,
            [this](std::int64_t day) { chosen_->showDay(day); });
    connect(calendar_, &DailyCalendar::dayActivated, this, [this](std::int64_t day) {
        if (day == chosen_->day()) {
            chosen_->activate();
        }
    });
    connect(chosen_, &ChosenDayPanel::todayRequested, this, [this] { openToday(); });

    auto* rulesPanel = new Panel;
    auto* rules = new Label(
        QStringLiteral("Each day has one puzzle, chosen by the date on this device. Finishing it "
                       "pays 50 coins plus 5 for each day of your streak, up to 7 days. The game "
                       "works offline, so days are counted by this device's own clock.\n\n"
                       "Missed a day? Choose it in the calendar to play it later, back to %1. A "
                       "day played later pays its puzzle's coins once (%2 to %3) and does not "
                       "count for your streak.")
            .arg(QString::fromStdString(dateText(Archive::kFirstDay)))
            .arg(Economy::puzzleBase(Band::easy))
            .arg(Economy::puzzleBase(Band::hard)),
        TextRole::bodySmall);
    rules->setWordWrap(true);
    rules->setMuted();
    rulesPanel->body()->addWidget(rules);
    page->addWidget(rulesPanel);
    page->addStretch();
    setBody(page);

    setTabOrder(play_, replay_);
    setTabOrder(replay_, calendar_->previousButton());
    // From the day grid on to what can be done with the chosen day.
    setTabOrder(calendar_->grid()->cell(MonthGrid::kMaxCells - 1), chosen_->playButton());
    startFollowingPlayer();
}

void DailyScreen::openToday() {
    preparation_->start(
        [](QObject* context, Callback<PlayTarget> done) {
            playerProvider().prepareDailyTarget(context, std::move(done));
        },
        [this](const PlayTarget& target) { push(this, createPlayScreen(target)); });
}

void DailyScreen::refresh() {
    PlayerNotifier& player = playerProvider();
    const PlayerState& state = player.state();
    const std::int64_t today = player.today();
    const bool done = state.daily->contains(today);
    const std::int64_t streak = player.dailyStreak();
    const std::int64_t best = std::max(streak, state.stats.bestDailyStreak);
    const auto completed = static_cast<std::int64_t>(state.daily->size());

    const CivilDate date = Daily::dateOf(today);
    date_->setText(
        QStringLiteral("%1 %2, %3").arg(monthName(date.month)).arg(date.day).arg(date.year));
    if (done) {
        subtitle_->setText(QStringLiteral("Completed. A new puzzle arrives tomorrow."));
        dayIcon_->setIcon(Icon::checkCircle);
        dayIcon_->setColor([] { return gameColors().success; });
    } else {
        // What finishing today pays before the no-hint bonus: the streak it would reach.
        const std::int64_t reward = Economy::kDailyBase + Economy::streakBonus(streak + 1);
        const Band band = Daily::profileFor(today).band;
        const bool started = player.session(PlayTarget::dailyKey(today)).has_value();
        subtitle_->setText(QStringLiteral("%1%2 puzzle · reward %3 coins")
                               .arg(started ? QStringLiteral("Puzzle in progress · ") : QString(),
                                    QString::fromUtf8(bandLabel(band)), formatNumber(reward)));
        play_->setLabel(started ? QStringLiteral("Continue today's puzzle")
                                : QStringLiteral("Play today's puzzle"));
        dayIcon_->setIcon(Icon::calendarDay);
        dayIcon_->setColor([] { return theme().scheme.primary; });
    }
    const bool playHadFocus = play_->hasFocus() || replay_->hasFocus();
    play_->setVisible(!done);
    replay_->setVisible(done);
    if (playHadFocus && isVisible()) {
        (done ? static_cast<QWidget*>(replay_) : play_)->setFocus(Qt::OtherFocusReason);
    }

    streak_->setValue(streak);
    best_->setValue(best);
    completed_->setValue(completed);

    std::set<std::int64_t> late;
    for (const auto& [day, result] : *state.dailyResults) {
        if (result.late) {
            late.insert(day);
        }
    }
    calendar_->setData(month_, today, completedDays(state), late);
    // The chosen day may have changed with the state (finished, now in progress).
    chosen_->showDay(calendar_->chosenDay());
}

QWidget* createDailyScreen() {
    return new DailyScreen;
}

}  // namespace lettora::ui
