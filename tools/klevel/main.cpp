// klevel: checks and solves K level files for level authors.
#include "figures.h"
#include "levelsource.h"
#include "solver.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace klevel;

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

const std::array<const char*, 10> ColorNames = {"navy",   "red",  "green", "yellow", "fuchsia",
                                                "maroon", "blue", "aqua",  "olive",  "teal"};

std::string Moves(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " move" : " moves");
}

// The reader only hands over boards the solver accepts, except ones too large for it.
bool TrySolve(const std::string& fileName, const TLevelDescription& level,
              const TSolveOptions& options, TSolveResult& result) {
    try {
        result = Solve(level, options);
        return true;
    } catch (const std::invalid_argument& error) {
        std::cout << fileName << ": error: " << error.what() << '\n';
        return false;
    }
}

int Usage() {
    std::cerr << "usage: klevel [--max-states=COUNT] check FILE...\n"
                 "       klevel [--max-states=COUNT] solve FILE\n"
                 "       klevel stats FILE...\n";
    return ExitUsage;
}

void PrintError(const std::string& fileName, const TLevelError& error) {
    std::cout << fileName;
    if (error.Line() > 0)
        std::cout << ':' << error.Line() << ':' << error.Column();
    std::cout << ": error: " << error.what() << '\n';
}

// Reads the level, or says where and why it cannot be read.
bool ReadOrReport(const std::string& fileName, TLevelDescription& level) {
    try {
        level = ReadLevel(fileName);
        return true;
    } catch (const TLevelError& error) {
        PrintError(fileName, error);
        return false;
    }
}

void PrintCounts(const TLevelDescription& level, char kind, const char* label) {
    std::array<int, 10> counts{};
    for (const TLevelPiece& piece : level.Pieces)
        if (piece.Kind == kind)
            ++counts[piece.ColorIndex];
    std::cout << "  " << label << ':';
    bool any = false;
    for (std::size_t color = 0; color < counts.size(); ++color) {
        if (counts[color] == 0)
            continue;
        std::cout << ' ' << ColorNames[color] << ' ' << counts[color];
        any = true;
    }
    std::cout << (any ? "\n" : " none\n");
}

int Check(const std::string& fileName, const TSolveOptions& options) {
    TLevelDescription level;
    if (!ReadOrReport(fileName, level))
        return ExitFailed;
    std::cout << fileName << ": " << level.MaxX + 1 << " x " << level.MaxY + 1 << " cells\n";
    PrintCounts(level, 'B', "balls");
    PrintCounts(level, 'D', "doors");
    TSolveResult result;
    if (!TrySolve(fileName, level, options, result))
        return ExitFailed;
    switch (result.Status) {
    case TSolveStatus::Solved:
        std::cout << "  winnable in " << Moves(result.Moves.size()) << " (" << result.StatesVisited
                  << " states searched)\n";
        return ExitOk;
    case TSolveStatus::NoSolution:
        std::cout << "  " << result.Message << '\n';
        return ExitFailed;
    case TSolveStatus::StateBudgetExceeded:
        std::cout << "  unknown whether it can be won: " << result.Message << '\n';
        return ExitFailed;
    }
    return ExitFailed;
}

int SolveFile(const std::string& fileName, const TSolveOptions& options) {
    TLevelDescription level;
    if (!ReadOrReport(fileName, level))
        return ExitFailed;
    TSolveResult result;
    if (!TrySolve(fileName, level, options, result))
        return ExitFailed;
    if (result.Status != TSolveStatus::Solved) {
        std::cout << fileName << ": " << result.Message << '\n';
        return ExitFailed;
    }
    int number = 0;
    for (const TMove& move : result.Moves)
        std::cout << ++number << ". ball at (" << move.StartX << ',' << move.StartY << ") "
                  << DirectionName(move.Direction) << '\n';
    return ExitOk;
}

std::string Percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", 100 * share);
    return text;
}

// Whether every way to win stops some ball against another; costs one more search, less than
// the figures.
std::string StopperNeed(const TLevelDescription& level) {
    switch (SolveWithoutStoppers(level).Status) {
    case TSolveStatus::Solved:
        return "won without a stopper";
    case TSolveStatus::NoSolution:
        return "needs a stopper";
    case TSolveStatus::StateBudgetExceeded:
        break;
    }
    return "need of a stopper unknown";
}

// One line per level: the figures LEVELS.md explains.
int Stats(const std::string& fileName) {
    TLevelDescription level;
    if (!ReadOrReport(fileName, level))
        return ExitFailed;
    TLevelFigures figures;
    try {
        figures = Measure(level);
    } catch (const std::invalid_argument& error) {
        std::cout << fileName << ": error: " << error.what() << '\n';
        return ExitFailed;
    }
    if (figures.Status != TSolveStatus::Solved) {
        std::cout << fileName << ": " << figures.Message << '\n';
        return ExitFailed;
    }
    std::cout << fileName << ": " << Moves(figures.MinMoves) << ", " << figures.Positions
              << " positions, dead ends " << Percent(figures.DeadEndShare()) << ", "
              << figures.ShortestSolutions
              << (figures.ShortestSolutions == 1 ? " shortest solution" : " shortest solutions")
              << ", random pusher wins " << Percent(figures.RandomWinShare()) << " ("
              << figures.RandomWins << " of " << figures.RandomWalks << "), " << StopperNeed(level)
              << '\n';
    return ExitOk;
}

} // namespace

int main(int argc, char** argv) {
    TSolveOptions options;
    int arg = 1;
    constexpr std::string_view BoundOption = "--max-states=";
    if (arg < argc && std::string_view(argv[arg]).starts_with(BoundOption)) {
        char* end = nullptr;
        const char* value = argv[arg] + BoundOption.size();
        options.MaxStates = std::strtoull(value, &end, 10);
        if (end == value || *end != '\0' || options.MaxStates == 0)
            return Usage();
        ++arg;
    }
    if (arg >= argc)
        return Usage();
    const std::string_view command = argv[arg++];
    if (command == "check" && arg < argc) {
        int status = ExitOk;
        for (; arg < argc; ++arg)
            if (Check(argv[arg], options) != ExitOk)
                status = ExitFailed;
        return status;
    }
    if (command == "stats" && arg < argc) {
        int status = ExitOk;
        for (; arg < argc; ++arg)
            if (Stats(argv[arg]) != ExitOk)
                status = ExitFailed;
        return status;
    }
    if (command == "solve" && arg + 1 == argc)
        return SolveFile(argv[arg], options);
    return Usage();
}
