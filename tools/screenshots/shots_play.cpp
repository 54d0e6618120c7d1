#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QThread>
#include <algorithm>

#include "game/definitions.h"
#include "game/play_controller.h"
#include "game/player.h"
#include "game/services.h"
#include "shots.h"
#include "ui/play/letter_wheel.h"
#include "ui/play/play_screen.h"
#include "ui/screens.h"
#include "ui/theme/theme.h"

using namespace lettora;
using namespace lettora::ui;

namespace {

// Level 2136 (medium): a six-letter wheel. The pictures play whatever words the level holds,
// so that a rebuilt level file never leaves them behind.
constexpr std::int64_t kMidLevel = 2136;
// Level 4501 (expert): eight letters.
constexpr std::int64_t kExpertLevel = 4501;

PlayScreen* playScreen(const PlayTarget& target) {
    PlayerNotifier& player = playerProvider();
    if (!player.state().tutorialSeen) {
        player.markTutorialSeen();
    }
    // Each picture starts from the same place: no progress left by the one before.
    if (!target.replay) {
        player.clearSession(target.sessionKey());
    }
    return new PlayScreen(target);
}

PlayScreen* campaign(std::int64_t level) {
    return playScreen(playerProvider().campaignTarget(level));
}

// The pictures share one save and some of them buy hints: earn coins back by finishing levels
// nobody looks at.
void ensureCoins(std::int64_t coins) {
    static std::int64_t level = 3000;
    PlayerNotifier& player = playerProvider();
    while (player.state().coins < coins) {
        player.completePuzzle(player.campaignTarget(++level), 0, 1, 60000);
    }
}

void submit(PlayScreen* screen, const char* word) {
    for (const char* c = word; *c != 0; ++c) {
        screen->controller().typeLetter(QLatin1Char(*c));
    }
    screen->controller().submit();
}

void spell(PlayScreen* screen, const char* letters) {
    for (const char* c = letters; *c != 0; ++c) {
        screen->controller().typeLetter(QLatin1Char(*c));
    }
}

// A drag in progress: pressed on the first letter chosen and moved partway to a new one, so
// that the line follows the pointer.
void dragTowards(PlayScreen* screen, int fromSlot, int towardsSlot) {
    LetterWheel* wheel = screen->playArea()->wheel();
    const QPointF from = wheel->slotCentre(fromSlot);
    const QPointF to = wheel->slotCentre(towardsSlot);
    const QPointF towards = from + (to - from) * 0.6;
    QMouseEvent press(QEvent::MouseButtonPress, from, wheel->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wheel, &press);
    QMouseEvent move(QEvent::MouseMove, towards, wheel->mapToGlobal(towards), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wheel, &move);
}

const std::vector<std::string>& gridWords(PlayScreen* screen) {
    return screen->controller().target().puzzle->words();
}

// The first `count` grid words of the level found, never all of them.
void findFirst(PlayScreen* screen, std::size_t count) {
    const std::vector<std::string>& words = gridWords(screen);
    for (std::size_t i = 0; i < count && i + 1 < words.size(); ++i) {
        submit(screen, words[i].c_str());
    }
}

// A wheel slot holding `letter` that is not chosen yet; -1 when there is none.
int freeSlotOf(PlayScreen* screen, char letter) {
    const std::string wheel = screen->controller().wheel();
    const auto& chosen = screen->controller().selection();
    for (std::size_t slot = 0; slot < wheel.size(); ++slot) {
        if (wheel[slot] == letter &&
            std::find(chosen.begin(), chosen.end(), static_cast<int>(slot)) == chosen.end()) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}

void midGame(QWidget* page) {
    auto* screen = static_cast<PlayScreen*>(page);
    findFirst(screen, 3);
    // The last grid word half spelled, the pointer on its way to the next letter.
    const std::string& next = gridWords(screen).back();
    spell(screen, next.substr(0, 2).c_str());
    QApplication::processEvents();
    const auto& chosen = screen->controller().selection();
    const int towards = next.size() > 2 ? freeSlotOf(screen, next[2]) : -1;
    if (!chosen.empty() && towards >= 0) {
        dragTowards(screen, chosen.back(), towards);
    }
}

void feedback(QWidget* page) {
    auto* screen = static_cast<PlayScreen*>(page);
    findFirst(screen, 2);
}

void smartHint(QWidget* page) {
    auto* screen = static_cast<PlayScreen*>(page);
    ensureCoins(400);
    findFirst(screen, gridWords(screen).size() > 2 ? gridWords(screen).size() - 2 : 0);
    screen->controller().useHint(HintType::smartHint);
}

void bonusSheet(QWidget* page) {
    auto* screen = static_cast<PlayScreen*>(page);
    // Six bonus words and a grid word of the level, whatever it holds.
    const Puzzle& puzzle = *screen->controller().target().puzzle;
    for (std::size_t i = 0; i < 6 && i < puzzle.bonus().size(); ++i) {
        submit(screen, puzzle.bonus()[i].c_str());
    }
    submit(screen, puzzle.words().back().c_str());
    screen->openBonusWords();
}

// A level completed through a saved session that already holds every word: the overlay shows
// at once. A new level each time, so that every picture shows a first completion.
QWidget* completed() {
    static std::int64_t level = 40;
    PlayerNotifier& player = playerProvider();
    const PlayTarget target = player.campaignTarget(++level);
    PuzzleSession done(target.puzzle);
    for (const std::string& w : target.puzzle->words()) {
        done.submit(w);
    }
    player.saveSession(target.sessionKey(), done.toJson().dump());
    if (!player.state().tutorialSeen) {
        player.markTutorialSeen();
    }
    return new PlayScreen(target);
}

// A completed level with a few of its bonus words found, and its word review open over the
// completion card.
QWidget* completedWithBonus() {
    static std::int64_t level = kMidLevel + 60;
    PlayerNotifier& player = playerProvider();
    const PlayTarget target = player.campaignTarget(++level);
    PuzzleSession done(target.puzzle);
    for (std::size_t i = 0; i < 3 && i < target.puzzle->bonus().size(); ++i) {
        done.submit(target.puzzle->bonus()[i]);
    }
    for (const std::string& w : target.puzzle->words()) {
        done.submit(w);
    }
    player.saveSession(target.sessionKey(), done.toJson().dump());
    if (!player.state().tutorialSeen) {
        player.markTutorialSeen();
    }
    return new PlayScreen(target);
}

void wordReview(QWidget* page) {
    auto* screen = static_cast<PlayScreen*>(page);
    QElapsedTimer waited;
    waited.start();
    while (screen->completion() == nullptr && waited.elapsed() < 5000) {
        QApplication::processEvents();
    }
    screen->openReview();
    QApplication::processEvents();
}

QWidget* replayed() {
    PlayerNotifier& player = playerProvider();
    if (!player.state().levels->contains(2)) {
        player.completePuzzle(player.campaignTarget(2), 0, 0, 30000);
    }
    return playScreen(player.campaignTarget(2));
}

void finishReplay(QWidget* page) {
    auto* screen = static_cast<PlayScreen*>(page);
    for (const std::string& word : gridWords(screen)) {
        submit(screen, word.c_str());
    }
}

// Three grid words of the level found and a bonus word, one that is a form of another word
// where there is one ("pared"), whatever the level holds.
std::string findSome(PlayScreen* screen) {
    const Puzzle& puzzle = *screen->controller().target().puzzle;
    for (std::size_t i = 0; i < 3 && i < puzzle.words().size(); ++i) {
        submit(screen, puzzle.words()[i].c_str());
    }
    if (puzzle.bonus().empty()) {
        return {};
    }
    const auto form = std::find_if(puzzle.bonus().begin(), puzzle.bonus().end(),
                                   [](const std::string& w) { return w.ends_with("ed"); });
    const std::string bonus = form != puzzle.bonus().end() ? *form : puzzle.bonus().back();
    submit(screen, bonus.c_str());
    return bonus;
}

// The card of a found word (the first grid word, or with `bonus` the bonus word found), once
// the meanings are loaded: the first card waits for the file. `textScale` is the text size
// chosen in the settings, which multiplies the desktop's scale of the rendering, as in the game.
std::function<void(QWidget*)> wordCard(bool bonus, qreal textScale) {
    return [bonus, textScale](QWidget* page) {
        auto* screen = static_cast<PlayScreen*>(page);
        ThemeContext::instance().setAccessibility(
            qMin(ThemeContext::instance().textScale() * textScale, 2.0), true);
        const std::string found = findSome(screen);
        screen->defineWords({bonus ? found : screen->controller().target().puzzle->words()[0]});
        QElapsedTimer waited;
        waited.start();
        while (!servicesProvider()->definitions->loaded() && waited.elapsed() < 10000) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        QApplication::processEvents();
    };
}

void foundWords(QWidget* page) {
    auto* screen = static_cast<PlayScreen*>(page);
    findSome(screen);
    screen->openFoundWords();
}

}  // namespace

void addPlayShots(std::vector<Shot>& shots) {
    shots.push_back({QStringLiteral("play-level1"), [] { return campaign(1); }, {}});
    shots.push_back({QStringLiteral("play-midgame"), [] { return campaign(kMidLevel); }, midGame});
    shots.push_back({QStringLiteral("play-how-to-play"), [] { return campaign(1); },
                     [](QWidget* page) { showHowToPlay(page); }});
    shots.push_back(
        {QStringLiteral("play-feedback"), [] { return campaign(kMidLevel); }, feedback});
    shots.push_back(
        {QStringLiteral("play-smart-hint"), [] { return campaign(kMidLevel); }, smartHint});
    shots.push_back(
        {QStringLiteral("play-bonus-sheet"), [] { return campaign(kMidLevel); }, bonusSheet});
    shots.push_back(
        {QStringLiteral("play-found-words"), [] { return campaign(kMidLevel); }, foundWords});
    shots.push_back({QStringLiteral("play-word-card"), [] { return campaign(kMidLevel); },
                     wordCard(false, 1.0)});
    // The largest text size the settings offer.
    shots.push_back({QStringLiteral("play-word-card-large"), [] { return campaign(kMidLevel); },
                     wordCard(true, 1.3)});
    shots.push_back({QStringLiteral("play-complete"), completed, {}});
    shots.push_back({QStringLiteral("play-complete-replay"), replayed, finishReplay});
    shots.push_back({QStringLiteral("play-word-review"), completedWithBonus, wordReview});
    shots.push_back({QStringLiteral("play-daily"),
                     [] { return playScreen(playerProvider().dailyTarget()); },
                     {}});
    shots.push_back({QStringLiteral("play-expert"), [] { return campaign(kExpertLevel); },
                     [](QWidget* page) {
                         auto* screen = static_cast<PlayScreen*>(page);
                         findFirst(screen, 2);
                         spell(screen, gridWords(screen).back().substr(0, 3).c_str());
                     }});
}
