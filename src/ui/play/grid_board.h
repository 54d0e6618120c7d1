#pragma once

#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/models.h"

namespace lettora::ui {

// Where the crossword's cells go in a space: pitch c, margin e, tile side t = c - 2e, and the
// board (C*c by R*c) centred in the space.
struct GridLayout {
    qreal pitch = 0;
    qreal margin = 0;
    qreal tile = 0;
    QRectF board;

    QRectF cellRect(int row, int col) const;
};

GridLayout gridLayout(int cols, int rows, QSizeF space);

// The crossword: hidden cells as empty slots, shown cells as letter tiles. The cells of the
// latest fill pop in one after another with a gold outline; the first cell of a pending smart
// hint carries a light bulb. It keeps nothing but what it was last given.
class GridBoard : public QWidget {
    Q_OBJECT
public:
    struct State {
        PuzzlePtr puzzle;
        std::vector<int> revealed;
        std::vector<int> lastFill;
        std::int64_t fillSerial = 0;
        int foundCount = 0;
        std::optional<int> hintCell;
    };

    explicit GridBoard(QWidget* parent = nullptr);

    void setState(State state);
    const State& state() const { return state_; }
    GridLayout boardLayout() const;
    // True while the latest fill is still popping in.
    bool animating() const { return pop_.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    State state_;
    // The fill whose cells last popped in: a repeated state does not replay it.
    std::int64_t poppedSerial_ = 0;
    QVariantAnimation pop_;
};

}  // namespace lettora::ui
