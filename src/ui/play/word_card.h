#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/definitions.h"

class QAbstractButton;

namespace lettora::ui {

class DialogOverlay;
class HearItButton;
class Label;

// Found words as chips in capitals, in lines 8 apart both ways. Given a define action each
// chip is a button ("Define cat" to assistive technology) that runs it with its word;
// without one the chips are plain text.
class WordChips : public QWidget {
    Q_OBJECT
public:
    using Define = std::function<void(const std::string& word)>;

    explicit WordChips(const std::vector<std::string>& words, Define define = {},
                       QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, false); }
    QSize sizeHint() const override { return QSize(360, heightForWidth(360)); }
    // Its height comes from the width it gets (heightForWidth), not from the narrowest case.
    QSize minimumSizeHint() const override { return QSize(80, 0); }

    const std::vector<QWidget*>& chips() const { return chips_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int arrange(int width, bool apply) const;
    std::vector<QWidget*> chips_;
};

// The inside of a definition card: the word in tiles, then what it means (or that it is being
// looked up, or that there is no definition), scrolling when long, and a Close button.
class WordCard : public QWidget {
    Q_OBJECT
public:
    // Texts shown instead of a meaning.
    static constexpr const char* kLookingUp = "Looking up the meaning\xE2\x80\xA6";
    static constexpr const char* kUnavailable =
        "The meanings could not be loaded. Please try again later.";

    WordCard(const std::string& word, int contentWidth, int roomForText, QWidget* parent = nullptr);

    void showLookingUp();
    // The word's definition, or none for a word without one.
    void showDefinition(const std::optional<Definition>& definition);
    void showUnavailable();

    const std::string& word() const { return word_; }
    QAbstractButton* closeButton() const;
    // Says the word, then its meaning; hidden where the game cannot speak.
    HearItButton* hearItButton() const { return hearIt_; }
    // Every line of text the card shows now, for assistive technology and tests.
    QStringList lines() const;

private:
    void setBody(QWidget* body);

    std::string word_;
    int contentWidth_;
    int roomForText_;
    QWidget* scroll_;
    QAbstractButton* close_;
    HearItButton* hearIt_;
    // What Hear it says for the meaning: the first one shown, or the text shown instead.
    std::string spokenMeaning_;
};

// Opens the definition card of `word`, a word the player has found, over the window. The
// meaning comes from the game's definitions, loaded now (off the main thread) if this is the
// first time; the words in `stillToFind` are kept secret. `onClosed` runs once it is gone.
DialogOverlay* showWordCard(QWidget* anyWidgetInWindow, const std::string& word,
                            std::vector<std::string> stillToFind,
                            std::function<void()> onClosed = {});

// The define action of chips that open each word's card, keeping `stillToFind` secret; closing
// the card gives the chip the keyboard back.
WordChips::Define definitionCardOpener(std::vector<std::string> stillToFind);

// Opens a dialog listing `words` (the words found so far) as chips; choosing one opens its
// card over the list, and closing the card comes back to the chip.
DialogOverlay* showFoundWords(QWidget* anyWidgetInWindow, const std::vector<std::string>& words,
                              std::vector<std::string> stillToFind,
                              std::function<void()> onClosed = {});

}  // namespace lettora::ui
