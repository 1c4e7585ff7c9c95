#include "levelrecipe.h"
#include "levelpolicy.h"

#include <algorithm>
#include <cmath>

namespace klevel::generator {

namespace {

// The band's cap on the random pusher, in walks of the sample that may win.
int RandomWinCapFor(int level) {
    return static_cast<int>(BandOf(level)->RandomWinCapPercent * SampledWalks / 100 + 0.5);
}

// The fewest of `moves` pushes that make at least `share` of them.
int PushesFor(double share, int moves) {
    return static_cast<int>(std::ceil(share * moves - 1e-9));
}

} // namespace

TRecipe RecipeFor(int level, TRandom& random) {
    const TLevelBand& band = *BandOf(level);
    const TCastStep& cast = CastOf(level);
    const double progress = (level - 2) / (LevelCount - 2.0);
    TRecipe recipe{};
    recipe.Width = 7 + static_cast<int>(9 * progress + 0.5) + random.Below(4);
    recipe.Height = 6 + static_cast<int>(5 * progress + 0.5) + random.Below(3);
    recipe.Colors = cast.Colours + (cast.ColourAtRandom ? random.Below(2) : 0);
    // At most four balls: long solutions come from the maze and from balls standing in for
    // walls, while every extra ball multiplies the states to prove.
    recipe.Balls = std::min(4, recipe.Colors + (cast.BallAtRandom ? random.Below(2) : 0));
    recipe.ExtraDoors = cast.DoorAtRandom ? random.Below(2) : 0;
    recipe.WallDensity = 0.14 + 0.10 * random.Unit();
    if (!band.Felt) {
        // Bands that overlap by at most a move, so the first levels never get shorter.
        recipe.MinMoves = 2 + (level - 2) / 2;
        recipe.MaxMoves = 2 + (level - 1) / 2;
    } else {
        // From 6 moves at level 11 to 30 at level 90 and beyond.
        recipe.MinMoves = 6 + static_cast<int>((level - 11) * 24 / 79.0 + 0.5);
        recipe.MaxMoves = recipe.MinMoves + 2 + (level - 10) / 30;
    }
    recipe.RandomWinCap = RandomWinCapFor(level);
    recipe.NeedsStopper = level >= FirstLevelNeedingStopper;
    recipe.MaxStates = band.Recipe.MostStates;
    recipe.Iterations = 2000;
    return recipe;
}

TFeltRecipe FeltRecipeFor(int level, int ballsGivenUp, TRandom& random) {
    const TLevelBand& band = *BandOf(level);
    const bool dense = band.Recipe.Dense;
    TFeltRecipe felt{RecipeFor(level, random), band.Recipe.MostPositions};
    TRecipe& recipe = felt.Base;
    const double progress = (level - 11) / (LevelCount - 11.0);
    // Smaller boards than the first levels' recipe would grow to: the cast grows instead, and a
    // large board with five balls is travel and states, not ideas.
    recipe.Width = 8 + static_cast<int>(5 * progress + 0.5) + random.Below(3);
    recipe.Height = 7 + static_cast<int>(3 * progress + 0.5) + random.Below(2);
    // The cast's balls, a breather one fewer. Where that many make too many states, a ball is
    // given up with each budget spent, in the dense recipe with every fourth.
    int balls = CastOf(level).FeltBalls;
    balls -= Breather(level);
    balls = std::max(3, balls - (dense ? ballsGivenUp / 4 : ballsGivenUp));
    if (dense) {
        // The board stops growing, one size smaller for five balls: more balls give more to
        // think about per push, where a larger board gives longer slides between the same
        // ideas (and more states than the figures can measure quickly).
        const int smaller = balls >= 5;
        recipe.Width = 9 - smaller + (recipe.Width - 8 - static_cast<int>(5 * progress + 0.5));
        recipe.Height = 8 - smaller + (recipe.Height - 7 - static_cast<int>(3 * progress + 0.5));
    }
    recipe.Colors = std::max(2, std::min(recipe.Colors, balls));
    // In the dense recipe at most one colour has two balls: three balls of a colour make the
    // player do one routine three times, which is length, not another idea.
    if (dense)
        recipe.Colors = std::max(recipe.Colors, balls - 1);
    recipe.Balls = balls;
    recipe.ExtraDoors = CastOf(level).DoorAtRandom ? random.Below(2) : 0;
    if (dense) {
        // Length rises gently to the end, 22 pushes at 61 to 29 at 99: the hard end is
        // more ideas, not more travel.
        const int least = 22 + (level - 61) * 7 / (LevelCount - 61);
        // A breather a little further below, so that it stays below its neighbours, which
        // often end at the low end of their band.
        recipe.MinMoves = Breather(level) ? std::max(band.LeastMoves, least - 4) : least;
        recipe.MaxMoves = Breather(level) ? least - 2 : least + 3;
    } else if (Breather(level)) {
        recipe.MinMoves = std::max(band.LeastMoves, recipe.MinMoves - 3);
        recipe.MaxMoves = std::max(recipe.MinMoves, recipe.MaxMoves - 3);
    }
    return felt;
}

std::size_t BudgetFor(int level) {
    return BandOf(level)->Recipe.Budget;
}

void GiveWay(TRecipe& recipe, int least, const TBudget& budget) {
    if (budget.Left())
        return;
    const int floor = std::max(least, recipe.MinMoves - MostMovesGivenWay);
    const int give = static_cast<int>((budget.Spent - budget.Limit) / (budget.Limit / 8));
    recipe.MinMoves = std::max(std::min(floor, recipe.MinMoves), recipe.MinMoves - give);
}

TAim AimFor(int level, int moves) {
    const TDecisionAim& aim = BandOf(level)->Recipe.Aim;
    int middle = aim.From + (level - BandOf(level)->FirstLevel) * aim.Rise / aim.Over;
    if (Breather(level))
        middle -= aim.BreatherDrop;
    // The dense recipe asks six decisions in ten pushes, as in the levels players liked best:
    // fewer pushes between ideas.
    const double density =
        BandOf(level)->Recipe.Dense ? 0.6 : FeltTargetsOf(level)->LeastDecisionDensity;
    const int least = std::max({LeastDecisionPoints, PushesFor(density, moves), middle - 1});
    return {least, std::max(least, std::min(aim.Most, middle + 1))};
}

double Shortfall(const TLevelFigures& f, int level, int openCells, bool aimed) {
    const TFeltTargets& targets = *FeltTargetsOf(level);
    const int moves = f.MinMoves;
    TAim aim = AimFor(level, moves);
    if (!aimed)
        aim = {std::max(LeastDecisionPoints, PushesFor(targets.LeastDecisionDensity, moves)),
               MostDecisionPoints};
    double shortfall =
        std::max(0, aim.Least - f.DecisionPoints) + std::max(0, f.DecisionPoints - aim.Most);
    const int stoppers =
        std::max(targets.LeastStopperEvents, PushesFor(targets.LeastStopperShare, moves));
    shortfall += std::max(0, stoppers - f.StopperEvents);
    shortfall += std::max(0, PushesFor(1 - targets.MostBookkeepingShare, moves) - f.CausalDepth);
    shortfall += std::max(0, f.HiddenDeadEnd - targets.MostHiddenDeadEnd);
    // Walks steer the dense recipe only; the levels before it meet their bound as they are.
    if (BandOf(level)->Recipe.Dense)
        shortfall += std::max(0, f.LongestWalk - targets.MostLongestWalk);
    shortfall += std::max(0, f.IndependentGroups - 1);
    shortfall += openCells;
    const double cap = BandOf(level)->RandomWinCapPercent / 100;
    if (f.RandomWinChance > cap)
        shortfall += 1 + std::min(4.0, f.RandomWinChance / cap - 1);
    if (level >= FirstLevelNeedingStopper && !f.NeedsStopper)
        shortfall += 1;
    return shortfall;
}

} // namespace klevel::generator
