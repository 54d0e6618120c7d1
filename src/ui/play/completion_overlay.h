#pragma once

#include <QColor>
#include <QMargins>
#include <QPixmap>
#include <QPointF>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/play_target.h"
#include "game/player.h"

class QScrollArea;
class QBoxLayout;
class QVBoxLayout;

namespace lettora::ui {

class CoinIcon;
class FilledButton;
class GoldButton;
class IconView;
class Label;
class PuzzlePreparation;

// One frame of the confetti: every piece is placed from the same seed, so only the animation
// value moves them.
struct ConfettiPiece {
    int index = 0;
    QPointF centre;
    qreal angle = 0;  // radians
    qreal width = 0;
    qreal height = 0;
    QColor color;
};

struct ConfettiFrame {
    qreal opacity = 1;
    std::vector<ConfettiPiece> pieces;  // only those that have started falling
};

inline constexpr int kConfettiPieces = 90;
inline constexpr int kConfettiMs = 2600;

ConfettiFrame confettiFrame(qreal value, QSizeF size);

// "Level 12 complete!", "Daily challenge complete!", "Puzzle complete!".
QString completionTitle(const PlayTarget& target);

// Laid over the whole play screen once the puzzle is complete: a barrier that takes every tap,
// falling confetti (only for a reward paid now, and not under reduced motion), and a card with
// the time, hints, bonus words, what was paid, the way on and the way back to the menu.
class CompletionOverlay : public QWidget {
    Q_OBJECT
public:
    CompletionOverlay(const PlayTarget& target, const CompletionSummary& summary,
                      const QString& nextLabel, std::function<void()> onNext,
                      std::function<void()> onMenu, QWidget* parent = nullptr);

    // Lists the puzzle's words under the results, each chip running `define` with its word.
    void setWords(const std::vector<std::string>& words,
                  std::function<void(const std::string&)> define);

    // Under the way on: "Copy result" for a finished daily puzzle (`result` goes on the
    // clipboard, and the message after it reads `spoken`), and the puzzle's code with "Copy
    // code". An empty text leaves its part out.
    void setSharing(const QString& result, const QString& spoken, const QString& code);
    FilledButton* copyResultButton() const { return copyResult_; }
    // "Review words" under the way on, running `open`; hidden until this is called.
    void setReview(std::function<void()> open);
    FilledButton* reviewButton() const { return review_; }
    FilledButton* copyCodeButton() const { return copyCode_; }
    Label* codeLabel() const { return code_; }

    // Whether the card's results name this achievement (it is read with the card).
    bool listsAchievement(std::string_view id) const;
    bool hasConfetti() const { return confetti_ != nullptr; }
    QWidget* card() const { return card_; }
    // How much the card grows in a large window (shareScale of the overlay), held back where
    // the grown card would not fit stacked.
    qreal growth() const { return growth_; }
    GoldButton* nextButton() const { return next_; }
    // Under the way on: says that the next puzzle is being made, when that takes a moment.
    PuzzlePreparation* preparation() const { return preparation_; }
    // The total as shown now (it counts up).
    QString totalText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startEntrance();
    void layoutCard();
    void applyGrowth(qreal growth);
    // Tab goes from the way on through the sharing and review buttons to the way back.
    void orderTabsAfterNext();

    QWidget* confetti_ = nullptr;
    QWidget* entrance_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* holder_ = nullptr;
    QWidget* card_ = nullptr;
    GoldButton* next_ = nullptr;
    QWidget* menu_ = nullptr;
    PuzzlePreparation* preparation_ = nullptr;
    Label* code_ = nullptr;
    FilledButton* copyResult_ = nullptr;
    FilledButton* copyCode_ = nullptr;
    FilledButton* review_ = nullptr;
    Label* total_ = nullptr;
    QVBoxLayout* words_ = nullptr;
    QBoxLayout* split_ = nullptr;
    QWidget* divider_ = nullptr;
    IconView* trophy_ = nullptr;
    std::vector<CoinIcon*> coins_;  // with their diameters at no growth
    std::vector<int> coinSizes_;
    QMargins padding_;
    qreal growth_ = 1;
    std::vector<std::string> achievements_;
    bool shown_ = false;
};

}  // namespace lettora::ui
