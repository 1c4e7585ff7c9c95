// One push by the rules the solver searches with: for replaying a solution, and for comparing
// them with the game's board.
#pragma once

#include "solver.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace klevel {

namespace detail {
class TSlideBoard;
}

struct TBallAt {
    int X, Y, ColorIndex;
    auto operator<=>(const TBallAt&) const = default;
};

class TPushRules {
public:
    explicit TPushRules(const TLevelDescription& level);
    ~TPushRules();

    // Pushes balls[ball]: moves it, or removes it from `balls` when a door absorbs it. Returns
    // false, leaving `balls` alone, when the push does not change the board. When asked,
    // `stoppedByBall` tells whether another ball is what stopped it.
    bool Push(std::vector<TBallAt>& balls, std::size_t ball, TPushDirection direction,
              bool* stoppedByBall = nullptr) const;

private:
    std::unique_ptr<detail::TSlideBoard> FBoard;
};

} // namespace klevel
