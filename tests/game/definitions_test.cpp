// The definitions library: loaded once, when first asked for, answers always later.
#include "game/definitions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTimer>

#include "game_fixture.h"

namespace lettora::test {
namespace {

using ::testing::ElementsAre;

DefinitionsPtr smallDefinitions() {
    return std::make_shared<const Definitions>(Definitions::parse(
        "lettora-definitions 1\nsenses 2\nn\ta tea leaf seller\nv\tconsume food\n"
        "words 3\nate\t\tpast tense\teat\t1\neat\t1\ntea\t0\n"));
}

// A loader the test finishes by hand.
struct ManualLoader {
    int starts = 0;
    QPointer<QObject> context;
    Callback<DefinitionsPtr> done;

    DefinitionLibrary::Loader loader() {
        return [this](QObject* c, Callback<DefinitionsPtr> d) {
            ++starts;
            context = c;
            done = std::move(d);
        };
    }
    void finish(Outcome<DefinitionsPtr> outcome) {
        ASSERT_TRUE(context) << "the load's context is gone";
        QTimer::singleShot(0, context.data(), [d = done, outcome] { d(outcome); });
    }
};

TEST(DefinitionLibraryTest, LoadsOnceAtTheFirstRequestAndAnswersEveryoneLater) {
    ManualLoader manual;
    DefinitionLibrary library(manual.loader());
    EXPECT_EQ(manual.starts, 0);  // nothing before the first request
    EXPECT_EQ(library.status(), DefinitionLibrary::Status::notLoaded);

    std::vector<std::string> answers;
    const auto record = [&](const char* who) {
        return [&answers, who](const Outcome<DefinitionsPtr>& o) {
            answers.push_back(std::string(who) + (o.ok() ? " ok" : " " + o.error()));
        };
    };
    library.request(nullptr, record("first"));
    library.request(nullptr, record("second"));
    EXPECT_EQ(manual.starts, 1);
    EXPECT_EQ(library.status(), DefinitionLibrary::Status::loading);
    manual.finish(Outcome<DefinitionsPtr>::success(smallDefinitions()));
    ASSERT_TRUE(waitFor([&] { return answers.size() == 2; }));
    EXPECT_THAT(answers, ElementsAre("first ok", "second ok"));
    EXPECT_EQ(library.status(), DefinitionLibrary::Status::loaded);
    ASSERT_TRUE(library.loaded());

    // Once loaded: no new load, and the answer still comes later, not inside the call.
    library.request(nullptr, record("third"));
    EXPECT_EQ(answers.size(), 2u);
    ASSERT_TRUE(waitFor([&] { return answers.size() == 3; }));
    EXPECT_EQ(manual.starts, 1);
}

TEST(DefinitionLibraryTest, AFailedLoadIsTriedAgainAtTheNextRequest) {
    ManualLoader manual;
    DefinitionLibrary library(manual.loader());
    std::optional<Outcome<DefinitionsPtr>> answer;
    library.request(nullptr, [&](const Outcome<DefinitionsPtr>& o) { answer.emplace(o); });
    manual.finish(Outcome<DefinitionsPtr>::failure("Could not read asset dict/definitions.txt"));
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->error(), "Could not read asset dict/definitions.txt");
    EXPECT_EQ(library.status(), DefinitionLibrary::Status::notLoaded);

    answer.reset();
    library.request(nullptr, [&](const Outcome<DefinitionsPtr>& o) { answer.emplace(o); });
    EXPECT_EQ(manual.starts, 2);
    manual.finish(Outcome<DefinitionsPtr>::success(smallDefinitions()));
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->ok());
}

TEST(DefinitionLibraryTest, NoAnswerReachesAGoneAskerOrOutlivesTheLibrary) {
    ManualLoader manual;
    auto library = std::make_unique<DefinitionLibrary>(manual.loader());
    bool goneAnswered = false;
    bool stayingAnswered = false;
    {
        QObject asker;
        library->request(&asker, [&](const Outcome<DefinitionsPtr>&) { goneAnswered = true; });
    }
    QObject staying;
    library->request(&staying, [&](const Outcome<DefinitionsPtr>&) { stayingAnswered = true; });
    manual.finish(Outcome<DefinitionsPtr>::success(smallDefinitions()));
    ASSERT_TRUE(waitFor([&] { return stayingAnswered; }));
    EXPECT_FALSE(goneAnswered);

    // A library dropped while it loads (the game quitting) takes the load's context along.
    stayingAnswered = false;
    auto second = std::make_unique<DefinitionLibrary>(manual.loader());
    second->request(nullptr, [&](const Outcome<DefinitionsPtr>&) { stayingAnswered = true; });
    second.reset();
    drainEvents(50);
    EXPECT_FALSE(manual.context);
    EXPECT_FALSE(stayingAnswered);
}

TEST(DefinitionLibraryTest, LoadsTheShippedFile) {
    const auto library =
        DefinitionLibrary::fromAssets(std::make_shared<FileAssetReader>(LETTORA_ASSET_DIR));
    std::optional<Outcome<DefinitionsPtr>> answer;
    library->request(nullptr, [&](const Outcome<DefinitionsPtr>& o) { answer.emplace(o); });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 30000));
    ASSERT_TRUE(answer->ok()) << answer->error();
    EXPECT_EQ(answer->value()->lookup("ran")->forms.at(0).base, "run");
}

TEST(DefinitionsInPuzzleTest, KeepWordsStillToFindSecret) {
    const PuzzlePtr puzzle =
        Puzzle::decodeShared(rowsPuzzle(1, Band::beginner, {"eat", "tea"}, {"ate", "eta"}));
    PuzzleSession session(puzzle);
    EXPECT_THAT(wordsStillToFind(*puzzle, session), ElementsAre("ate", "eat", "eta", "tea"));
    session.submit("ate");
    session.submit("tea");
    const std::vector<std::string> hidden = wordsStillToFind(*puzzle, session);
    EXPECT_THAT(hidden, ElementsAre("eat", "eta"));

    // "ate" is the past tense of a grid word still to find: the card does not name it.
    const auto ate = defineInPuzzle(*smallDefinitions(), "ate", hidden);
    ASSERT_TRUE(ate);
    EXPECT_EQ(ate->forms.at(0).base, "");
    // "tea" mentions "tea" itself, which is found: nothing to hide.
    EXPECT_EQ(defineInPuzzle(*smallDefinitions(), "tea", hidden)->senses.at(0).gloss,
              "a tea leaf seller");
    EXPECT_FALSE(defineInPuzzle(*smallDefinitions(), "eta", hidden));
}

}  // namespace
}  // namespace lettora::test
