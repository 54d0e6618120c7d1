#pragma once

#include <optional>
#include <vector>

namespace lettora {

// The rules of choosing letters on the wheel, in slots: no pixels, no clock. The widget maps
// pointer positions to slots (none: between letters) and feeds them in; the selection is the
// list of chosen slots, in order.
class WheelGesture {
public:
    // What touching a slot did to the selection.
    enum class Change { none, added, removedLast };
    // What the end of a gesture asks for.
    enum class Finish { none, submit, removeLast };

    // Touching a slot, by pointer or by key: a letter not yet chosen joins the selection; the
    // letter before the last takes the last one back (the line is followed backwards); anything
    // else changes nothing.
    static Change touch(std::vector<int>& selection, int slot, int wheelSize);

    // A pointer goes down. On the last chosen letter nothing happens yet: the release decides
    // between a tap (take it back) and the start of a drag onwards.
    Change press(std::vector<int>& selection, std::optional<int> slot, int wheelSize);
    // The pointer moves while down.
    Change move(std::vector<int>& selection, std::optional<int> slot, int wheelSize);
    // The pointer comes up (or the gesture is cancelled): a drag that added two letters or more
    // submits them; a tap on the last letter that added nothing takes it back.
    Finish release();

    bool active() const { return active_; }

private:
    Change step(std::vector<int>& selection, int slot, int wheelSize);

    bool active_ = false;
    int added_ = 0;
    std::optional<int> pressedLast_;
};

}  // namespace lettora
