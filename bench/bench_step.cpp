// What one slide step costs apart from its 50 ms pause: the move into the next cell, the
// platform handling every pending event and repainting, on the board shown in the main window
// (offscreen). The pause does nothing here; it only counts the steps.

#include "benchmain.h"
#include "support.h"

#include "application.h"
#include "exgamefile.h"
#include "principal.h"

#include <QApplication>
#include <QEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A board of width x height cells: a ball on (1, 1) with free cells up to a wall on
// (last + 1, 1), where last < width - 1 (else the row runs to the edge), and elsewhere a wall on
// every seventh cell of every third row, so that the board holds many pieces.
QByteArray Level(int width, int height, int last) {
    QByteArray text;
    for (int y = 0; y < height; ++y) {
        QByteArray row(2 * width, ' ');
        for (int x = 0; x < width; ++x) {
            const bool wall = y == 1 ? x == 0 || x == last + 1 : y % 3 == 0 && x % 7 == 3;
            if (wall)
                row.replace(2 * x, 2, "W0");
        }
        if (y == 1)
            row.replace(2, 2, "B1");
        text += row + '\n';
    }
    return text;
}

// Counts the board's paints, to show that the steps measured were painted.
class TPaintCount : public QObject {
public:
    int64_t Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        Count += event->type() == QEvent::Paint;
        return false;
    }
};

// Arguments: the board's width and height, and the last cell of the slide.
void SlideStep(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const int last = int(state.range(2));

    TFixtureDir dir;
    dir.Write(QStringLiteral("bench.gme"), Level(width, height, last));
    const auto window = std::make_unique<TfrmPrincipal>(nullptr);
    TGameFile& game = *window->Game();
    game.LoadFromFile(QStringLiteral("bench.gme"));
    game.SetVisible(true);
    // As large as the window grows for a large board: the offscreen screen's 800 x 600.
    window->Handle()->setFixedSize(800, 600);
    window->Show();
    if (!QTest::qWaitForWindowExposed(window->Handle())) {
        state.SkipWithError("the window was not shown");
        return;
    }
    game.Selection()->Select(dynamic_cast<TBall*>(game.PointAt(1, 1)));
    QApplication::processEvents();

    TPaintCount paints;
    game.Handle()->installEventFilter(&paints);
    int64_t steps = 0;
    const auto previous = Application.SetSleepHandler([&](int) { ++steps; });
    for (auto _ : state) {
        game.Selection()->MoveRight();
        game.Selection()->MoveLeft();
    }
    Application.SetSleepHandler(previous);
    state.counters["per_step"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate |
                                                                       benchmark::Counter::kInvert);
    state.counters["paints_per_step"] = double(paints.Count) / double(steps);
    state.counters["steps_per_move"] = double(steps) / double(2 * state.iterations());
}

} // namespace

BENCHMARK(SlideStep)
    ->ArgNames({"width", "height", "last"})
    ->Args({20, 15, 18})
    ->Args({1000, 1000, 30})
    ->Args({1000, 1000, 999})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
