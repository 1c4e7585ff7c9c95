// Every shipped level is played to its win on the real board, along the solver's shortest
// solution: the solver's rules and the game's must agree move for move.

#include "shippedlevels.h"
#include "solverdirection.h"
#include "support.h"

#include "kgame.h"
#include "levelsource.h"

#include <QFile>
#include <QTest>

class TestLevels : public QObject {
    Q_OBJECT

private slots:
    void everyLevelIsWonAlongItsSolution_data() { AddShippedLevelRows(QStringLiteral(K_DATA_DIR)); }

    void everyLevelIsWonAlongItsSolution() {
        QFETCH(QString, path);
        const klevel::TSolveResult solution = klevel::Solve(klevel::ReadLevel(path.toStdString()));
        QVERIFY2(solution.Status == klevel::TSolveStatus::Solved, solution.Message.c_str());

        TFixtureDir dir;
        TPauseCounter pauses;
        QFile level(path);
        QVERIFY(level.open(QIODevice::ReadOnly));
        // Board and solver read the same bytes; the board loads its copy by bare name.
        dir.Write(QStringLiteral("level.gme"), level.readAll());
        TGameFile game(nullptr);
        int wins = 0;
        game.SetOnGameWin([&](TComponent*) { ++wins; });
        game.LoadFromFile(QStringLiteral("level.gme"));

        for (size_t i = 0; i < solution.Moves.size(); ++i) {
            const klevel::TMove& move = solution.Moves[i];
            // Checked before every move, so a win ahead of the solver's last move fails.
            QCOMPARE(wins, 0);
            // Null for an empty cell, and also for a wall or door.
            auto* ball = dynamic_cast<TBall*>(game.PointAt(move.FromX, move.FromY));
            QVERIFY2(ball, qPrintable(QStringLiteral("move %1: no ball at (%2,%3)")
                                          .arg(i + 1)
                                          .arg(move.FromX)
                                          .arg(move.FromY)));
            // Successive moves may push different balls, and an absorbed ball leaves nothing
            // selected.
            game.Selection()->Select(ball);
            Push(*game.Selection(), GameDirection(move.Direction));
        }
        QCOMPARE(wins, 1);
        QCOMPARE(game.BallCount(), 0);
    }
};

QTEST_MAIN(TestLevels)
#include "test_levels.moc"
