// How long reading a level and emptying the board take, from 10^2 to 10^6 cells: the time per
// cell should stay flat. "--peak" instead loads the level of 10^6 balls once, in this fresh
// process, and prints the peak memory, which must stay under 1 GiB.

#include "benchmain.h"
#include "support.h"

#include "kgame.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

enum TLayout { MixedLevel, BallsLevel };

// A square level of side cells. Mixed: walls around, and inside a repeating run of balls,
// doors, empty cells and walls. Balls: a ball of colour 1 on every cell.
QByteArray MakeLevel(TLayout layout, int side) {
    QByteArray text;
    text.reserve(qsizetype(side) * (2 * side + 2));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (layout == BallsLevel)
                text += "B1";
            else if (x == 0 || y == 0 || x == side - 1 || y == side - 1)
                text += "W0";
            else
                text += ((x + 2 * y) % 5 == 0)   ? "B3"
                        : ((x + 2 * y) % 5 == 2) ? "D3"
                        : ((x + 2 * y) % 5 == 4) ? "W1"
                                                 : "  ";
        }
        text += "\r\n";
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
    b->ArgNames({"balls", "side"});
    for (int layout : {MixedLevel, BallsLevel})
        for (int side : {10, 100, 1000})
            b->Args({layout, side});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Load)->Apply(Sizes);
BENCHMARK(BM_Clear)->Apply(Sizes);

// Loads the level of 10^6 balls once; exits with 1 when the peak reaches 1 GiB.
int Peak() {
    TFixtureDir dir;
    dir.Write(LevelName, MakeLevel(BallsLevel, 1000));
    TGameFile game(nullptr);
    const long before = PeakKiB();
    game.LoadFromFile(LevelName);
    const long loaded = PeakKiB();
    game.Clear();
    std::printf("balls %d; peak before load %ld KiB, after load %ld KiB (%.1f MiB), "
                "%.0f bytes a ball\n",
                1000 * 1000, before, loaded, loaded / 1024.0, (loaded - before) * 1024.0 / 1e6);
    return loaded < 1024L * 1024 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, Peak);
}
