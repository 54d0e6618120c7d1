#include "game/sound.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_fixture.h"

namespace lettora::test {
namespace {

class SoundTest : public ::testing::Test {
protected:
    // The calls since the last look, answers included.
    std::vector<std::string> calls() {
        drainEvents(5);
        auto out = audio.calls;
        audio.calls.clear();
        return out;
    }
    static Settings musicOff() { return Settings{}.withMusicOn(false); }

    FakeAudio audio;
    AudioSound sound{audio.backend()};
};

TEST_F(SoundTest, EffectsRotateOverFourVoices) {
    sound.apply(musicOff());
    EXPECT_EQ(calls(), std::vector<std::string>{"shared"});
    for (Sfx sfx : {Sfx::select, Sfx::correct, Sfx::wrong, Sfx::bonus, Sfx::hint, Sfx::shuffle}) {
        sound.play(sfx);
    }
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "create #0", "#0 quiet", "#0 stop", "#0 play audio/select.wav 0.80",
                           "create #1", "#1 quiet", "#1 stop", "#1 play audio/correct.wav 0.80",
                           "create #2", "#2 quiet", "#2 stop", "#2 play audio/wrong.wav 0.80",
                           "create #3", "#3 quiet", "#3 stop", "#3 play audio/bonus.wav 0.80",
                           "#0 play audio/hint.wav 0.80", "#1 play audio/shuffle.wav 0.80"}));
}

TEST_F(SoundTest, EffectsFollowSettingsAndForeground) {
    const struct {
        Settings settings;
        bool active;
        bool plays;
    } cases[] = {
        {musicOff().withSoundOn(false), true, false},
        {musicOff().withSoundVolume(0.0), true, false},
        {musicOff(), false, false},
        {musicOff().withSoundVolume(0.3), true, true},
    };
    for (const auto& c : cases) {
        sound.apply(c.settings);
        sound.setActive(c.active);
        calls();
        sound.play(Sfx::complete);
        const auto made = calls();
        const bool played = std::any_of(made.begin(), made.end(), [](const std::string& s) {
            return s.find("complete.wav") != std::string::npos;
        });
        EXPECT_EQ(played, c.plays) << c.settings.toJson().dump() << " active " << c.active;
    }
}

TEST_F(SoundTest, MusicFollowsSettingsAndForeground) {
    calls();
    sound.apply(Settings{});
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"create #0", "#0 quiet", "#0 loop", "#0 volume 0.24",
                                        "#0 play audio/music.wav 0.24"}));

    sound.apply(Settings{}.withMusicVolume(0.5));
    EXPECT_EQ(calls(), std::vector<std::string>{"#0 volume 0.30"}) << "no restart";

    sound.apply(Settings{}.withMusicVolume(0.0));
    EXPECT_EQ(calls(), std::vector<std::string>{"#0 pause"});
    sound.apply(Settings{}.withMusicVolume(0.0));
    EXPECT_TRUE(calls().empty());

    sound.apply(Settings{});
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"#0 volume 0.24", "#0 play audio/music.wav 0.24"}));

    sound.setActive(false);
    EXPECT_EQ(calls(), std::vector<std::string>{"#0 pause"});
    sound.play(Sfx::select);
    EXPECT_TRUE(calls().empty()) << "effects are muted in the background";
    sound.setActive(true);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"#0 volume 0.24", "#0 play audio/music.wav 0.24"}));

    sound.apply(musicOff());
    EXPECT_EQ(calls(), std::vector<std::string>{"#0 pause"});
}

TEST_F(SoundTest, AudioErrorsAreSwallowedAndMusicIsTriedAgain) {
    audio.failCreate = true;
    sound.apply(Settings{});
    sound.play(Sfx::select);
    audio.failCreate = false;
    calls();

    audio.failVolume = true;
    sound.apply(Settings{});
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"create #0", "#0 quiet", "#0 loop", "#0 volume 0.24"}));
    audio.failVolume = false;

    audio.failPlay = true;
    sound.apply(Settings{});
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"#0 volume 0.24", "#0 play audio/music.wav 0.24"}));
    audio.failPlay = false;

    sound.apply(Settings{});
    EXPECT_EQ(calls(), (std::vector<std::string>{"#0 volume 0.24", "#0 play audio/music.wav 0.24"}))
        << "a failed start is tried again";
    sound.apply(Settings{});
    EXPECT_EQ(calls(), std::vector<std::string>{"#0 volume 0.24"}) << "and only until it worked";

    audio.throwOnPlay = true;
    EXPECT_NO_THROW(sound.play(Sfx::bonus));
    EXPECT_NO_THROW(sound.play(Sfx::bonus));
}

TEST_F(SoundTest, OverlappingChangesStartTheMusicOnceAndOnlyWhenWanted) {
    calls();
    audio.holdAnswers = true;
    sound.apply(Settings{});
    sound.apply(Settings{}.withMusicVolume(0.5));
    audio.release();
    audio.release();
    auto made = calls();
    EXPECT_EQ(std::count(made.begin(), made.end(), "#0 play audio/music.wav 0.30"), 1);

    // Switched off while the volume was still being set: the music must stay silent.
    sound.apply(musicOff());
    audio.release();
    calls();
    sound.apply(Settings{});
    sound.apply(musicOff());
    audio.release();
    audio.release();
    made = calls();
    EXPECT_EQ(std::count_if(
                  made.begin(), made.end(),
                  [](const std::string& s) { return s.find("music.wav") != std::string::npos; }),
              0);
}

}  // namespace
}  // namespace lettora::test
