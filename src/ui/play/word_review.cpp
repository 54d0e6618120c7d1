/*
 * Builds the word review shown after a puzzle: the words sit in titled groups inside a scroll
 * area, each word is a row that opens its meaning, and a Close button sits at the foot.
 * WordReviewView makes one WordReviewRow per word in addGroup and keeps all of them in rows_ in
 * display order. It filters focus and key events from every button in the rows, so a focused
 * control scrolls into view and Up, Down, Home and End move between rows. showWordReview puts the
 * view in a dialog and opens a definition card over it when a word is chosen, handing the keyboard
 * back when the card closes. Unless the caller passes its own extras, it adds a Hear it button to
 * each row through hearItExtras.
 */
#include "ui/play/word_review.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "game/services.h"
#include "game/speech.h"
#include "ui/common/accessibility.h"
#include "ui/common/buttons.h"
#include "ui/common/hear_it.h"
#include "ui/common/label.h"
#include "ui/common/overlays.h"
#include "ui/common/page.h"
#include "ui/info/list_row.h"
#include "ui/play/word_card.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// Scrolls to its whole content while the window has room, and is squeezed (scrolling) when
// it has not.
class ReviewScroll : public QScrollArea {
public:
    // The height is the content's height at the viewport's current width, so a wrapping list asks
    // for all of its height and only scrolls once the window is too short to give it that.
    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (content == nullptr) {
            return QScrollArea::sizeHint();
        }
        // Before the first layout the viewport has width 0, so 392 stands in for the width and the
        // first hint is not one line per word.
        const int w = viewport()->width() > 0 ? viewport()->width() : 392;
        const int h = content->hasHeightForWidth() ? content->heightForWidth(w)
                                                   : content->sizeHint().height();
        // The frame width is added twice, once for the top edge and once for the bottom.
        return QSize(content->sizeHint().width(), h + 2 * frameWidth());
    }
    // The small minimum lets the dialog shrink the list to 120 by 96 and scroll it, instead of
    // growing past the window.
    QSize minimumSizeHint() const override { return QSize(120, 96); }
};

}  // namespace

// ---------------------------------------------------------------- WordReviewRow

WordReviewRow::WordReviewRow(const std::string& word, const QString& group, QWidget* parent)
    : QWidget(parent), word_(word) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The row shows the word in capitals, but the tap emits word_ as stored, so listeners get the
    // original spelling.
    define_ = new ListRow(Icon::openBook, fromStd(word).toUpper());
    define_->setInnerPadding(8);
    define_->setOnTap([this] { emit activated(fromStd(word_)); });
    define_->setAccessibleName(QStringLiteral("Define %1").arg(fromStd(word)));
    // The group text, such as "Grid word", is the description, so assistive technology says which
    // group the word belongs to.
    define_->setAccessibleDescription(group);
    define_->setToolTip(QStringLiteral("What %1 means").arg(fromStd(word)));
    // Stretch 1 gives the define part all spare width, and the trailing buttons keep their own
    // size at the row's end.
    row->addWidget(define_, 1);
    // trailing_ is a nested layout placed after define_, so buttons added later always appear at
    // the end of the row.
    trailing_ = new QHBoxLayout;
    trailing_->setContentsMargins(0, 0, 0, 0);
    trailing_->setSpacing(4);
    row->addLayout(trailing_);
}

void WordReviewRow::addTrailing(QAbstractButton* button) {
    trailing_->addWidget(button, 0, Qt::AlignVCenter);
    // After this row's earlier controls, before the next row's.
    QWidget* previous = define_;
    // The loop walks every item except the button just added and keeps the last widget it finds.
    // With no earlier trailing buttons the new one follows define_; with one Hear button already
    // present, it follows that button.
    for (int i = 0; i + 1 < trailing_->count(); ++i) {
        if (QWidget* w = trailing_->itemAt(i)->widget()) {
            previous = w;
        }
    }
    // setTabOrder inserts the button right after previous, ahead of whatever followed it, which is
    // the next row's define part.
    QWidget::setTabOrder(previous, button);
}

// ---------------------------------------------------------------- WordReviewView

WordReviewView::WordReviewView(const WordReview& review, const RowExtras& extras, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* hint = new Label(QStringLiteral("Choose a word to see what it means. The most common "
                                          "words come first."),
                           TextRole::bodySmall);
    hint->setMuted();
    hint->setWordWrap(true);
    column->addWidget(hint);

    scroll_ = new ReviewScroll;
    makeTransparentScrollArea(scroll_);
    // A resizable widget follows the viewport width, so labels wrap. With the horizontal bar off,
    // long text wraps instead of scrolling sideways.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* groups = new QVBoxLayout(list);
    groups->setContentsMargins(0, 0, 6, 0);
    groups->setSpacing(14);
    addGroup(list, QStringLiteral("Grid words"), QStringLiteral("Grid word"), review.grid,
             QStringLiteral("None."), extras);
    // Each bonus group's empty text depends on the other list. With both lists empty, the found
    // group says the puzzle has none. If found is empty but missed is not, it says "None this
    // time". If missed is empty but found is not, it says they were all found.
    if (review.bonusKnown) {
        addGroup(list, QStringLiteral("Bonus words you found"),
                 QStringLiteral("Bonus word you found"), review.bonusFound,
                 review.bonusMissed.empty() ? QStringLiteral("This puzzle has no bonus words.")
                                            : QStringLiteral("None this time."),
                 extras);
        addGroup(list, QStringLiteral("Bonus words you missed"),
                 QStringLiteral("Bonus word you missed"), review.bonusMissed,
                 review.bonusFound.empty() ? QStringLiteral("None.")
                                           : QStringLiteral("None: you found them all."),
                 extras);
    } else {
        // The save keeps how many bonus words were found, not which.
        addGroup(list, QStringLiteral("Bonus words"), QStringLiteral("Bonus word"),
                 review.bonusMissed, QStringLiteral("This puzzle has no bonus words."), extras);
        auto* note = new Label(QStringLiteral("Which bonus words you found is not kept once a "
                                              "puzzle is done, so all of them are listed."),
                               TextRole::bodySmall);
        note->setMuted();
        note->setWordWrap(true);
        groups->addWidget(note);
    }
    // The stretch keeps the groups at the top when the list is shorter than the viewport.
    groups->addStretch(1);
    scroll_->setWidget(list);
    column->addWidget(scroll_, 1);

    auto* close = new FilledButton(QStringLiteral("Close"));
    close_ = close;
    column->addWidget(close, 0, Qt::AlignRight);
}

void WordReviewView::addGroup(QWidget* into, const QString& title, const QString& rowGroup,
                              const std::vector<std::string>& words, const QString& emptyText,
                              const RowExtras& extras) {
    auto* group = new QWidget;
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // A group of four words gets the heading "Grid words (4)"; its accessible name is "Grid words,
    // 4", or "Grid words, none" when the group is empty.
    const QString heading =
        QStringLiteral("%1 (%2)").arg(title).arg(static_cast<qsizetype>(words.size()));
    auto* label = new Label(heading, TextRole::title);
    label->setHeading(true);
    label->setWordWrap(true);
    label->setAccessibleName(words.empty() ? QStringLiteral("%1, none").arg(title)
                                           : QStringLiteral("%1, %2").arg(title).arg(words.size()));
    column->addWidget(label);
    headings_.push_back(label);
    // Read as a group named by its heading when the keyboard enters it.
    group->setAccessibleName(title);
    setAccessibleRole(group, QAccessible::Grouping);
    if (words.empty()) {
        auto* none = new Label(emptyText, TextRole::body);
        none->setMuted();
        none->setWordWrap(true);
        column->addWidget(none);
    }
    for (const std::string& w : words) {
        auto* row = new WordReviewRow(w, rowGroup);
        // The row's signal is forwarded as the view's wordActivated, so callers connect once to
        // the view and not to each row.
        connect(row, &WordReviewRow::activated, this, &WordReviewView::wordActivated);
        row->defineButton()->installEventFilter(this);
        column->addWidget(row);
        rows_.push_back(row);
        // Extras run after the row is in rows_ and in the layout, so any buttons they add land in
        // the tab order that addTrailing builds.
        if (extras) {
            extras(*row);
        }
        // Filtering every button after extras have run means added buttons, such as Hear it, also
        // get arrow keys and scroll-into-view.
        for (QAbstractButton* b : row->findChildren<QAbstractButton*>()) {
            b->installEventFilter(this);
        }
    }
    // The target must have a QVBoxLayout. The constructor passes list, whose layout is groups.
    static_cast<QVBoxLayout*>(into->layout())->addWidget(group);
}

QStringList WordReviewView::headings() const {
    QStringList texts;
    for (QWidget* h : headings_) {
        // headings_ only ever holds the Labels made in addGroup, so the cast holds.
        texts << static_cast<Label*>(h)->text();
    }
    return texts;
}

QSize WordReviewView::sizeHint() const {
    // The layout's hint includes ReviewScroll's content-based height, so the dialog can size to
    // the whole list.
    return layout()->sizeHint();
}

bool WordReviewView::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        // The focused control is scrolled into view with an 8 pixel margin above and below.
        scroll_->ensureWidgetVisible(widget, 0, 8);
    } else if (event->type() == QEvent::KeyPress) {
        // This finds the row containing the focused control. Keys from controls outside any row go
        // on to the default handling.
        const auto at = std::find_if(rows_.begin(), rows_.end(), [widget](WordReviewRow* r) {
            return r->isAncestorOf(widget);
        });
        if (at == rows_.end()) {
            return QWidget::eventFilter(watched, event);
        }
        // With five rows and focus in the first, Up stays on row 0, Down moves to row 1, and End
        // jumps to row 4.
        const auto index = at - rows_.begin();
        const auto last = static_cast<std::ptrdiff_t>(rows_.size()) - 1;
        std::ptrdiff_t next = -1;
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
                next = std::max<std::ptrdiff_t>(0, index - 1);
                break;
            case Qt::Key_Down:
                next = std::min(last, index + 1);
                break;
            case Qt::Key_Home:
                next = 0;
                break;
            case Qt::Key_End:
                next = last;
                break;
            default:
                return QWidget::eventFilter(watched, event);
        }
        // Focus always goes to the target row's define part, even when the key came from a
        // trailing button. Returning true keeps the key from the button itself.
        rows_[static_cast<std::size_t>(next)]->defineButton()->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- opening

WordReview reviewOf(const Puzzle& puzzle,
                    const std::optional<std::vector<std::string>>& foundBonus) {
    const DictionaryPtr dictionary = servicesProvider()->dictionary;
    static const Dictionary none;
    // Without a dictionary service, an empty static Dictionary is passed, so a review is still
    // built.
    return reviewWords(puzzle, foundBonus, dictionary ? *dictionary : none);
}

namespace {

// Each word can be heard where the game can speak: the word, then on the next press its
// meaning. Nothing is added when it cannot.
WordReviewView::RowExtras hearItExtras() {
    // An empty function makes showWordReview pass no extras, so rows get no Hear it button.
    if (availableSpeech() == nullptr) {
        return {};
    }
    const std::shared_ptr<DefinitionLibrary> library = servicesProvider()->definitions;
    // Loading starts now, with a callback that ignores the result, so the meanings can be ready
    // before a Hear button is used.
    if (library && !library->loaded()) {
        library->request(nullptr, [](const Outcome<DefinitionsPtr>& /*loaded*/) {});
    }
    // The shared_ptr copy in the capture keeps the library alive for as long as the rows'
    // callbacks exist.
    return [library](WordReviewRow& row) {
        const std::string word = row.word();
        // The library is checked each time the callback runs, so a load that finishes after the
        // row was built yields the real meaning instead of kLookingUp.
        auto* hear = new HearItButton(word, [library, word]() -> std::string {
            if (!library) {
                return WordCard::kUnavailable;
            }
            if (!library->loaded()) {
                return WordCard::kLookingUp;
            }
            // Every word of the puzzle is on show in the review: none is kept secret.
            return spokenMeaning(defineInPuzzle(*library->loaded(), word, {}));
        });
        hear->setAccessibleName(QStringLiteral("Hear %1").arg(fromStd(word)));
        row.addTrailing(hear);
    };
}

}  // namespace

DialogOverlay* showWordReview(QWidget* anyWidgetInWindow, const QString& title,
                              const WordReview& review, std::function<void()> onClosed,
                              const WordReviewView::RowExtras& extras) {
    // Caller extras replace the Hear it buttons entirely, rather than adding to them.
    auto* view = new WordReviewView(review, extras ? extras : hearItExtras());
    auto* dialog = new DialogOverlay(anyWidgetInWindow, title, view, std::move(onClosed));
    // With dialog as the context, the connection ends when the dialog is destroyed.
    QObject::connect(view->closeButton(), &QAbstractButton::clicked, dialog,
                     [dialog] { dialog->close(); });
    QObject::connect(view, &WordReviewView::wordActivated, dialog, [view](const QString& word) {
        // The focused control inside the view is where focus returns after the card closes. If
        // nothing there has focus, the chosen word's define part is used; should a word appear
        // twice, the last match wins.
        QPointer<QWidget> back = view->focusWidget();
        if (back == nullptr) {
            for (WordReviewRow* row : view->rows()) {
                if (row->word() == word.toStdString()) {
                    back = row->defineButton();
                }
            }
        }
        // Every word of the puzzle is on show here: none is kept secret.
        showWordCard(view, word.toStdString(), {}, [back] {
            // The QPointer is null if the control was destroyed while the card was open, and then
            // focus is left alone.
            if (back) {
                back->setFocus(Qt::OtherFocusReason);
            }
        });
    });
    // The first word takes the keyboard, rather than the Close button at the foot.
    if (!view->rows().empty()) {
        QPointer<QWidget> first = view->rows().front()->defineButton();
        // The zero-delay timer runs after the dialog is shown and has placed its own focus. The
        // QPointer and isVisible checks skip a row that is gone or hidden by then.
        QTimer::singleShot(0, dialog, [first] {
            if (first && first->isVisible()) {
                first->setFocus(Qt::OtherFocusReason);
            }
        });
    }
    return dialog;
}

}  // namespace lettora::ui
