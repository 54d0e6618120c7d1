// Words read aloud: placed words with "Read words aloud", "Hear it" on the meaning card, the
// speech settings, and every speech control gone where the system cannot speak.
#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include "../support/fake_speech.h"
#include "../support/whole_save.h"
#include "game/definitions.h"
#include "game/speech.h"
#include "info_test_support.h"
#include "play_support.h"
#include "ui/common/hear_it.h"
#include "ui/common/overlays.h"
#include "ui/info/settings_controls.h"
#include "ui/play/word_card.h"
#include "ui/play/word_review.h"
#include "ui/screens.h"

namespace lettora::test {
namespace {

using Said = std::vector<std::string>;

class HearWordsTest : public PlayTest {
protected:
    void prepareLoad(LoadEnvironment& env) override {
        env.speechBackend = [log = log_] { return std::make_unique<FakeSpeechBackend>(log); };
    }

    const Settings& settings() { return player().state().settings; }

    // The card of `word` over the window, once its meaning is in.
    ui::WordCard* openCard(const std::string& word, std::vector<std::string> stillToFind = {}) {
        if (!window().isVisible()) {
            show(new QWidget);
        }
        ui::DialogOverlay* dialog = ui::showWordCard(&window(), word, std::move(stillToFind));
        auto* card = dialog->findChild<ui::WordCard*>();
        waitFor(
            [&] { return !card->lines().contains(QString::fromUtf8(ui::WordCard::kLookingUp)); });
        QTest::qWait(10);  // the dialog puts the keyboard on its first button
        return card;
    }

    // The speech rows of a settings screen, shown or not: the read-aloud switch and the rate.
    static std::vector<QWidget*> speechControls(QWidget* settingsPage) {
        std::vector<QWidget*> found;
        for (QWidget* w : settingsPage->findChildren<QWidget*>()) {
            if (w->accessibleName() == QStringLiteral("Read words aloud") ||
                w->accessibleName() == QStringLiteral("Speech rate")) {
                found.push_back(w);
            }
        }
        return found;
    }

    static void key(Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }

    static QString focusName() {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? nameOf(focus) : QString();
    }

    std::shared_ptr<SpeechLog> log_ = std::make_shared<SpeechLog>();
};

// Level 1: the wheel s, t, i with sit and its. Level 2: the wheel o, t, p; pot and top in the
// grid; opt is a bonus word.
TEST_F(HearWordsTest, PlacedWordsAreSaidOnlyWithReadAloud) {
    const struct {
        std::int64_t level;
        bool readAloud;
        std::vector<const char*> typed;
        Said said;
    } cases[] = {
        {1, false, {"sit", "its"}, {}},
        // Grid and bonus words once each; a word that is not one, a repeat and a word too
        // short are not placed.
        {2, true, {"opt", "pot", "tpo", "pot", "opt", "po"}, {"opt", "pot"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        player().updateSettings(settings().withReadAloud(c.readAloud));
        auto* screen = openLevel(c.level, QSize(1000, 700));
        for (const char* word : c.typed) {
            type(screen->playArea(), QString::fromLatin1(word));
            press(screen->playArea(), Qt::Key_Return);
        }
        if (c.readAloud) {
            // A word a hint filled was not placed by the player.
            ASSERT_TRUE(screen->controller().useHint(HintType::revealWord));
            QApplication::processEvents();
        }
        EXPECT_EQ(log_->said, c.said);
    }
}

TEST_F(HearWordsTest, HearItSaysTheWordThenItsFirstMeaningFromTheKeyboard) {
    ui::WordCard* card = openCard("pot", {"top"});
    ui::HearItButton* hearIt = card->hearItButton();
    ASSERT_TRUE(hearIt->isVisible());
    EXPECT_EQ(nameOf(hearIt), QStringLiteral("Hear it"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(hearIt)->role(), QAccessible::Button);
    // The card opens on Close; Tab goes on to Hear it.
    ASSERT_TRUE(card->closeButton()->hasFocus())
        << (QApplication::focusWidget() ? nameOf(QApplication::focusWidget()).toStdString()
                                        : std::string("no focus"))
        << " active " << (QApplication::activeWindow() != nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(hearIt->hasFocus());

    const std::string meaning = spokenMeaning(
        defineInPuzzle(*services().definitions->loaded(), "pot", std::vector<std::string>{"top"}));
    ASSERT_TRUE(meaning.rfind("noun. ", 0) == 0) << meaning;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(hearIt, Qt::Key_Space);
    }
    EXPECT_EQ(log_->said, (Said{"pot", meaning, "pot"}));
    EXPECT_EQ(log_->starts, 1);

    // A word without an entry says so; another card starts again with its word.
    log_->said.clear();
    ui::WordCard* none = openCard("zzzq");
    none->hearItButton()->click();
    none->hearItButton()->click();
    EXPECT_EQ(log_->said, (Said{"zzzq", kNoDefinitionText}));
}

TEST_F(HearWordsTest, SpeechSettingsAreStoredInTheSave) {
    QWidget* page = show(ui::createSettingsScreen(), QSize(1000, 1500));
    ASSERT_EQ(speechControls(page).size(), 2U);
    for (QWidget* control : speechControls(page)) {
        EXPECT_TRUE(control->isVisible());
    }
    findNamed<ui::SwitchRow>(page, QStringLiteral("Read words aloud"))->click();
    auto* rate = findNamed<ui::SegmentedControl>(page, QStringLiteral("Speech rate"));
    EXPECT_EQ(rate->selected(), 1);  // Normal
    QTest::mouseClick(findNamed<QAbstractButton>(rate, QStringLiteral("Fast")), Qt::LeftButton);
    const Settings wanted = Settings{}.withReadAloud(true).withSpeechRate(0.5);
    EXPECT_EQ(settings(), wanted);
    // A sample at the rate just chosen.
    EXPECT_EQ(log_->said, Said{"Fast"});
    EXPECT_EQ(log_->rates, std::vector<double>{0.5});

    const std::string path = (saveFolder() + QStringLiteral("/lettora.db")).toStdString();
    Settings stored;
    EXPECT_TRUE(waitFor([&] {
        const SaveSnapshot snapshot = readWholeSave(path);
        const auto text = snapshot.kv.find("settings");
        stored =
            text == snapshot.kv.end() ? Settings{} : Settings::fromJson(Json::parse(text->second));
        return stored == wanted;
    }));
    // Shown again as stored when changed elsewhere.
    player().updateSettings(Settings{}.withSpeechRate(-0.5));
    EXPECT_EQ(rate->selected(), 0);
    EXPECT_FALSE(findNamed<ui::SwitchRow>(page, QStringLiteral("Read words aloud"))->isOn());
}

// In the word review each word has its own button, after the word in the tab order: the word,
// then its meaning. Where nothing can speak, the review has no such button.
TEST_F(HearWordsTest, EachWordOfTheReviewCanBeHeard) {
    WordReview words;
    words.grid = {"pot", "top"};
    words.bonusMissed = {"opt"};
    show(new QWidget, QSize(420, 820));
    services().definitions->request(nullptr, [](const Outcome<DefinitionsPtr>& /*loaded*/) {});
    ASSERT_TRUE(waitFor([&] { return services().definitions->loaded() != nullptr; }));
    ui::DialogOverlay* review = ui::showWordReview(&window(), QStringLiteral("Words"), words, {});
    ASSERT_TRUE(waitFor([&] { return focusName() == QStringLiteral("Define pot"); }));
    QStringList order{focusName()};
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_Tab);
        order << focusName();
    }
    EXPECT_EQ(order, (QStringList{"Define pot", "Hear pot", "Define top", "Hear top"}));
    key(Qt::Key_Space);
    key(Qt::Key_Space);
    const std::string meaning =
        spokenMeaning(defineInPuzzle(*services().definitions->loaded(), "top", {}));
    EXPECT_EQ(log_->said, (Said{"top", meaning}));
    review->close();

    log_->fail();
    ui::showWordReview(&window(), QStringLiteral("Words"), words, {});
    ASSERT_TRUE(waitFor([&] { return focusName() == QStringLiteral("Define pot"); }));
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("Define top"));
}

// Without an engine, nothing about speech shows; an engine that fails takes its controls away
// wherever they are, and the game goes on.
class NoSpeechTest : public HearWordsTest {
protected:
    void SetUp() override {
        log_->hasEngine = false;
        HearWordsTest::SetUp();
    }
};

TEST_F(NoSpeechTest, NoEngineShowsNoSpeechControl) {
    player().updateSettings(settings().withReadAloud(true));
    QWidget* page = show(ui::createSettingsScreen(), QSize(1000, 1500));
    ASSERT_EQ(speechControls(page).size(), 2U);
    for (QWidget* control : speechControls(page)) {
        EXPECT_FALSE(control->isVisible());
    }
    ui::WordCard* card = openCard("pot");
    EXPECT_FALSE(card->hearItButton()->isVisible());
    card->hearItButton()->click();
    auto* screen = openLevel(2, QSize(1000, 700));
    type(screen->playArea(), QStringLiteral("pot"));
    press(screen->playArea(), Qt::Key_Return);
    EXPECT_EQ(log_->starts, 0);
    EXPECT_TRUE(log_->said.empty());
}

TEST_F(HearWordsTest, AnEngineThatFailsTakesEverySpeechControlAway) {
    log_->readyAtStart = false;
    QWidget* page = show(ui::createSettingsScreen(), QSize(1000, 1500));
    ui::WordCard* card = openCard("pot");
    ui::HearItButton* hearIt = card->hearItButton();
    ASSERT_TRUE(hearIt->isVisible());
    hearIt->click();
    EXPECT_EQ(log_->starts, 1);
    log_->fail();
    EXPECT_FALSE(hearIt->isVisible());
    ASSERT_EQ(speechControls(page).size(), 2U);
    for (QWidget* control : speechControls(page)) {
        EXPECT_FALSE(control->isVisible());
    }
    EXPECT_FALSE(openCard("top")->hearItButton()->isVisible());
    EXPECT_TRUE(log_->said.empty());
}

}  // namespace
}  // namespace lettora::test
