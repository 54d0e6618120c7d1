#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/models.h"
#include "game/word_review.h"

class QAbstractButton;
class QHBoxLayout;
class QScrollArea;

namespace lettora::ui {

class DialogOverlay;
class ListRow;

// One word of the review: a row that opens the word's meaning ("Define cat"), with room at its
// end for buttons of its own (addTrailing), which follow the row in the tab order.
class WordReviewRow : public QWidget {
    Q_OBJECT
public:
    WordReviewRow(const std::string& word, const QString& group, QWidget* parent = nullptr);

    const std::string& word() const { return word_; }
    // The part that opens the meaning.
    ListRow* defineButton() const { return define_; }
    // Adds a button after the word (it takes the row's remaining height and is not stretched).
    void addTrailing(QAbstractButton* button);

signals:
    // The player chose the word (a click, Enter or Space on it).
    void activated(const QString& word);

private:
    std::string word_;
    ListRow* define_;
    QHBoxLayout* trailing_;
};

// The words of a finished puzzle in three groups, each under a heading that assistive
// technology reads as one: the grid words, the bonus words found and those missed (or, when
// which were found is not known, the puzzle's bonus words under one heading that says so).
// Up and Down move from word to word across the groups, Tab goes through every control, and
// choosing a word emits wordActivated; the list scrolls to follow the keyboard.
class WordReviewView : public QWidget {
    Q_OBJECT
public:
    // Runs for each row as it is made: the place to add a row's own buttons.
    using RowExtras = std::function<void(WordReviewRow& row)>;

    explicit WordReviewView(const WordReview& review, const RowExtras& extras = {},
                            QWidget* parent = nullptr);

    const std::vector<WordReviewRow*>& rows() const { return rows_; }
    // The headings as shown ("Grid words (4)").
    QStringList headings() const;
    QAbstractButton* closeButton() const { return close_; }
    QSize sizeHint() const override;

signals:
    void wordActivated(const QString& word);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addGroup(QWidget* into, const QString& title, const QString& rowGroup,
                  const std::vector<std::string>& words, const QString& emptyText,
                  const RowExtras& extras);

    QScrollArea* scroll_;
    std::vector<WordReviewRow*> rows_;
    std::vector<QWidget*> headings_;
    QAbstractButton* close_;
};

// The review of `puzzle` by the shipped word list's commonness; `foundBonus` as reviewWords
// takes it.
WordReview reviewOf(const Puzzle& puzzle,
                    const std::optional<std::vector<std::string>>& foundBonus);

// Opens the review in a dialog titled `title` over the window. Choosing a word opens its
// meaning card over the review (every word of the puzzle is shown, so nothing is kept
// secret); closing the card gives the word back the keyboard. Escape or Close shuts the
// review, and `onClosed` runs once it is gone.
DialogOverlay* showWordReview(QWidget* anyWidgetInWindow, const QString& title,
                              const WordReview& review, std::function<void()> onClosed = {},
                              const WordReviewView::RowExtras& extras = {});

}  // namespace lettora::ui
