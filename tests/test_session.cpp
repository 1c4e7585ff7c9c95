// A long session: a scripted player plays the shipped levels to their wins through the level
// choice, a thousand levels in a row, with restarts, Tab and clicks along the way. Memory at
// the end stays where it was after the first level.

#include "driver.h"
#include "solverdirection.h"
#include "support.h"

#include "exgamefile.h"
#include "levelsource.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <malloc.h>

namespace {

// Counts the bytes in blocks the allocator has handed out, not the memory the process holds, so
// pages kept by the allocator after a free do not pass for growth. Both calls belong to glibc.
size_t HeapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

} // namespace

// Solves the levels first and then replays the solutions through the real window, so a push that
// ends differently from the solver's shows up as a missing ball or a wrong level. FGame and
// FDriver point into the driver local to the test and serve the helpers only while it lives.
class TestSession : public QObject {
    Q_OBJECT

    TExGameFile* FGame = nullptr;
    const TMainWindowDriver* FDriver = nullptr;
    // Counts selections over the whole session, replays after a restart included, and so decides
    // how each ball is picked.
    int FMoves = 0;

    // Alternates between a click on the ball and Tab until it is selected.
    void SelectBallAt(int x, int y) {
        auto* ball = dynamic_cast<TBall*>(FGame->PointAt(x, y));
        QVERIFY2(ball, qPrintable(QStringLiteral("no ball at (%1,%2)").arg(x).arg(y)));
        // Selections 1 to 6 go left click, right click, Tab, right click, left click, Tab.
        if (++FMoves % 3 == 0) {
            // There are no more balls than points, so this bound allows a full round and still
            // ends if Tab never reaches the ball; the comparison below then fails.
            for (int i = 0; i <= FGame->Points().Count() && FGame->Selection()->Ball() != ball; ++i)
                FDriver->Key(Qt::Key_Tab);
        } else {
            const int center = TGamePoint::CellSize() / 2;
            QTest::mouseClick(FGame->Handle(), FMoves % 2 ? Qt::LeftButton : Qt::RightButton, {},
                              QPoint(ball->Left() + center, ball->Top() + center));
        }
        QCOMPARE(FGame->Selection()->Ball(), ball);
    }

    void Push(klevel::TPushDirection direction) {
        FDriver->Key(ArrowKey(GameDirection(direction)));
    }

private slots:
    void aThousandLevelsInARow() {
        const QDir data(QStringLiteral(K_DATA_DIR));
        TFixtureDir dir;
        TPauseCounter pauses;
        std::vector<std::vector<klevel::TMove>> solutions;
        // Stops at the first number without a file, so the levels must be numbered from 1 without
        // gaps.
        for (int n = 1; QFile::exists(data.filePath(QStringLiteral("Fase%1.gme").arg(n))); ++n) {
            const QString name = QStringLiteral("Fase%1.gme").arg(n);
            QFile level(data.filePath(name));
            QVERIFY(level.open(QIODevice::ReadOnly));
            dir.Write(name, level.readAll());
            const auto solution = klevel::Solve(klevel::ReadLevel(name.toStdString()));
            QVERIFY2(solution.Status == klevel::TSolveStatus::Solved, qPrintable(name));
            solutions.push_back(solution.Moves);
        }
        const int levels = static_cast<int>(solutions.size());
        QVERIFY(levels > 0);
        const int total = qEnvironmentVariableIsSet("K_SESSION_LEVELS")
                              ? qEnvironmentVariableIntValue("K_SESSION_LEVELS")
                              : 1000;

        TMainWindowDriver driver;
        FDriver = &driver;
        FGame = driver.Game();
        QVERIFY(FGame);
        // The answer is set up before the key, because F2 does not return until the level choice
        // is closed.
        ChooseLevel(1);
        driver.Key(Qt::Key_F2);

        [[maybe_unused]] size_t afterFirst = 0; // heap figures mean nothing under ASan
        for (int played = 0; played < total; ++played) {
            const int level = played % levels;
            const QString name = QStringLiteral("Fase%1.gme").arg(level + 1);
            QCOMPARE(FGame->FileName(), name);
            const auto& moves = solutions[size_t(level)];

            // Now and then the player starts the level again halfway.
            if (played % 7 == 3) {
                // Half the moves, rounded down, never include the last one: of 5 moves 2 are
                // played, so no win opens the level choice here.
                for (size_t i = 0; i < moves.size() / 2; ++i) {
                    SelectBallAt(moves[i].FromX, moves[i].FromY);
                    Push(moves[i].Direction);
                }
                AnswerBox(QMessageBox::Yes);
                driver.Key(Qt::Key_F5);
                QVERIFY(!FGame->Selection()->Ball());
            }

            for (size_t i = 0; i < moves.size(); ++i) {
                SelectBallAt(moves[i].FromX, moves[i].FromY);
                QVERIFY(FGame->BallCount() > 0);
                // With 5 levels, the win at played = 4 asks for level 1 again.
                if (i + 1 == moves.size())
                    ChooseLevel((played + 1) % levels + 1); // the win brings the choice up
                Push(moves[i].Direction);
            }
            // Taken after the first win has loaded the next level, so what is allocated once at
            // start is already in the baseline.
            if (played == 0)
                afterFirst = HeapInUse();
        }
        QCOMPARE(FGame->FileName(), QStringLiteral("Fase%1.gme").arg(total % levels + 1));

#ifndef __SANITIZE_ADDRESS__
        const size_t atEnd = HeapInUse();
        qInfo("heap in use after the first level: %.1f MiB, after %d levels: %.1f MiB",
              afterFirst / 1048576.0, total, atEnd / 1048576.0);
        // Over the 999 levels after the baseline, 4 MiB of slack comes to about 4 KB a level; a
        // steady leak above that fails.
        QVERIFY2(atEnd < afterFirst + 4 * 1048576, "memory grows from level to level");
#endif
    }
};

QTEST_MAIN(TestSession)
#include "test_session.moc"
