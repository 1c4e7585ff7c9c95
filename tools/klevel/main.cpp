// klevel: checks and solves K level files for level authors.
#include "amounts.h"
#include "colourreport.h"
#include "figures.h"
#include "levelsource.h"
#include "palette.h"
#include "solver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace klevel;

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
// No verdict either: the search ran out of its memory budget, or of memory.
constexpr int ExitOutOfMemory = 2;

// Zero takes the plural, as in "0 plans".
std::string Count(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

std::string Moves(std::size_t count) {
    return Count(count, "move", "moves");
}

// The reader only hands over boards the solver accepts, except ones too large for it.
bool TrySolve(const std::string& fileName, const TLevelDescription& level,
              const TSolveOptions& options, TSolveResult& result) {
    // Only invalid_argument becomes a message here; any other exception passes through. On false,
    // result holds no outcome and the caller must not read it.
    try {
        result = Solve(level, options);
        return true;
    } catch (const std::invalid_argument& error) {
        std::cout << fileName << ": error: " << error.what() << '\n';
        return false;
    }
}

int Usage() {
    std::cerr << "usage: klevel [--max-states=COUNT] [--max-memory=SIZE] check FILE...\n"
                 "       klevel [--max-states=COUNT] [--max-memory=SIZE] solve FILE\n"
                 "       klevel [--max-memory=SIZE] stats [--table] FILE...\n"
                 "SIZE is in bytes, or in KiB, MiB, GiB or TiB by K, M, G or T after it "
                 "(--max-memory=512M)\n";
    return ExitUsage;
}

bool Refuse(std::string_view option, const char* wanted) {
    std::cerr << "klevel: " << option << ": not " << wanted << '\n';
    return false;
}

// --max-states=COUNT and --max-memory=SIZE, in either order, before the command. False, once
// said why, for a value that is not strictly a count or a size above 0; a sign, a space or a
// number too large is never taken for some other bound.
bool ParseOptions(int argc, char** argv, int& arg, TSolveOptions& options) {
    constexpr std::string_view statesOption = "--max-states=";
    constexpr std::string_view memoryOption = "--max-memory=";
    options.MaxMemory = DefaultMemoryBudget();
    for (; arg < argc && std::string_view(argv[arg]).starts_with("--"); ++arg) {
        const std::string_view option = argv[arg];
        if (option.starts_with(statesOption)) {
            const auto count = ParseCount(option.substr(statesOption.size()));
            if (!count || *count == 0)
                return Refuse(option, "a count of states from 1 to 18446744073709551615");
            options.MaxStates = *count;
        } else if (option.starts_with(memoryOption)) {
            const auto size = ParseMemorySize(option.substr(memoryOption.size()));
            if (!size || *size == 0)
                return Refuse(option, "a size from 1 byte to 16 EiB less a byte, such as 512M");
            options.MaxMemory = *size;
        } else {
            Usage();
            return false;
        }
    }
    return true;
}

// Prints "file:line:column: error: ...", or just "file: error: ..." when Line is 0 because the
// error has no place in the text.
void PrintError(const std::string& fileName, const TLevelError& error) {
    std::cout << fileName;
    if (error.Line() > 0)
        std::cout << ':' << error.Line() << ':' << error.Column();
    std::cout << ": error: " << error.what() << '\n';
}

// Reads the level, or says where and why it cannot be read; with `notes`, first what its text
// holds that the game reads otherwise than an author may think. False when the level cannot be
// read, or when a note means it is not what it looks like.
bool ReadOrReport(const std::string& fileName, TLevelDescription& level, bool notes = false) {
    try {
        const TLevelFile file(fileName);
        bool fine = true;
        if (notes)
            file.ExamineText([&](const TTextNote& note) {
                std::cout << fileName << ':' << note.Line << ':' << note.Column
                          << (note.Error ? ": error: " : ": warning: ") << note.Message << '\n';
                fine = fine && !note.Error;
            });
        level = file.Level();
        return fine;
    } catch (const TLevelError& error) {
        PrintError(fileName, error);
        return false;
    }
}

// Prints one line such as "  balls: NAME 2", listing the colours in index order and leaving out
// those with no piece of this kind.
void PrintCounts(const TLevelDescription& level, char kind, const char* label) {
    std::array<int, 10> counts{};
    // ColorIndex is used unchecked as an index into ten counters, so it must lie between 0 and 9,
    // the range a colour digit can give.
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

int Check(const std::string& fileName, const TSolveOptions& options) {
    TLevelDescription level;
    if (!ReadOrReport(fileName, level, true))
        return ExitFailed;
    std::cout << fileName << ": " << level.MaxX + 1 << " x " << level.MaxY + 1 << " cells\n";
    PrintCounts(level, 'B', "balls");
    PrintCounts(level, 'D', "doors");
    // Colours a player may not tell apart are a warning: the level still plays.
    const colourvision::TColourDistances distances(colourvision::ShippedColours());
    for (const std::string& warning : ColourWarnings(level, distances))
        std::cout << fileName << ": warning: " << warning << '\n';
    TSolveResult result;
    if (!TrySolve(fileName, level, options, result))
        return ExitFailed;
    switch (result.Status) {
    case TSolveStatus::Solved:
        std::cout << "  winnable in " << Moves(result.Moves.size()) << " ("
                  << Count(result.StatesVisited, "state", "states") << " searched)\n";
        return ExitOk;
    case TSolveStatus::NoSolution:
        std::cout << "  " << result.Message << '\n';
        return ExitFailed;
    case TSolveStatus::StateBudgetExceeded:
        std::cout << "  unknown whether it can be won: " << result.Message << '\n';
        return ExitFailed;
    case TSolveStatus::MemoryBudgetExceeded:
        std::cout << "  unknown whether it can be won: " << result.Message << '\n';
        return ExitOutOfMemory;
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
        return result.Status == TSolveStatus::MemoryBudgetExceeded ? ExitOutOfMemory : ExitFailed;
    }
    int number = 0;
    for (const TMove& move : result.Moves)
        std::cout << ++number << ". ball at (" << move.StartX << ',' << move.StartY << ") "
                  << DirectionName(move.Direction) << '\n';
    return ExitOk;
}

// Takes a fraction, not a percentage: 0.256 gives "25.6 %".
std::string Percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", 100 * share);
    return text;
}

// Small chances keep two figures, so that the caps of 1 and 3 % can be read off.
std::string Chance(double share) {
    // One decimal would turn 0.0004 into "0.0 %", as if it could never happen, so below 0.001 the
    // other format gives "0.04 %". An exact zero stays "0.0 %".
    if (share == 0 || share >= 0.001)
        return Percent(share);
    char text[32];
    std::snprintf(text, sizeof text, "%.2g %%", 100 * share);
    return text;
}

// Keeps the fraction as it is, with two decimals and no percent sign: 0.5 gives "0.50".
std::string Share(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", share);
    return text;
}

// Two lines per level, the figures LEVELS.md explains, and one of its colours' distances; with
// `table`, the level's row of figures.txt instead.
int Stats(const std::string& fileName, bool table, const TSolveOptions& options) {
    TLevelDescription level;
    if (!ReadOrReport(fileName, level))
        return ExitFailed;
    TLevelFigures figures;
    try {
        TFigureOptions figureOptions;
        figureOptions.MaxMemory = options.MaxMemory;
        figures = Measure(level, figureOptions);
    } catch (const std::invalid_argument& error) {
        std::cout << fileName << ": error: " << error.what() << '\n';
        return ExitFailed;
    }
    if (figures.Status != TSolveStatus::Solved) {
        std::cout << fileName << ": " << figures.Message << '\n';
        return figures.Status == TSolveStatus::MemoryBudgetExceeded ? ExitOutOfMemory : ExitFailed;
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
              << '\n'
              << "  "
              << ColourFigures(level,
                               colourvision::TColourDistances(colourvision::ShippedColours()))
              << '\n';
    return ExitOk;
}

// A file whose work runs out of memory all the same, under a limit tighter than the budget,
// is reported, and the next one is looked at with the memory it gave back.
template <typename TWork>
int WithinMemory(const std::string& fileName, const TSolveOptions& options, TWork&& work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        std::cout << fileName << ": error: out of memory before the memory budget of "
                  << MemorySizeText(options.MaxMemory)
                  << " was spent; --max-memory=SIZE sets a smaller one\n";
        return ExitOutOfMemory;
    }
}

int Run(int argc, char** argv) {
    TSolveOptions options;
    int arg = 1;
    if (!ParseOptions(argc, argv, arg, options))
        return ExitUsage;
    if (arg >= argc)
        return Usage();
    const std::string_view command = argv[arg++];
    // The worst status of the files: a level that fails, below a file that ran out of memory.
    int status = ExitOk;
    const auto each = [&](auto&& work) {
        for (; arg < argc; ++arg)
            status =
                std::max(status, WithinMemory(argv[arg], options, [&] { return work(argv[arg]); }));
        return status;
    };
    if (command == "check" && arg < argc)
        return each([&](const std::string& fileName) { return Check(fileName, options); });
    if (command == "stats" && arg < argc) {
        const bool table = std::string_view(argv[arg]) == "--table";
        if (table && ++arg == argc)
            return Usage();
        if (table)
            std::cout << FigureTableHeader << '\n';
        return each([&](const std::string& fileName) { return Stats(fileName, table, options); });
    }
    if (command == "solve" && arg + 1 == argc)
        return each([&](const std::string& fileName) { return SolveFile(fileName, options); });
    return Usage();
}

} // namespace

// Out of memory anywhere else, too, klevel ends with a word and its status, never an abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "klevel: out of memory\n";
        return ExitOutOfMemory;
    }
}
