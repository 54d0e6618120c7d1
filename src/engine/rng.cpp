/*
 * Implements the seeded xorshift generator: the constructor scrambles the 64-bit seed into a
 * nonzero 32-bit state, and each draw advances that state by one step.
 */
#include "engine/rng.h"

namespace lettora {

std::uint32_t SeededRng::step(std::uint32_t s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

SeededRng::SeededRng(std::int64_t seed) {
    std::uint32_t s = static_cast<std::uint32_t>(static_cast<std::uint64_t>(seed));
    s = s * 0x9E3779B1U + 0x9E3779B9U;
    // A zero state would stay zero under every step.
    if (s == 0) {
        s = 0x6D2B79F5U;
    }
    for (int i = 0; i < 8; ++i) {
        s = step(s);
    }
    state_ = s;
}

std::uint32_t SeededRng::nextU32() {
    state_ = step(state_);
    return state_;
}

std::uint32_t SeededRng::nextInt(std::int64_t n) {
    if (n <= 1) {
        return 0;
    }
    return static_cast<std::uint32_t>(nextU32() % static_cast<std::uint64_t>(n));
}

}  // namespace lettora
