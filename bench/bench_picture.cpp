// What a ball's picture costs: showing a ball of each colour from a strip of 200 x 20 pixels
// and from one of 5,600 x 5,600 (a palette PNG of a few kilobytes). "--peak" instead shows the
// ten balls from the large strip once, in this fresh process, and prints the peak memory,
// which must stay within twice the strip's decoded size above the peak before.

#include "benchmain.h"
#include "support.h"

#include "kgame.h"

#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Tile i of the top row shows colour i inside a fuchsia border; the rest is fuchsia.
QImage Strip(int side) {
    QImage strip(side, side, QImage::Format_Indexed8);
    strip.setColor(0, clFuchsia);
    for (int i = 0; i < 10; ++i)
        strip.setColor(i + 1, ColorFromIndex(i));
    strip.fill(0);
    for (int i = 0; i < 10 && 20 * i + 20 <= side; ++i)
        for (int y = 2; y < 18; ++y)
            for (int x = 2; x < 18; ++x)
                strip.setPixel(20 * i + x, y, uint(i + 1));
    return strip;
}

const QString LevelName = QStringLiteral("Fase1.gme");

// A board of ten balls, one of each colour, shown and painted once.
void ShowTenBalls(TGameFile& game) {
    game.LoadFromFile(LevelName);
    game.SetVisible(true);
    game.Handle()->grab();
}

void BM_TenBalls(benchmark::State& state) {
    const int side = int(state.range(0));
    TFixtureDir dir;
    dir.Write(QStringLiteral("ball.sys"), TFixtureDir::Png(Strip(side)));
    dir.Write(LevelName, "B0B1B2B3B4B5B6B7B8B9\n");
    TGameFile game(nullptr);
    for (auto _ : state)
        ShowTenBalls(game);
}
BENCHMARK(BM_TenBalls)->ArgName("side")->Arg(200)->Arg(5600)->Unit(benchmark::kMillisecond);

int Peak() {
    const int side = 5600;
    TFixtureDir dir;
    const QImage strip = Strip(side);
    dir.Write(QStringLiteral("ball.sys"), TFixtureDir::Png(strip));
    dir.Write(LevelName, "B0B1B2B3B4B5B6B7B8B9\n");
    const long decodedKiB = long(strip.sizeInBytes() / 1024);
    TGameFile game(nullptr);
    const long before = PeakKiB();
    ShowTenBalls(game);
    const long shown = PeakKiB();
    std::printf("ten balls from a %d x %d palette strip (%ld KiB decoded): peak before %ld KiB, "
                "after %ld KiB, %ld KiB more\n",
                side, side, decodedKiB, before, shown, shown - before);
    return shown - before <= 2 * decodedKiB ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, Peak);
}
