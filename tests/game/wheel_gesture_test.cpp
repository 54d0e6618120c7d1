#include "game/wheel_gesture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lettora {
namespace {

// A gesture written as text: "d3" presses slot 3, "m-" moves between letters, "u" releases.
struct GestureCase {
    const char* name;
    std::vector<int> before;
    std::vector<std::string> events;
    std::vector<int> after;
    WheelGesture::Finish finish;
};

class WheelGestureCaseTest : public testing::TestWithParam<GestureCase> {};

TEST_P(WheelGestureCaseTest, SelectionAndFinish) {
    const GestureCase& c = GetParam();
    constexpr int kWheelSize = 5;
    std::vector<int> selection = c.before;
    WheelGesture gesture;
    WheelGesture::Finish finish = WheelGesture::Finish::none;
    for (const std::string& e : c.events) {
        const std::optional<int> slot =
            e.size() > 1 && e[1] != '-' ? std::optional<int>(std::stoi(e.substr(1))) : std::nullopt;
        switch (e[0]) {
            case 'd':
                gesture.press(selection, slot, kWheelSize);
                break;
            case 'm':
                gesture.move(selection, slot, kWheelSize);
                break;
            case 'u':
                finish = gesture.release();
                if (finish == WheelGesture::Finish::removeLast) {
                    selection.pop_back();
                }
                break;
        }
    }
    EXPECT_EQ(selection, c.after);
    EXPECT_EQ(finish, c.finish);
    EXPECT_FALSE(gesture.active());
}

using F = WheelGesture::Finish;
INSTANTIATE_TEST_SUITE_P(
    Gestures, WheelGestureCaseTest,
    testing::Values(
        GestureCase{"dragAcrossTwoSubmits", {}, {"d0", "m-", "m1", "u"}, {0, 1}, F::submit},
        GestureCase{
            "dragAcrossFourSubmits", {}, {"d0", "m1", "m2", "m3", "u"}, {0, 1, 2, 3}, F::submit},
        GestureCase{"tapAddsOneAndStays", {}, {"d2", "u"}, {2}, F::none},
        GestureCase{"tapsAddUp", {2}, {"d4", "u"}, {2, 4}, F::none},
        GestureCase{"tapOnTheLastTakesItBack", {2, 4}, {"d4", "u"}, {2}, F::removeLast},
        GestureCase{"tapOnAnEarlierLetterDoesNothing", {2, 4, 1}, {"d2", "u"}, {2, 4, 1}, F::none},
        GestureCase{"pressOnTheOneBeforeLastTakesTheLastBack", {2, 4}, {"d2", "u"}, {2}, F::none},
        GestureCase{"dragOnFromTheLastAddsWithoutTakingBack",
                    {2},
                    {"d2", "m3", "m4", "u"},
                    {2, 3, 4},
                    F::submit},
        GestureCase{"dragOnFromTheLastByOneIsNoSubmit", {2}, {"d2", "m3", "u"}, {2, 3}, F::none},
        GestureCase{
            "wigglingOnTheLastIsStillATap", {2, 4}, {"d4", "m4", "m4", "u"}, {2}, F::removeLast},
        GestureCase{"movingBackAlongTheLineTakesBack",
                    {},
                    {"d0", "m1", "m2", "m1", "u"},
                    {0, 1},
                    F::submit},
        GestureCase{"backToTheStartLeavesOne", {}, {"d0", "m1", "m0", "u"}, {0}, F::submit},
        GestureCase{"lettersAlreadyChosenAreSkipped",
                    {},
                    {"d0", "m1", "m2", "m0", "u"},
                    {0, 1, 2},
                    F::submit},
        GestureCase{
            "pressBetweenLettersThenDragIn", {}, {"d-", "m3", "m1", "u"}, {3, 1}, F::submit},
        GestureCase{"outsideTheWheelIsIgnored", {}, {"d7", "m9", "u"}, {}, F::none},
        GestureCase{"releaseWithoutPressIsNothing", {1}, {"u"}, {1}, F::none},
        GestureCase{"moveWithoutPressIsNothing", {1}, {"m2", "m3"}, {1}, F::none}),
    [](const testing::TestParamInfo<GestureCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace lettora
