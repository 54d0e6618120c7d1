#pragma once

#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "game/play_controller.h"
#include "ui/common/page.h"
#include "ui/common/scaffold.h"
#include "ui/play/play_speech.h"

namespace lettora {
struct Services;
}

namespace lettora::ui {

class ActionRow;
class Announcer;
class CoinChip;
class CompletionOverlay;
class GridBoard;
class LetterWheel;
class NoticeBanner;
class PreviewStrip;
class ProgressPill;

// How the play area arranges itself for its size.
enum class PlayLayout {
    narrow,     // one column: pill, grid, strip, wheel, actions
    wide,       // grid on the left; strip, wheel and actions on the right
    wideShort,  // grid, then strip over wheel, then the actions in a column
};

PlayLayout choosePlayLayout(QSizeF area);

// Where each part of the play area goes, for an area and the pill's height.
struct PlayAreaRects {
    PlayLayout layout = PlayLayout::narrow;
    qreal scale = 1;  // playScale of the area
    QRectF pill;      // the band the pill is centred in
    QRectF grid;      // before the grid's own padding
    QRectF strip;
    QRectF wheel;
    QRectF actions;
    bool verticalActions = false;
};

// With the grid's columns and rows the pill sits on the board's top edge, and in two columns
// each column's parts (pill and board; strip, wheel and buttons) are kept together in its
// middle, so that no part floats away from what it describes.
PlayAreaRects layoutPlayArea(QSizeF area, qreal pillHeight, QSize gridCells = {});

// The label of the completion overlay's main button: "Next level", "Finish", "Done" or
// "Next puzzle".
QString nextLabelFor(const PlayTarget& target, std::int64_t levelCount);

// The keys of the play screen, whatever has the keyboard on it (see PlayArea::playKey).
struct PlayKeys {
    // Ctrl+D: the player asks for the list of found words, to see what they mean.
    static constexpr auto kFoundWords = Qt::Key_D;
    // Ctrl+Z: takes the last letter back, as Backspace does.
    static constexpr auto kTakeBack = Qt::Key_Z;
    // Ctrl+B: the bonus words found.
    static constexpr auto kBonusWords = Qt::Key_B;
    // Ctrl+1, Ctrl+2, Ctrl+3: the hints, in the order of their buttons. A hint costs coins, so
    // it has keys of its own that no other key of the puzzle comes near.
    static constexpr Qt::Key kHints[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3};
};

// Everything under the page frame: grid, progress pill, preview strip, wheel and actions. It
// holds the keyboard: letters type, Enter submits, Backspace (or Ctrl+Z) takes one back, Escape
// clears and Space shuffles; Ctrl+1 to Ctrl+3 buy the hints. For a player who listens, its
// description tells the letters and the words still to find, and the arrow keys read the
// crossword aloud: Up and Down go from word to word, Left and Right through a word's letters.
class PlayArea : public QWidget {
    Q_OBJECT
public:
    // The wheel is the largest square its part of the area holds, up to this side times the
    // area's scale.
    static constexpr qreal kWheelMax = 360;

    PlayArea(PlayController& controller, std::function<void()> openBonusWords,
             QWidget* parent = nullptr);

    // Draws the controller's state again.
    void refresh(bool feedbackVisible, bool extraCues);
    PlayLayout currentLayout() const { return rects_.layout; }

    GridBoard* grid() const { return grid_; }
    ProgressPill* pill() const { return pill_; }
    PreviewStrip* strip() const { return strip_; }
    LetterWheel* wheel() const { return wheel_; }
    ActionRow* actions() const { return actions_; }
    const PuzzleSpeech& speech() const { return speech_; }

    // Does what a key press means on the play screen; false for a key it leaves to the rest
    // of the window (Escape with nothing spelled goes back, Tab moves on). The puzzle's keys
    // mean the same wherever the keyboard is on the screen, so the play screen hands this the
    // keys pressed on its buttons too: Enter submits and Space shuffles even on a hint's button,
    // which only its own key (or a click) buys.
    bool playKey(QKeyEvent* event);

signals:
    void foundWordsRequested();
    void bonusWordsRequested();
    // A sentence to say at once (the crossword read with the arrow keys).
    void announce(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place();
    // Moves the crossword reader for an arrow key and says where it is.
    void walk(int key);

    PlayController& controller_;
    PuzzleSpeech speech_;
    // The crossword reader: the word (its place in PuzzleSpeech::order) and the letter in it.
    int walkWord_ = -1;
    int walkLetter_ = 0;
    GridBoard* grid_;
    ProgressPill* pill_;
    PreviewStrip* strip_;
    LetterWheel* wheel_;
    ActionRow* actions_;
    PlayAreaRects rects_;
};

// The page on which one puzzle is played. It owns the play controller for as long as it is
// open, draws its state, forwards input to it, shows the latest message for 1.9 s, opens the
// bonus-word sheet, shows how to play on the player's first puzzle, and, once the puzzle is
// complete, lays the completion overlay over everything.
class PlayScreen : public GameScaffold {
    Q_OBJECT
public:
    static constexpr int kFeedbackMs = 1900;

    explicit PlayScreen(const PlayTarget& target, QWidget* parent = nullptr);
    ~PlayScreen() override;

    PlayController& controller() const { return *controller_; }
    PlayArea* playArea() const { return area_; }
    CoinChip* coinChip() const { return chip_; }
    CompletionOverlay* completion() const { return overlay_; }
    // What the screen says to a screen reader as things happen.
    Announcer* announcer() const { return announcer_; }
    bool feedbackVisible() const { return feedbackVisible_; }
    void openBonusWords();
    // The word review of the finished puzzle, over the completion card.
    void openReview();
    // Ends the visit now, as closing the screen would: the time played is counted and the
    // puzzle in progress saved, once. The quit path calls it before anything is torn down, so
    // that those writes are queued while the save can still take them.
    void endVisit();
    // The list of words found so far, each opening its meaning.
    void openFoundWords();
    // The meaning of found words: the card for one, a list for the two crossing at a cell.
    void defineWords(const std::vector<std::string>& words);

protected:
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onControllerChanged();
    // The sentence for what the controller's latest change did; empty for none.
    QString newsOfChange();
    void refresh();
    void startPlay();
    void goNext();
    void goToMenu();
    void reclaimFocusWhenClosed(QWidget* overlay);
    // What the completion card offers to copy: the day's result and the puzzle's code.
    void shareFrom(CompletionOverlay& overlay);

    std::shared_ptr<const Services> services_;
    QPointer<PlayerNotifier> player_;
    PlayController* controller_;
    PlayArea* area_;
    CoinChip* chip_;
    CompletionOverlay* overlay_ = nullptr;
    Announcer* announcer_ = nullptr;
    // The wheel as last said: a new order is a shuffle.
    std::string spokenWheel_;
    std::int64_t spokenSerial_ = 0;
    QTimer hideFeedback_;
    NoticeBanner* saveFailedNotice_ = nullptr;
    std::int64_t feedbackSerial_ = 0;
    bool feedbackVisible_ = false;
    bool extraCues_ = false;
    std::int64_t coins_ = 0;
    bool started_ = false;
    bool leaving_ = false;
    bool ended_ = false;
    QWidget* watchedWindow_ = nullptr;
    // The page's buttons, whose key presses go to the puzzle first.
    QSet<QObject*> keyedButtons_;
};

}  // namespace lettora::ui
