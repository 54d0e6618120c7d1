#include "game/wheel_gesture.h"

#include <algorithm>

namespace lettora {

WheelGesture::Change WheelGesture::touch(std::vector<int>& selection, int slot, int wheelSize) {
    if (slot < 0 || slot >= wheelSize) {
        return Change::none;
    }
    if (selection.size() >= 2 && slot == selection[selection.size() - 2]) {
        selection.pop_back();
        return Change::removedLast;
    }
    if (std::find(selection.begin(), selection.end(), slot) == selection.end()) {
        selection.push_back(slot);
        return Change::added;
    }
    return Change::none;
}

WheelGesture::Change WheelGesture::step(std::vector<int>& selection, int slot, int wheelSize) {
    const Change change = touch(selection, slot, wheelSize);
    if (change == Change::added) {
        ++added_;
    }
    return change;
}

WheelGesture::Change WheelGesture::press(std::vector<int>& selection, std::optional<int> slot,
                                         int wheelSize) {
    active_ = true;
    added_ = 0;
    pressedLast_.reset();
    if (!slot) {
        return Change::none;
    }
    if (!selection.empty() && *slot == selection.back()) {
        pressedLast_ = slot;
        return Change::none;
    }
    return step(selection, *slot, wheelSize);
}

WheelGesture::Change WheelGesture::move(std::vector<int>& selection, std::optional<int> slot,
                                        int wheelSize) {
    if (!active_ || !slot || slot == pressedLast_) {
        return Change::none;
    }
    pressedLast_.reset();
    return step(selection, *slot, wheelSize);
}

WheelGesture::Finish WheelGesture::release() {
    if (!active_) {
        return Finish::none;
    }
    active_ = false;
    const bool tappedLast = added_ == 0 && pressedLast_.has_value();
    const bool spelled = added_ >= 2;
    added_ = 0;
    pressedLast_.reset();
    if (spelled) {
        return Finish::submit;
    }
    return tappedLast ? Finish::removeLast : Finish::none;
}

}  // namespace lettora
