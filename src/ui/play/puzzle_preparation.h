#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "data/outcome.h"
#include "game/play_target.h"

namespace lettora::ui {

class Label;

// Opens a puzzle that is made on a worker (daily and unlimited puzzles): the page stays live
// while it is made, and once the wait is long enough to notice, this line says "Preparing your
// puzzle…" (a live status for assistive technology). Leaving the page, or covering it with
// another, drops the request. One request at a time.
class PuzzlePreparation : public QWidget {
    Q_OBJECT
public:
    // Asks for the target; `done` must be called later, on the main thread, unless `context`
    // is destroyed first (PlayerNotifier::prepareDailyTarget and prepareUnlimitedTarget).
    using Request = std::function<void(QObject* context, Callback<PlayTarget> done)>;
    using Open = std::function<void(const PlayTarget& target)>;

    // A wait shorter than this shows nothing, so that a quick search does not flash the line.
    static constexpr int kShowAfterMs = 150;

    explicit PuzzlePreparation(QWidget* parent = nullptr);

    // Starts `request` and hands its target to `open`; false, doing nothing, while an earlier
    // request is still under way.
    bool start(Request request, Open open);
    bool busy() const { return busy_; }
    // Shown once the wait has lasted kShowAfterMs.
    bool showing() const { return showing_; }
    QString text() const;

signals:
    // The line appeared or went away: a parent read as one item can say so in its name.
    void showingChanged(bool showing);

private:
    void setShowing(bool showing);
    void finish(Outcome<PlayTarget> outcome, const Open& open);
    // Forgets the request under way: its result, if any comes, goes nowhere.
    void drop();
    bool onTop() const;

    Label* text_;
    QTimer showAfter_;
    QObject* context_ = nullptr;
    bool busy_ = false;
    bool showing_ = false;
};

}  // namespace lettora::ui
