// Every level figure checked on its own terms, on small random boards, against a brute force
// written apart from the explorer: its own cell-by-cell slide, positions in std::map, every
// shortest solution listed push by push, and each figure taken from its definition in
// LEVELS.md as plainly as it reads. A wrong figure fails here even when figures.txt has been
// regenerated with it.
#include "figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace klevel;

// Stands for "no number of pushes gets there", and is also the value the minimums below start
// from. It is the largest int, so adding one to it overflows: test for it before any arithmetic.
constexpr int Never = std::numeric_limits<int>::max();

// One push as the brute force sees it: which ball (by its name, the index it started with),
// from where to where (-1: absorbed), the cells of its path, and what stopped it.
struct TBrutePush {
    int Ball;
    int Direction;
    // From is a cell on the board, since an absorbed ball cannot be pushed.
    int From, To;
    // Runs from the starting cell up to and including the cell that stopped the ball, be it a
    // ball, a wall or a door. A ball halted by the board's edge has no such last cell. Dependent
    // relies on the stopper being in here.
    std::vector<int> Path;
    bool StoppedByBall;
    int Door; // the door that absorbed it, or -1
};

// The cell of each ball by name; -1 once absorbed.
using TPosition = std::vector<int>;
// A position as the board shows it: which colour stands where.
using TBoardKey = std::vector<std::pair<int, int>>;

class TBruteForce {
public:
    explicit TBruteForce(const TLevelDescription& level)
        : FWidth(level.MaxX + 1), FHeight(level.MaxY + 1),
          FKind(static_cast<std::size_t>(FWidth) * FHeight, ' '), FColor(FKind.size(), 0) {
        for (const TLevelPiece& piece : level.Pieces) {
            const int cell = piece.Y * FWidth + piece.X;
            if (piece.Kind == 'B') {
                Start.push_back(cell);
                BallColor.push_back(piece.ColorIndex);
            } else {
                FKind[cell] = piece.Kind;
                FColor[cell] = piece.ColorIndex;
            }
        }
        Explore();
    }

    std::vector<int> Start;
    std::vector<int> BallColor;
    // The value is the first naming found for that board. Its balls may be named differently from
    // those in a solution that passes through the same board, so use it where names do not matter.
    std::map<TBoardKey, TPosition> Positions; // every reachable one, by what the board shows
    std::map<TBoardKey, int> ToWin;           // pushes to the win; Never for a dead end
    std::set<int> CellsUsed;                  // rested on or crossed
    std::set<int> DoorsEntered;

    // Leaves out absorbed balls and sorts the rest, so the won board has the empty key. Two balls
    // of colour 0 on cells 7 and 4 give (0,4), (0,7), just as they do on 4 and 7.
    TBoardKey Key(const TPosition& position) const {
        TBoardKey key;
        for (std::size_t ball = 0; ball < position.size(); ++ball)
            if (position[ball] >= 0)
                key.emplace_back(BallColor[ball], position[ball]);
        std::sort(key.begin(), key.end());
        return key;
    }
    static bool Won(const TPosition& position) {
        return std::all_of(position.begin(), position.end(), [](int cell) { return cell < 0; });
    }

    // Slides the ball cell by cell until something stops it.
    std::optional<TBrutePush> Push(const TPosition& position, int ball, int direction) const {
        static constexpr int stepX[] = {-1, 1, 0, 0};
        static constexpr int stepY[] = {0, 0, -1, 1};
        if (position[ball] < 0)
            return std::nullopt;
        TBrutePush push{ball,  direction, position[ball], position[ball], {position[ball]},
                        false, -1};
        int x = position[ball] % FWidth;
        int y = position[ball] / FWidth;
        for (;;) {
            const int nx = x + stepX[direction];
            const int ny = y + stepY[direction];
            if (nx < 0 || ny < 0 || nx >= FWidth || ny >= FHeight)
                break;
            const int next = ny * FWidth + nx;
            const bool ballThere =
                std::find(position.begin(), position.end(), next) != position.end();
            if (ballThere || FKind[next] != ' ') {
                push.Path.push_back(next);
                push.StoppedByBall = ballThere;
                if (!ballThere && FKind[next] == 'D' && FColor[next] == BallColor[ball]) {
                    push.To = -1;
                    push.Door = next;
                }
                break;
            }
            push.Path.push_back(next);
            x = nx;
            y = ny;
            push.To = next;
        }
        if (push.To == push.From)
            return std::nullopt;
        return push;
    }

    // Pushes that lead to the same board are listed separately. The random pusher and the decision
    // points count pushes, not boards, so they depend on this.
    std::vector<std::pair<TBrutePush, TPosition>> Pushes(const TPosition& position) const {
        std::vector<std::pair<TBrutePush, TPosition>> pushes;
        for (int ball = 0; ball < static_cast<int>(position.size()); ++ball)
            for (int direction = 0; direction < 4; ++direction)
                if (const auto push = Push(position, ball, direction)) {
                    TPosition after = position;
                    after[ball] = push->To;
                    pushes.emplace_back(*push, after);
                }
        return pushes;
    }

    int ToWinFrom(const TPosition& position) const { return ToWin.at(Key(position)); }
    bool Floor(int cell) const { return FKind[cell] == ' '; }
    bool Door(int cell) const { return FKind[cell] == 'D'; }
    int Cells() const { return FWidth * FHeight; }

    // The pushes one ball needs into a door of its colour, the others frozen.
    int DistanceAlone(TPosition position, int ball) const {
        std::map<int, int> seen{{position[ball], 0}};
        std::vector<int> layer{position[ball]};
        for (int pushes = 1; !layer.empty(); ++pushes) {
            std::vector<int> next;
            for (const int cell : layer) {
                position[ball] = cell;
                for (int direction = 0; direction < 4; ++direction) {
                    const auto push = Push(position, ball, direction);
                    if (!push)
                        continue;
                    if (push->To < 0)
                        return pushes;
                    // A cell joins the next layer just the first time it is met, so the layers run
                    // dry and the loop ends even when the ball can go in circles.
                    if (seen.emplace(push->To, pushes).second)
                        next.push_back(push->To);
                }
            }
            layer.swap(next);
        }
        return Never;
    }

private:
    void Explore() {
        std::vector<TPosition> queue{Start};
        Positions[Key(Start)] = Start;
        // Entered by hand, as a ball that can never move would leave its own cell out of all the
        // paths.
        for (const int cell : Start)
            CellsUsed.insert(cell);
        // The queue grows while its entries are expanded. That is harmless because Pushes returns
        // a vector of its own, not a view into the queue.
        for (std::size_t head = 0; head < queue.size(); ++head)
            for (const auto& [push, after] : Pushes(queue[head])) {
                // The path may end on a wall or a door, which must not count as used floor.
                for (const int cell : push.Path)
                    if (Floor(cell))
                        CellsUsed.insert(cell);
                if (push.Door >= 0)
                    DoorsEntered.insert(push.Door);
                if (Positions.emplace(Key(after), after).second)
                    queue.push_back(after);
            }
        // Pushes to the win, relaxed until nothing changes.
        for (const auto& [key, position] : Positions)
            ToWin[key] = Won(position) ? 0 : Never;
        // Values can only fall, and not below 0, so the rounds come to an end. A board that still
        // holds Never has no way to the win. The order of the map does not matter, it just changes
        // the number of rounds.
        for (bool changed = true; changed;) {
            changed = false;
            for (const auto& [key, position] : Positions)
                for (const auto& [push, after] : Pushes(position)) {
                    const int via = ToWin[Key(after)];
                    // The test for Never comes first, or via + 1 would overflow.
                    if (via != Never && via + 1 < ToWin[key]) {
                        ToWin[key] = via + 1;
                        changed = true;
                    }
                }
        }
    }

    int FWidth, FHeight;
    std::vector<char> FKind; // ' ', 'W' or 'D' per cell
    std::vector<int> FColor;
};

// One shortest solution: the positions before each push, and the pushes.
struct TSolution {
    // Before[i] is where Pushes[i] is made, so both have the same length and the won position is
    // not stored.
    std::vector<TPosition> Before;
    std::vector<TBrutePush> Pushes;
};

// Walks depth first along pushes that bring the win exactly one push nearer. The distance falls at
// each step, so the recursion ends without marking positions, and a board reached in several ways
// is walked again for each of them. Balls keep their starting names throughout a solution, because
// the walk carries real positions and does not take them from the map.
std::vector<TSolution> ShortestSolutions(const TBruteForce& brute) {
    std::vector<TSolution> solutions;
    TSolution path;
    std::function<void(const TPosition&)> walk = [&](const TPosition& at) {
        if (TBruteForce::Won(at)) {
            solutions.push_back(path);
            return;
        }
        const int toWin = brute.ToWinFrom(at);
        for (const auto& [push, after] : brute.Pushes(at)) {
            if (brute.ToWinFrom(after) != toWin - 1)
                continue;
            path.Before.push_back(at);
            path.Pushes.push_back(push);
            walk(after);
            path.Before.pop_back();
            path.Pushes.pop_back();
        }
    };
    if (brute.ToWinFrom(brute.Start) != Never)
        walk(brute.Start);
    return solutions;
}

// The test for a negative cell means that an absorbed ball, whose To is -1, is not taken to rest
// anywhere.
bool Contains(const std::vector<int>& cells, int cell) {
    return cell >= 0 && std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// The definition of dependent pushes, for two pushes anywhere in a solution.
bool Dependent(const TBrutePush& a, const TBrutePush& b) {
    // Symmetric in the two pushes. What counts is whether an end of one push lies on the other's
    // path: paths that merely cross do not make pushes dependent. If one ball stops on cell 5 and
    // another later slides over 8, 7, 6 against it, the second path ends with 5, so they are
    // dependent.
    return a.Ball == b.Ball || Contains(b.Path, a.From) || Contains(b.Path, a.To) ||
           Contains(a.Path, b.From) || Contains(a.Path, b.To);
}

// The figures, each as its definition reads, from the list of shortest solutions.
struct TBruteFigures {
    int MinMoves = 0;
    std::size_t Positions = 0, DeadEnds = 0;
    std::uint64_t ShortestSolutions = 0;
    bool NeedsStopper = false;
    double RandomWinChance = 0;
    int DecisionPoints = Never, StopperEvents = Never, CounterIntuitivePushes = Never;
    int LongestWalk = Never, CausalDepth = Never;
    std::uint64_t Plans = 0;
    int HiddenDeadEnd = 0, IndependentGroups = 0, UnreachableFloor = 0, UnreachableDoors = 0;
    int RepeatedPushes = Never, Traps = 0;
};

// There must be a choice, and either at most a third of the pushes are optimal or at least half
// are fatal. With 6 pushes, 2 optimal ones suffice (3 * 2 <= 6). With 5 pushes and 2 optimal ones,
// it takes 3 fatal ones (2 * 3 >= 5). Integer products avoid rounding at the limits.
bool DecisionPoint(const TBruteForce& brute, const TPosition& at) {
    const auto pushes = brute.Pushes(at);
    const int toWin = brute.ToWinFrom(at);
    int optimal = 0, fatal = 0;
    for (const auto& [push, after] : pushes) {
        optimal += brute.ToWinFrom(after) == toWin - 1;
        fatal += brute.ToWinFrom(after) == Never;
    }
    const int n = static_cast<int>(pushes.size());
    return n >= 2 && (3 * optimal <= n || 2 * fatal >= n);
}

// chain[j] is the longest chain that ends with push j, and all earlier entries are final by then.
// If of three pushes only the first and the third are dependent, the entries are 1, 1, 2 and the
// result is 2. Needs at least one push.
int LongestChain(const std::vector<TBrutePush>& pushes) {
    std::vector<int> chain(pushes.size(), 1);
    for (std::size_t j = 0; j < pushes.size(); ++j)
        for (std::size_t i = 0; i < j; ++i)
            if (Dependent(pushes[i], pushes[j]))
                chain[j] = std::max(chain[j], chain[i] + 1);
    return *std::max_element(chain.begin(), chain.end());
}

// The most balls still absorbed from a dead end before no push can ever absorb one: raised
// until nothing changes.
int MostAbsorbed(const TBruteForce& brute, const TPosition& from) {
    std::map<TBoardKey, TPosition> reach{{brute.Key(from), from}};
    std::vector<TPosition> queue{from};
    for (std::size_t head = 0; head < queue.size(); ++head)
        for (const auto& [push, after] : brute.Pushes(queue[head]))
            if (reach.emplace(brute.Key(after), after).second)
                queue.push_back(after);
    // Missing entries read as 0, which is right for a board where nothing more is absorbed. Balls
    // can go in circles but never come back from a door, so the values are bounded by the number
    // of balls and the loop ends.
    std::map<TBoardKey, int> most;
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [key, position] : reach)
            for (const auto& [push, after] : brute.Pushes(position)) {
                const int via = most[brute.Key(after)] + (push.To < 0);
                if (via > most[key]) {
                    most[key] = via;
                    changed = true;
                }
            }
    }
    return most[brute.Key(from)];
}

TBruteFigures Brute(const TLevelDescription& level, int walkLengthFactor) {
    const TBruteForce brute(level);
    TBruteFigures f;
    f.Positions = brute.Positions.size();
    for (const auto& [key, toWin] : brute.ToWin)
        f.DeadEnds += toWin == Never;
    const std::vector<TSolution> solutions = ShortestSolutions(brute);
    if (solutions.empty())
        return f;
    f.MinMoves = static_cast<int>(solutions[0].Pushes.size());
    f.ShortestSolutions = solutions.size();

    // Without the pushes that end against a ball, is the win still reachable?
    {
        std::set<TBoardKey> seen{brute.Key(brute.Start)};
        std::vector<TPosition> queue{brute.Start};
        bool won = false;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            won = won || TBruteForce::Won(queue[head]);
            for (const auto& [push, after] : brute.Pushes(queue[head]))
                if (!push.StoppedByBall && seen.insert(brute.Key(after)).second)
                    queue.push_back(after);
        }
        f.NeedsStopper = !won;
    }

    // The random pusher, forwards: where its chance mass stands after each push.
    {
        std::map<TBoardKey, int> number;
        std::vector<TPosition> positions;
        for (const auto& [key, position] : brute.Positions) {
            number[key] = static_cast<int>(positions.size());
            positions.push_back(position);
        }
        std::vector<std::vector<int>> next(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i)
            for (const auto& [push, after] : brute.Pushes(positions[i]))
                next[i].push_back(number.at(brute.Key(after)));
        std::vector<double> mass(positions.size(), 0.0);
        mass[number.at(brute.Key(brute.Start))] = 1.0;
        double won = 0;
        for (int push = 0; push < walkLengthFactor * f.MinMoves; ++push) {
            std::vector<double> after(positions.size(), 0.0);
            for (std::size_t i = 0; i < positions.size(); ++i)
                for (const int to : next[i])
                    after[to] += mass[i] / static_cast<double>(next[i].size());
            for (std::size_t i = 0; i < positions.size(); ++i)
                if (TBruteForce::Won(positions[i])) {
                    won += after[i];
                    after[i] = 0;
                }
            mass.swap(after);
        }
        f.RandomWinChance = won;
    }

    // Plans: solutions joined when swapping two neighbouring independent pushes turns one into
    // the other; a solution is named by its pushes' cells and directions.
    {
        auto name = [](const std::vector<TBrutePush>& pushes) {
            std::vector<std::pair<int, int>> named;
            for (const TBrutePush& push : pushes)
                named.emplace_back(push.From, push.Direction);
            return named;
        };
        std::map<std::vector<std::pair<int, int>>, int> index;
        for (const TSolution& solution : solutions)
            index.emplace(name(solution.Pushes), static_cast<int>(index.size()));
        std::vector<int> parent(index.size());
        std::iota(parent.begin(), parent.end(), 0);
        std::function<int(int)> root = [&](int i) {
            return parent[i] == i ? i : parent[i] = root(parent[i]);
        };
        for (const TSolution& solution : solutions) {
            const int me = index.at(name(solution.Pushes));
            for (std::size_t i = 0; i + 1 < solution.Pushes.size(); ++i) {
                if (Dependent(solution.Pushes[i], solution.Pushes[i + 1]))
                    continue;
                std::vector<TBrutePush> swapped = solution.Pushes;
                std::swap(swapped[i], swapped[i + 1]);
                parent[root(me)] = root(index.at(name(swapped)));
            }
        }
        for (int i = 0; i < static_cast<int>(parent.size()); ++i)
            f.Plans += root(i) == i;
    }

    std::set<TBoardKey> onSolutions;
    std::vector<int> group(brute.Start.size());
    std::iota(group.begin(), group.end(), 0);
    std::function<int(int)> root = [&](int b) {
        return group[b] == b ? b : group[b] = root(group[b]);
    };
    for (const TSolution& solution : solutions) {
        int decisions = 0, stoppers = 0, counter = 0, walk = 0, longestWalk = 0, repeated = 0;
        std::set<std::pair<int, int>> routes; // start cell and direction of the pushes so far
        for (std::size_t i = 0; i < solution.Pushes.size(); ++i) {
            const TPosition& at = solution.Before[i];
            const TBrutePush& push = solution.Pushes[i];
            onSolutions.insert(brute.Key(at));
            repeated += !routes.emplace(push.From, push.Direction).second;
            decisions += DecisionPoint(brute, at);
            walk = push.StoppedByBall ? 0 : walk + 1;
            longestWalk = std::max(longestWalk, walk);
            stoppers += push.StoppedByBall;
            if (push.To >= 0) {
                TPosition after = at;
                after[push.Ball] = push.To;
                const int before = brute.DistanceAlone(at, push.Ball);
                counter += before != Never && brute.DistanceAlone(after, push.Ball) > before;
            }
            for (std::size_t j = i + 1; j < solution.Pushes.size(); ++j)
                if (solution.Pushes[j].Ball != push.Ball && Dependent(push, solution.Pushes[j]))
                    group[root(push.Ball)] = root(solution.Pushes[j].Ball);
        }
        f.DecisionPoints = std::min(f.DecisionPoints, decisions);
        f.LongestWalk = std::min(f.LongestWalk, longestWalk);
        f.StopperEvents = std::min(f.StopperEvents, stoppers);
        f.CounterIntuitivePushes = std::min(f.CounterIntuitivePushes, counter);
        f.CausalDepth = std::min(f.CausalDepth, LongestChain(solution.Pushes));
        f.RepeatedPushes = std::min(f.RepeatedPushes, repeated);
    }
    for (int b = 0; b < static_cast<int>(group.size()); ++b)
        f.IndependentGroups += root(b) == b;
    for (const TBoardKey& key : onSolutions)
        for (const auto& [push, after] : brute.Pushes(brute.Positions.at(key)))
            if (brute.ToWinFrom(after) == Never) {
                f.HiddenDeadEnd = std::max(f.HiddenDeadEnd, MostAbsorbed(brute, after));
                ++f.Traps;
            }
    for (int cell = 0; cell < brute.Cells(); ++cell) {
        f.UnreachableFloor += brute.Floor(cell) && !brute.CellsUsed.contains(cell);
        f.UnreachableDoors += brute.Door(cell) && !brute.DoorsEntered.contains(cell);
    }
    return f;
}

// Boards of up to 7 x 6 cells, framed or not, with up to three balls in two colours: small
// enough to list every shortest solution. Most random boards are easy, so the boards kept are
// first those with something to get wrong (a dead end, a stopper, a push away from the door,
// several groups), then a few plain ones.
std::vector<TLevelDescription> RandomBoards() {
    // The seed is fixed and the draws use plain modulo, because the standard defines this engine's
    // output but not that of its distributions. Adding, removing or reordering a draw changes the
    // boards that follow.
    std::mt19937_64 random(0x4649'4755'5245'5331ull);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<TLevelDescription> telling, plain;
    for (int attempt = 0; attempt < 20000 && telling.size() < 150; ++attempt) {
        TLevelDescription level;
        // Widths run from 3 to 7 and heights from 2 to 6. A frame needs both above 3, so that at
        // least 2 x 2 cells are left inside.
        const int width = 3 + below(5);
        const int height = 2 + below(5);
        const bool framed = below(3) != 0 && width > 3 && height > 3;
        level.MaxX = width - 1;
        level.MaxY = height - 1;
        std::vector<char> used(static_cast<std::size_t>(width) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((framed && (x == 0 || y == 0 || x == width - 1 || y == height - 1)) ||
                    below(100) < 15) {
                    used[y * width + x] = 1;
                    // A door in the frame, now and then, as the levels have them.
                    const bool door = framed && below(12) == 0;
                    level.Pieces.push_back({door ? 'D' : 'W', x, y, door ? below(2) : 0});
                }
        auto place = [&](char kind, int color) {
            // Gives up after 20 occupied cells, so a crowded board may go without the piece.
            for (int tries = 0; tries < 20; ++tries) {
                const int x = below(width), y = below(height);
                if (!used[y * width + x]) {
                    used[y * width + x] = 1;
                    level.Pieces.push_back({kind, x, y, color});
                    return;
                }
            }
        };
        const int balls = 1 + below(3);
        for (int i = 0; i < balls; ++i)
            place('B', below(2));
        place('D', 0);
        place('D', 1);
        if (below(3) == 0)
            place('D', below(2));
        // The explorer's figures merely choose the boards, and the expected values come from
        // Brute. The limits on positions and solutions keep the brute force affordable.
        const TLevelFigures f = Measure(level);
        if (f.Status != TSolveStatus::Solved || f.Positions > 4000 || f.ShortestSolutions > 2000)
            continue;
        if (f.DeadEnds > 0 || f.StopperEvents > 0 || f.CounterIntuitivePushes > 0 ||
            f.IndependentGroups > 1)
            telling.push_back(level);
        else if (plain.size() < 30)
            plain.push_back(level);
    }
    telling.insert(telling.end(), plain.begin(), plain.end());
    return telling;
}

struct TFigureCase {
    const char* Name;
    std::function<double(const TLevelFigures&)> Explored;
    std::function<double(const TBruteFigures&)> Listed;
};

// GoogleTest finds this by argument-dependent lookup and prints the figure's name as the
// parameter.
void PrintTo(const TFigureCase& figure, std::ostream* out) {
    *out << figure.Name;
}

class FigureTest : public testing::TestWithParam<TFigureCase> {
protected:
    static void SetUpTestSuite() {
        FBoards = RandomBoards();
        for (const TLevelDescription& level : FBoards)
            FListed.push_back(Brute(level, TFigureOptions{}.WalkLengthFactor));
    }
    static std::vector<TLevelDescription> FBoards;
    static std::vector<TBruteFigures> FListed;
};

std::vector<TLevelDescription> FigureTest::FBoards;
std::vector<TBruteFigures> FigureTest::FListed;

// Draws each cell as its kind and its colour digit: a ball of colour 1 at (2, 0) puts "B1" in
// columns 4 and 5 of the first row.
std::string Describe(const TLevelDescription& level) {
    std::vector<std::string> rows(level.MaxY + 1, std::string(2 * (level.MaxX + 1), ' '));
    for (const TLevelPiece& piece : level.Pieces) {
        rows[piece.Y][2 * piece.X] = piece.Kind;
        rows[piece.Y][2 * piece.X + 1] = static_cast<char>('0' + piece.ColorIndex);
    }
    std::string text;
    for (const std::string& row : rows)
        text += '|' + row + "|\n";
    return text;
}

// The explored figure equals the brute force's on every board, and the boards show it at
// more than one value, so that a figure stuck at one value is not passed for want of cases.
TEST_P(FigureTest, MatchesTheBruteForce) {
    ASSERT_GE(FBoards.size(), 100u);
    std::set<double> values;
    for (std::size_t i = 0; i < FBoards.size(); ++i) {
        const TLevelFigures explored = Measure(FBoards[i]);
        const double expected = GetParam().Listed(FListed[i]);
        EXPECT_NEAR(GetParam().Explored(explored), expected, 1e-12) << Describe(FBoards[i]);
        values.insert(expected);
    }
    EXPECT_GE(values.size(), 2u) << "every board has the same " << GetParam().Name;
}

#define K_FIGURE(name)                                                                             \
    TFigureCase {                                                                                  \
#name, [](const TLevelFigures& f) { return static_cast<double>(f.name); }, \
            [](const TBruteFigures& f) { return static_cast<double>(f.name); }                       \
    }

INSTANTIATE_TEST_SUITE_P(
    Figures, FigureTest,
    testing::Values(K_FIGURE(MinMoves), K_FIGURE(Positions), K_FIGURE(DeadEnds),
                    K_FIGURE(ShortestSolutions), K_FIGURE(NeedsStopper), K_FIGURE(RandomWinChance),
                    K_FIGURE(DecisionPoints), K_FIGURE(LongestWalk), K_FIGURE(StopperEvents),
                    K_FIGURE(CounterIntuitivePushes), K_FIGURE(CausalDepth), K_FIGURE(Plans),
                    K_FIGURE(HiddenDeadEnd), K_FIGURE(IndependentGroups),
                    K_FIGURE(UnreachableFloor), K_FIGURE(UnreachableDoors),
                    K_FIGURE(RepeatedPushes), K_FIGURE(Traps)),
    [](const testing::TestParamInfo<TFigureCase>& info) { return info.param.Name; });

} // namespace
