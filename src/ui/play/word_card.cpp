#include "ui/play/word_card.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "game/definitions.h"
#include "game/services.h"
#include "game/speech.h"
#include "ui/common/accessibility.h"
#include "ui/common/buttons.h"
#include "ui/common/hear_it.h"
#include "ui/common/label.h"
#include "ui/common/overlays.h"
#include "ui/common/page.h"
#include "ui/common/tiles.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

constexpr int kTileMax = 36;
constexpr int kTileGap = 4;

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

QSize chipSize(const QWidget* chip, const QString& text) {
    const QFontMetricsF fm(textTheme().labelLarge.font(textScaleFor(chip)));
    return QSize(qCeil(fm.horizontalAdvance(text) + 28), qCeil(fm.height() + 14));
}

// A word in capitals on a tile-coloured pill.
void paintChip(QPainter& p, const QWidget* chip, const QString& text, bool hover, bool down) {
    const QRectF rect(chip->rect());
    const Theme& t = theme();
    const GameColors& g = t.game;
    p.setRenderHint(QPainter::Antialiasing);
    const qreal edge = t.line.tile;
    const QRectF r = rect.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
    QColor face = g.tileFace;
    if (down || hover) {
        face = mixColors(g.tileFace, g.tileInk, down ? 0.14 : 0.07);
    }
    p.setPen(QPen(g.tileEdge, edge));
    p.setBrush(face);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setFont(textTheme().labelLarge.font(textScaleFor(chip)));
    p.setPen(g.tileInk);
    p.drawText(rect, Qt::AlignCenter, text);
}

// One word that is only read.
class StaticChip : public QWidget {
public:
    explicit StaticChip(const QString& word) : word_(word.toUpper()) {
        setAccessibleName(word_);
        setAccessibleRole(this, QAccessible::StaticText);
        followTheme(this);
    }
    QSize sizeHint() const override { return chipSize(this, word_); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintChip(p, this, word_, false, false);
    }

private:
    QString word_;
};

// One word that opens its meaning.
class ChipButton : public QAbstractButton {
public:
    explicit ChipButton(const QString& word) {
        setText(word.toUpper());
        setAccessibleName(QStringLiteral("Define %1").arg(word));
        setToolTip(QStringLiteral("What %1 means").arg(word));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        followTheme(this);
    }
    QSize sizeHint() const override { return chipSize(this, text()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintChip(p, this, text(), underMouse(), isDown());
        if (hasFocus()) {
            paintFocusRing(p, QRectF(rect()).adjusted(1, 1, -1, -1), height() / 2.0);
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Enter opens the meaning as Space does.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        // The arrows go from chip to chip in reading order and stop at either end.
        int step = 0;
        switch (event->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up:
                step = -1;
                break;
            case Qt::Key_Right:
            case Qt::Key_Down:
                step = 1;
                break;
            default:
                QAbstractButton::keyPressEvent(event);
                return;
        }
        std::vector<ChipButton*> chips;
        for (QObject* sibling : parentWidget()->children()) {
            if (auto* chip = dynamic_cast<ChipButton*>(sibling)) {
                chips.push_back(chip);
            }
        }
        const auto at = std::find(chips.begin(), chips.end(), this) - chips.begin();
        const auto next = at + step;
        if (next >= 0 && next < static_cast<std::ptrdiff_t>(chips.size())) {
            chips[static_cast<std::size_t>(next)]->setFocus(Qt::TabFocusReason);
        }
        event->accept();
    }
};

// The word as a row of letter tiles, read as one heading.
class WordTiles : public QWidget {
public:
    explicit WordTiles(const QString& word) : word_(word.toUpper()) {
        setFixedHeight(kTileMax + 6);
        setAccessibleName(word);
        setAccessibleLeaf(this, QAccessible::Heading);
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const int n = static_cast<int>(word_.size());
        if (n == 0) {
            return;
        }
        const qreal side =
            qMin<qreal>(kTileMax, (width() - (n - 1) * kTileGap) / static_cast<qreal>(n));
        qreal x = (width() - (n * side + (n - 1) * kTileGap)) / 2;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (const QChar c : word_) {
            paintLetterTile(p, QRectF(x, (height() - side) / 2, side, side), QString(c), theme());
            x += side + kTileGap;
        }
    }

private:
    QString word_;
};

// Wrapped text, set once, whose height for a width is worked out once: a label lays its whole
// text out again at every such question, and a card's layouts ask it many times over.
class WrappedText : public Label {
public:
    WrappedText(const QString& text, TextRole role) : Label(text, role) { setWordWrap(true); }

    int heightForWidth(int width) const override {
        if (width != cachedWidth_) {
            cachedHeight_ = Label::heightForWidth(width);
            cachedWidth_ = width;
        }
        return cachedHeight_;
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
            event->type() == QEvent::ContentsRectChange) {
            cachedWidth_ = -1;
        }
        Label::changeEvent(event);
    }

private:
    mutable int cachedWidth_ = -1;
    mutable int cachedHeight_ = 0;
};

Label* wrapped(const QString& text, TextRole role, ColorFn color = {}) {
    auto* label = new WrappedText(text, role);
    if (color) {
        label->setColor(std::move(color));
    }
    return label;
}

// One sense: its part of speech, the gloss and the example, read as one line.
QWidget* senseView(const Sense& sense) {
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QString pos =
        QString::fromUtf8(partOfSpeechName(sense.partOfSpeech).data(),
                          static_cast<int>(partOfSpeechName(sense.partOfSpeech).size()));
    column->addWidget(wrapped(pos.toUpper(), TextRole::labelSmall,
                              [](const Theme& t) { return t.scheme.primary; }));
    column->addWidget(wrapped(fromStd(sense.gloss), TextRole::body));
    if (!sense.example.empty()) {
        column->addWidget(wrapped(QStringLiteral("\u201c%1\u201d").arg(fromStd(sense.example)),
                                  TextRole::bodySmall, &mutedInk));
    }
    view->setAccessibleName(fromStd(senseLine(sense)));
    setAccessibleLeaf(view, QAccessible::StaticText);
    return view;
}

DialogOverlay* dialogAround(QWidget* w) {
    for (QWidget* p = w; p != nullptr; p = p->parentWidget()) {
        if (auto* d = qobject_cast<DialogOverlay*>(p)) {
            return d;
        }
    }
    return nullptr;
}

// Opens the card of a chosen chip's word; closing it gives the chip the keyboard back.
WordChips::Define cardOpener(std::vector<std::string> stillToFind) {
    return [stillToFind = std::move(stillToFind)](const std::string& word) {
        QPointer<QWidget> chip = QApplication::focusWidget();
        QWidget* anchor = chip ? chip.data() : QApplication::activeWindow();
        if (anchor == nullptr) {
            return;
        }
        showWordCard(anchor, word, stillToFind, [chip] {
            if (chip) {
                chip->setFocus(Qt::OtherFocusReason);
            }
        });
    };
}

}  // namespace

// ---------------------------------------------------------------- WordChips

WordChips::WordChips(const std::vector<std::string>& words, Define define, QWidget* parent)
    : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const std::string& w : words) {
        QWidget* chip = nullptr;
        if (define) {
            auto* button = new ChipButton(fromStd(w));
            connect(button, &QAbstractButton::clicked, this, [define, w] { define(w); });
            chip = button;
        } else {
            chip = new StaticChip(fromStd(w));
        }
        chip->setParent(this);
        chips_.push_back(chip);
    }
}

void WordChips::resizeEvent(QResizeEvent*) {
    arrange(width(), true);
}

int WordChips::arrange(int width, bool apply) const {
    int x = 0;
    int y = 0;
    int lineH = 0;
    for (QWidget* chip : chips_) {
        const QSize s = chip->sizeHint();
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += lineH + 8;
            lineH = 0;
        }
        if (apply) {
            chip->setGeometry(x, y, qMin(s.width(), width), s.height());
        }
        x += s.width() + 8;
        lineH = qMax(lineH, s.height());
    }
    return y + lineH;
}

// ---------------------------------------------------------------- WordCard

WordCard::WordCard(const std::string& word, int contentWidth, int roomForText, QWidget* parent)
    : QWidget(parent), word_(word), contentWidth_(contentWidth), roomForText_(roomForText) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new WordTiles(fromStd(word)));
    auto* scroll = new QScrollArea;
    makeTransparentScrollArea(scroll);
    scroll_ = scroll;
    column->addWidget(scroll);
    auto* close = new FilledButton(QStringLiteral("Close"));
    close_ = close;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(close, 0, Qt::AlignVCenter);
    column->addLayout(row);
    // Put in the row once Close is in the card: the card opens with the keyboard on Close, as
    // before, and Tab goes on to Hear it, which sits at the start of the row.
    hearIt_ = new HearItButton(word, [this] { return spokenMeaning_; });
    row->insertWidget(0, hearIt_, 0, Qt::AlignVCenter);
    spokenMeaning_ = kLookingUp;
}

QAbstractButton* WordCard::closeButton() const {
    return close_;
}

QStringList WordCard::lines() const {
    return accessibleDescription().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void WordCard::setBody(QWidget* body) {
    auto* scroll = static_cast<QScrollArea*>(scroll_);
    body->setAutoFillBackground(false);
    if (auto* column = qobject_cast<QVBoxLayout*>(body->layout())) {
        column->addStretch(1);  // room to spare goes below the text, not between its lines
    }
    scroll->setWidget(body);  // the old body goes
    // Room for the whole text where the window has it; otherwise the text scrolls.
    const int textWidth = contentWidth_ - 8;
    const int needed = body->layout() != nullptr && body->layout()->hasHeightForWidth()
                           ? body->layout()->totalHeightForWidth(textWidth)
                           : body->sizeHint().height();
    scroll->setFixedHeight(qMax(40, qMin(needed + 4, roomForText_)));

    QStringList text{fromStd(word_)};
    for (QWidget* w : body->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->accessibleName().isEmpty()) {
            text << w->accessibleName();
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            text << l->text();
        }
    }
    setAccessibleDescription(text.join(QLatin1Char('\n')));
    layout()->invalidate();
    updateGeometry();
    if (DialogOverlay* dialog = dialogAround(this)) {
        dialog->setAccessibleDescription(text.mid(1).join(QLatin1Char('\n')));
        // Fit the card to its new text (its layout still holds the heights of the old).
        dialog->card()->layout()->invalidate();
        QResizeEvent resize(dialog->size(), dialog->size());
        QCoreApplication::sendEvent(dialog, &resize);
    }
}

void WordCard::showLookingUp() {
    spokenMeaning_ = kLookingUp;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 4, 0);
    column->addWidget(wrapped(QString::fromUtf8(kLookingUp), TextRole::body, &mutedInk));
    setBody(body);
}

void WordCard::showUnavailable() {
    spokenMeaning_ = kUnavailable;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 4, 0);
    auto* label = wrapped(QString::fromUtf8(kUnavailable), TextRole::body);
    column->addWidget(label);
    setBody(body);
    announceNameChange(label);
}

void WordCard::showDefinition(const std::optional<Definition>& definition) {
    spokenMeaning_ = spokenMeaning(definition);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(12);
    if (!definition) {
        column->addWidget(wrapped(QString::fromUtf8(kNoDefinitionText), TextRole::body));
    } else {
        for (const WordForm& form : definition->forms) {
            column->addWidget(
                wrapped(fromStd(formLine(definition->word, form)), TextRole::body, &mutedInk));
        }
        for (const Sense& sense : definition->shownSenses()) {
            column->addWidget(senseView(sense));
        }
    }
    setBody(body);
    if (DialogOverlay* dialog = dialogAround(this)) {
        announceNameChange(dialog);
    }
}

// ---------------------------------------------------------------- opening

DialogOverlay* showWordCard(QWidget* anyWidgetInWindow, const std::string& word,
                            std::vector<std::string> stillToFind, std::function<void()> onClosed) {
    QWidget* window = anyWidgetInWindow->window();
    // The dialog's card is at most 440 wide with 24 of padding each side; below the text sit
    // the tiles, the button and the card's margins.
    const int contentWidth = qMin(window->width() - 48, 440) - 48;
    const int room = qMax(80, window->height() - 300);
    auto* card = new WordCard(word, contentWidth, room);

    const std::shared_ptr<DefinitionLibrary> library = servicesProvider()->definitions;
    const auto show = [card, word, stillToFind](const DefinitionsPtr& definitions) {
        card->showDefinition(defineInPuzzle(*definitions, word, stillToFind));
    };
    if (!library) {
        card->showUnavailable();
    } else if (library->loaded()) {
        show(library->loaded());
    } else {
        card->showLookingUp();
    }
    auto* dialog = new DialogOverlay(anyWidgetInWindow, QString(), card, std::move(onClosed));
    dialog->setAccessibleName(QStringLiteral("Meaning of %1").arg(fromStd(word)));
    dialog->setAccessibleDescription(card->lines().mid(1).join(QLatin1Char('\n')));
    QObject::connect(card->closeButton(), &QAbstractButton::clicked, dialog,
                     [dialog] { dialog->close(); });
    if (library && !library->loaded()) {
        QPointer<WordCard> guard(card);
        library->request(card, [guard, show](const Outcome<DefinitionsPtr>& outcome) {
            if (!guard) {
                return;
            }
            if (outcome.ok()) {
                show(outcome.value());
            } else {
                guard->showUnavailable();
            }
        });
    }
    return dialog;
}

DialogOverlay* showFoundWords(QWidget* anyWidgetInWindow, const std::vector<std::string>& words,
                              std::vector<std::string> stillToFind,
                              std::function<void()> onClosed) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    if (words.empty()) {
        column->addWidget(wrapped(QStringLiteral("You have not found any words yet."),
                                  TextRole::body, &mutedInk));
    } else {
        column->addWidget(
            wrapped(QStringLiteral("Choose a word to see what it means."), TextRole::body));
        column->addWidget(new WordChips(words, cardOpener(std::move(stillToFind))));
    }
    auto* close = new FilledButton(QStringLiteral("Close"));
    column->addWidget(close, 0, Qt::AlignRight);
    auto* dialog = new DialogOverlay(anyWidgetInWindow, QStringLiteral("Found words"), content,
                                     std::move(onClosed));
    QObject::connect(close, &QAbstractButton::clicked, dialog, [dialog] { dialog->close(); });
    return dialog;
}

WordChips::Define definitionCardOpener(std::vector<std::string> stillToFind) {
    return cardOpener(std::move(stillToFind));
}

}  // namespace lettora::ui
