#include "game/speech.h"

#include <gtest/gtest.h>

#include "../support/fake_speech.h"

namespace lettora::test {
namespace {

using Said = std::vector<std::string>;

class SpeechTest : public ::testing::Test {
protected:
    std::shared_ptr<SpeechLog> log = std::make_shared<SpeechLog>();
    Speech speech{std::make_unique<FakeSpeechBackend>(log)};
};

TEST_F(SpeechTest, TheEngineStartsOnTheFirstWordNotBefore) {
    EXPECT_TRUE(speech.available());
    speech.apply(Settings{}.withReadAloud(true));
    EXPECT_EQ(log->starts, 0);

    speech.speakWord("CAT");
    speech.speakText("noun. feline mammal");
    EXPECT_EQ(log->starts, 1);
    // Words go out in lower case, so that no engine spells a capitalised word letter by letter.
    EXPECT_EQ(log->said, (Said{"cat", "noun. feline mammal"}));
}

TEST_F(SpeechTest, WhileTheEngineStartsOnlyTheLatestRequestWaits) {
    log->readyAtStart = false;
    speech.speakWord("cat");
    speech.speakWord("act");
    speech.speakWord("tack");
    EXPECT_TRUE(log->said.empty());
    log->ready();
    EXPECT_EQ(log->said, Said{"tack"});
    EXPECT_EQ(log->starts, 1);
}

TEST_F(SpeechTest, PlacedWordsAreSaidOnlyWithReadAloudAtTheChosenRate) {
    speech.wordPlaced("cat");
    EXPECT_EQ(log->starts, 0);  // not even started for a word it does not say

    speech.apply(Settings{}.withReadAloud(true).withSpeechRate(0.5));
    speech.wordPlaced("act");
    speech.apply(Settings{}.withReadAloud(true).withSpeechRate(-0.5));
    speech.wordPlaced("tac");
    speech.apply(Settings{});
    speech.wordPlaced("cta");
    EXPECT_EQ(log->said, (Said{"act", "tac"}));
    EXPECT_EQ(log->rates, (std::vector<double>{0.5, -0.5}));
}

// However speech fails, it says so once, then stays quiet and offers nothing.
TEST(SpeechFailureTest, AFailedOrMissingEngineTurnsSpeechOffForGood) {
    const struct {
        const char* name;
        bool hasEngine;
        bool readyAtStart;
        bool failAfterFirstWord;
        int starts;
        Said said;
        int availabilityReports;
    } cases[] = {
        {"no engine installed", false, true, false, 0, {}, 0},
        {"engine fails to start", true, false, true, 1, {}, 1},
        {"engine breaks while speaking", true, true, true, 1, {"cat"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<SpeechLog>();
        log->hasEngine = c.hasEngine;
        log->readyAtStart = c.readyAtStart;
        Speech speech(std::make_unique<FakeSpeechBackend>(log));
        int reports = 0;
        QObject::connect(&speech, &Speech::availableChanged, [&reports](bool available) {
            EXPECT_FALSE(available);
            ++reports;
        });
        speech.speakWord("cat");
        if (c.failAfterFirstWord) {
            log->fail();
            log->fail();  // an engine may report more than one error
        }
        speech.speakWord("act");
        speech.apply(Settings{}.withReadAloud(true));
        speech.wordPlaced("tac");
        EXPECT_FALSE(speech.available());
        EXPECT_EQ(log->starts, c.starts);
        EXPECT_EQ(log->said, c.said);
        EXPECT_EQ(reports, c.availabilityReports);
        if (c.hasEngine) {
            // A late "ready" from an engine that failed to start does not bring it back.
            log->ready();
            speech.speakWord("cat");
            EXPECT_FALSE(speech.available());
            EXPECT_EQ(log->said, c.said);
        }
    }
    Speech none(nullptr);
    EXPECT_FALSE(none.available());
    none.speakWord("cat");  // nothing to do, nothing to break
}

TEST_F(SpeechTest, SpeakingFollowsTheEngineAndEndsWithAFailure) {
    std::vector<bool> changes;
    QObject::connect(&speech, &Speech::speakingChanged,
                     [&changes](bool speaking) { changes.push_back(speaking); });
    speech.speakWord("cat");
    log->events.speaking(true);
    log->events.speaking(true);
    EXPECT_TRUE(speech.speaking());
    log->fail();
    EXPECT_FALSE(speech.speaking());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(SpeechTest, EngineEventsAfterTheSpeechIsGoneAreIgnored) {
    auto gone = std::make_unique<Speech>(std::make_unique<FakeSpeechBackend>(log));
    log->readyAtStart = false;
    gone->speakWord("cat");
    const SpeechEvents events = log->events;
    gone.reset();
    events.ready();
    events.speaking(true);
    events.failed();
    EXPECT_TRUE(log->said.empty());
}

TEST(SpokenMeaningTest, SaysTheFirstMeaningShownOrThatThereIsNone) {
    Definition cat;
    cat.word = "cat";
    cat.senses = {{PartOfSpeech::noun, "feline mammal usually having thick soft fur", "pet cat"},
                  {PartOfSpeech::verb, "beat with a cat-o'-nine-tails", ""}};
    Definition ran;
    ran.word = "ran";
    ran.forms = {
        {"past tense", "run", {{PartOfSpeech::verb, "move fast by using one's feet", ""}}}};
    Definition hidden;
    hidden.word = "ran";
    hidden.forms = {{"past tense", "", {}}};
    const struct {
        const char* name;
        std::optional<Definition> definition;
        std::string said;
    } cases[] = {
        {"no entry", std::nullopt, kNoDefinitionText},
        {"own senses: the first, without its example", cat,
         "noun. feline mammal usually having thick soft fur"},
        {"a form: its base's first sense", ran, "verb. move fast by using one's feet"},
        {"a form of a word still to find", hidden, formLine("ran", hidden.forms.front())},
        {"an entry with nothing in it", Definition{"xyz", {}, {}}, kNoDefinitionText},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spokenMeaning(c.definition), c.said) << c.name;
    }
}

}  // namespace
}  // namespace lettora::test
