#include "pushrules.h"
#include "slideboard.h"

namespace klevel {

TPushRules::TPushRules(const TLevelDescription& level)
    : FBoard(std::make_unique<detail::TSlideBoard>(level)) {}

// Needs the complete board class, which the header only declares.
TPushRules::~TPushRules() = default;

bool TPushRules::Push(std::vector<TBallAt>& balls, std::size_t ball, TPushDirection direction,
                      bool* stoppedByBall) const {
    std::vector<detail::TCell> cells;
    for (const TBallAt& at : balls)
        cells.push_back(FBoard->CellAt(at.X, at.Y));
    const detail::TCell from = cells.at(ball);
    const detail::TCell to = FBoard->Slide(cells.data(), static_cast<int>(cells.size()), from,
                                           balls[ball].ColorIndex, direction, stoppedByBall);
    if (to == from)
        return false;
    if (to == detail::Absorbed) {
        balls.erase(balls.begin() + static_cast<std::ptrdiff_t>(ball));
    } else {
        balls[ball].X = FBoard->XOf(to);
        balls[ball].Y = FBoard->YOf(to);
    }
    return true;
}

} // namespace klevel
