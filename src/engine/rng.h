#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace lettora {

// Deterministic 32-bit xorshift generator (shifts 13, 17, 5). Every step is exact unsigned
// arithmetic, so a seed gives the same numbers on every machine.
class SeededRng {
public:
    explicit SeededRng(std::int64_t seed);

    std::uint32_t nextU32();
    // 0..n-1; 0 without drawing when n <= 1.
    std::uint32_t nextInt(std::int64_t n);

    // Reorders in place, drawing size - 1 numbers.
    template <typename T>
    void shuffle(std::vector<T>& list) {
        for (std::size_t i = list.size(); i-- > 1;) {
            const std::size_t j = nextU32() % static_cast<std::uint32_t>(i + 1);
            std::swap(list[i], list[j]);
        }
    }

    std::uint32_t state() const { return state_; }

private:
    static std::uint32_t step(std::uint32_t s);
    std::uint32_t state_;
};

}  // namespace lettora
