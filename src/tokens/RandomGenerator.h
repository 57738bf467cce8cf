#pragma once
// The interpreter's single pseudo-random generator: a 24-bit linear
// congruential generator that starts from the same state in every run and is
// never reseeded, so that a game's chances repeat from run to run.

#include <cstdint>

namespace quorvan {

class RandomGenerator {
public:
    static constexpr std::uint32_t START_STATE = 327680;
    static constexpr std::uint32_t MODULUS = 16777216;  // 2^24

    // Advances the state; the draw is state() / MODULUS, in [0, 1).
    std::uint32_t nextState() noexcept {
        state_ = static_cast<std::uint32_t>(
            (std::uint64_t{state_} * 16598013u + 12820163u) % MODULUS);
        return state_;
    }

    double draw() noexcept { return static_cast<double>(nextState()) / MODULUS; }

    // One draw r; true when r * 100 <= percent. Compared in integers, which is
    // exact: r * 100 <= a  <=>  x * 100 <= a * 2^24.
    bool chance(std::uint8_t percent) noexcept {
        return std::uint64_t{nextState()} * 100u <= std::uint64_t{percent} * MODULUS;
    }

    std::uint32_t state() const noexcept { return state_; }
    // Puts back a state that state() gave (an undo); kept below the modulus.
    void restore(std::uint32_t state) noexcept { state_ = state % MODULUS; }

private:
    std::uint32_t state_ = START_STATE;
};

}  // namespace quorvan
