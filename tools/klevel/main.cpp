// klevel: checks and solves K level files for level authors.
#include "figures.h"
#include "levelsource.h"
#include "palette.h"
#include "solver.h"

#include <array>
#include <cstdint>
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
                 "       klevel stats [--table] FILE...\n";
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
        std::cout << ' ' << PaletteNames[color] << ' ' << counts[color];
        any = true;
    }
    std::cout << (any ? "\n" : " none\n");
}

// What the text holds that the game reads otherwise than an author may think; false when any of
// it means the level is not what it looks like.
bool ReportText(const std::string& fileName) {
    bool fine = true;
    for (const TTextNote& note : ExamineText(fileName)) {
        std::cout << fileName << ':' << note.Line << ':' << note.Column
                  << (note.Error ? ": error: " : ": warning: ") << note.Message << '\n';
        fine = fine && !note.Error;
    }
    return fine;
}

int Check(const std::string& fileName, const TSolveOptions& options) {
    const bool textFine = ReportText(fileName);
    TLevelDescription level;
    if (!ReadOrReport(fileName, level) || !textFine)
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

// Small chances keep two figures, so that the caps of 1 and 3 % can be read off.
std::string Chance(double share) {
    if (share == 0 || share >= 0.001)
        return Percent(share);
    char text[32];
    std::snprintf(text, sizeof text, "%.2g %%", 100 * share);
    return text;
}

std::string Share(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", share);
    return text;
}

std::string Count(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// Two lines per level, the figures LEVELS.md explains; with `table`, the level's row of
// figures.txt instead.
int Stats(const std::string& fileName, bool table) {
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
    if (table) {
        const std::size_t slash = fileName.find_last_of('/');
        std::cout << FigureTableRow(fileName.substr(slash == std::string::npos ? 0 : slash + 1),
                                    figures)
                  << '\n';
        return ExitOk;
    }
    std::cout << fileName << ": " << Moves(figures.MinMoves) << ", " << figures.Positions
              << " positions, dead ends " << Percent(figures.DeadEndShare()) << ", "
              << Count(figures.ShortestSolutions, "shortest solution", "shortest solutions")
              << ", random pusher wins " << Chance(figures.RandomWinChance) << ", "
              << (figures.NeedsStopper ? "needs a stopper" : "won without a stopper") << '\n'
              << "  decision points " << figures.DecisionPoints << " ("
              << Share(figures.DecisionDensity()) << " a push), stopper events "
              << figures.StopperEvents << ", counter-intuitive pushes "
              << figures.CounterIntuitivePushes << ", causal depth " << figures.CausalDepth
              << " (bookkeeping " << Share(figures.BookkeepingShare()) << "), "
              << Count(figures.Plans, "plan", "plans") << ", hidden dead end "
              << Count(static_cast<std::uint64_t>(figures.HiddenDeadEnd), "ball", "balls") << ", "
              << Count(static_cast<std::uint64_t>(figures.IndependentGroups), "independent group",
                       "independent groups")
              << ", unreachable floor "
              << Count(static_cast<std::uint64_t>(figures.UnreachableFloor), "cell", "cells")
              << ", unreachable doors " << figures.UnreachableDoors << ", longest walk "
              << Count(static_cast<std::uint64_t>(figures.LongestWalk), "push", "pushes")
              << ", repeated pushes " << figures.RepeatedPushes << ", traps " << figures.Traps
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
        const bool table = std::string_view(argv[arg]) == "--table";
        if (table && ++arg == argc)
            return Usage();
        if (table)
            std::cout << FigureTableHeader << '\n';
        int status = ExitOk;
        for (; arg < argc; ++arg)
            if (Stats(argv[arg], table) != ExitOk)
                status = ExitFailed;
        return status;
    }
    if (command == "solve" && arg + 1 == argc)
        return SolveFile(argv[arg], options);
    return Usage();
}
