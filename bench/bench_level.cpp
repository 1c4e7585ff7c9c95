// How long reading a level and emptying the board take, from 10^2 to 10^5 cells (the largest
// square a board may fill with pieces): the time per cell should stay flat. "--peak LEVEL" instead
// loads one level once, in this fresh process, and prints the time it took and the peak memory,
// which must stay within its bounds (see WithinBounds).

#include "benchmain.h"
#include "support.h"

#include "kgame.h"
#include "levelreader.h"
#include "stack.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

enum TLayout { MixedLevel, BallsLevel, WallsLevel };

// A square level of side cells. Mixed: walls around, and inside a repeating run of balls,
// doors, empty cells and walls. Balls, walls: a ball of colour 1, a wall, on every cell.
QByteArray MakeLevel(TLayout layout, int side, const char* lineEnd = "\r\n") {
    QByteArray text;
    text.reserve(qsizetype(side) * (2 * side + 2));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (layout == BallsLevel)
                text += "B1";
            else if (layout == WallsLevel)
                text += "W0";
            else if (x == 0 || y == 0 || x == side - 1 || y == side - 1)
                text += "W0";
            else
                text += ((x + 2 * y) % 5 == 0)   ? "B3"
                        : ((x + 2 * y) % 5 == 2) ? "D3"
                        : ((x + 2 * y) % 5 == 4) ? "W1"
                                                 : "  ";
        }
        text += lineEnd;
    }
    return text;
}

const QString LevelName = QStringLiteral("Fase1.gme");

void SetCounters(benchmark::State& state, int side) {
    const double cells = double(side) * side;
    state.counters["cells"] = cells;
    state.counters["per_cell"] = benchmark::Counter(
        cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Load(benchmark::State& state) {
    const auto layout = TLayout(state.range(0));
    const int side = int(state.range(1));
    TFixtureDir dir;
    dir.Write(LevelName, MakeLevel(layout, side));
    TGameFile game(nullptr);
    for (auto _ : state) {
        game.LoadFromFile(LevelName);
        state.PauseTiming();
        game.Clear();
        state.ResumeTiming();
    }
    SetCounters(state, side);
}

void BM_Clear(benchmark::State& state) {
    const auto layout = TLayout(state.range(0));
    const int side = int(state.range(1));
    TFixtureDir dir;
    dir.Write(LevelName, MakeLevel(layout, side));
    TGameFile game(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        game.LoadFromFile(LevelName);
        state.ResumeTiming();
        game.Clear();
    }
    SetCounters(state, side);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"layout", "side"});
    for (int layout : {MixedLevel, BallsLevel, WallsLevel})
        for (int side : {10, 100, 316})
            b->Args({layout, side});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Load)->Apply(Sizes);
BENCHMARK(BM_Clear)->Apply(Sizes);

// The levels "--peak" knows: a square of 316 x 316 balls or walls; the most pieces a board may
// hold, as 100 lines of walls; the largest square of walls or of empty cells a file may hold (5,790
// lines of 5,790 cells, 67,053,990 bytes); a file of nothing but 64 MiB of line ends; and the
// widest and the tallest boards the reader accepts, a ball and a door followed by empty cells in
// one row, or by rows of one empty cell.
QByteArray PeakLevel(const QByteArray& name) {
    if (name == "most") {
        const QByteArray line = QByteArray("W0").repeated(MaxLevelPieces / 100) + '\n';
        return line.repeated(100);
    }
    if (name == "empty64")
        return (QByteArray(2 * 5790, ' ') + '\n').repeated(5790);
    if (name == "balls")
        return MakeLevel(BallsLevel, 316);
    if (name == "walls")
        return MakeLevel(WallsLevel, 316);
    if (name == "walls64")
        return MakeLevel(WallsLevel, 5790, "\n");
    if (name == "lineends")
        return QByteArray(64 * 1024 * 1024, '\n');
    if (name == "widest")
        return "B1D1" + QByteArray(2 * (MaxLevelCells - 2), ' ') + '\n';
    if (name == "tallest")
        return "B1D1\n" + QByteArray("  \n").repeated(MaxLevelCells - 1);
    return {};
}

// Whether the load kept within its bounds: under 5 s, and a peak under 1 GiB, or 512 MiB for
// the line ends, whose text must cost a small multiple of its size. Empty cells must cost
// nothing each: the widest and the tallest boards may raise the peak by 64 MiB at most, twice
// that under AddressSanitizer, which keeps more for its own checks.
bool WithinBounds(const QByteArray& name, double seconds, long beforeKiB, long loadedKiB) {
    if (seconds >= 5)
        return false;
    if (name == "widest" || name == "tallest")
        return loadedKiB - beforeKiB <= (AddressSanitized ? 2 : 1) * 64L * 1024;
    return loadedKiB < (name == "lineends" ? 512L : 1024L) * 1024;
}

// Loads the level named by the argument (balls when none) once and prints the time, the peak
// memory and, per piece, bytes and microseconds; a refused level prints its message. Exits with
// 1 when the load broke its bounds (WithinBounds).
int Peak(const QByteArray& name) {
    QByteArray text = PeakLevel(name);
    const qsizetype bytes = text.size();
    if (text.isEmpty()) {
        std::fprintf(stderr, "--peak balls|walls|most|walls64|empty64|lineends|widest|tallest\n");
        return 2;
    }
    TFixtureDir dir;
    dir.Write(LevelName, text);
    text = QByteArray(); // only the game's own memory counts
    // The board as the main window holds it: shown, inside a scrolled area that follows its
    // size. Sized cell by cell, the widest board took 1.3 s and 177 MiB there (hidden, nothing).
    QScrollArea area;
    area.resize(300, 300);
    TGameFile game(nullptr);
    area.setWidget(game.Handle());
    area.show();
    QCoreApplication::processEvents();
    const long before = PeakKiB();
    QElapsedTimer timer;
    timer.start();
    const QString error = ErrorOf([&] { game.LoadFromFile(LevelName); });
    const double seconds = timer.nsecsElapsed() / 1e9;
    const long loaded = PeakKiB();
    const int64_t pieces = game.Points().Count();
    timer.restart();
    game.Clear();
    const double clearSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("%s: %lld bytes, %lld pieces; load %.3f s, clear %.3f s; peak before load "
                "%ld KiB, after load %ld KiB (%.1f MiB)",
                name.constData(), static_cast<long long>(bytes), static_cast<long long>(pieces),
                seconds, clearSeconds, before, loaded, loaded / 1024.0);
    if (pieces > 0)
        std::printf("; %.0f bytes and %.2f us a piece", (loaded - before) * 1024.0 / pieces,
                    seconds * 1e6 / pieces);
    std::printf("\n");
    if (!error.isEmpty())
        std::printf("refused: %s\n", error.toUtf8().constData());
    return WithinBounds(name, seconds, before, loaded) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const QByteArray level = argc > 2 ? QByteArray(argv[2]) : QByteArray("balls");
    return RunBenchmarks(argc, argv, [&] { return Peak(level); });
}
