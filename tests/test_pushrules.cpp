// The solver keeps rules of its own, faster than the board's; on random small boards that no
// level resembles, every push must end the same on both: the same balls on the same cells, the
// same ball count, a win exactly when the last ball goes in, and no pause for a push that
// changes nothing.

#include "support.h"

#include "kgame.h"
#include "pushrules.h"

#include <QTest>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using klevel::TBallAt;

struct TRandomBoard {
    QByteArray Text;
    klevel::TLevelDescription Level;
};

// Up to 8 x 7 cells of walls, doors and balls in four colours, so most boards have several
// balls of a colour and doors of others. Without a frame, lines may stop short: the board is
// as wide as its longest line, and a ball stops at that edge.
TRandomBoard MakeBoard(std::mt19937_64& random, bool framed) {
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int width = 2 + below(7);
    const int height = 1 + below(7);
    std::vector<std::vector<QByteArray>> cells(height, std::vector<QByteArray>(width, "  "));
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const int roll = below(100);
            const char color = static_cast<char>('0' + below(4));
            if (framed && edge)
                cells[y][x] = QByteArray("W") + color;
            else if (roll < 18)
                cells[y][x] = QByteArray("W") + color;
            else if (roll < 30)
                cells[y][x] = QByteArray("D") + color;
            else if (roll < 52)
                cells[y][x] = QByteArray("B") + color;
            else if (roll < 56)
                cells[y][x] = ". ";
        }
    }
    // Balls beside doors of their colour, so that pushes of a single step into a door are common.
    for (int i = 0; i < 3; ++i) {
        const int x = below(width);
        const int y = below(height);
        if (cells[y][x][0] != 'D')
            continue;
        static constexpr int StepX[] = {-1, 1, 0, 0};
        static constexpr int StepY[] = {0, 0, -1, 1};
        const int d = below(4);
        const int bx = x + StepX[d];
        const int by = y + StepY[d];
        if (inside(bx, by) && cells[by][bx][0] != 'W')
            cells[by][bx] = QByteArray("B") + cells[y][x][1];
    }
    TRandomBoard board;
    const int fullLine = below(height);
    for (int y = 0; y < height; ++y) {
        int length = width;
        if (!framed && y != fullLine && y != height - 1 && below(3) == 0)
            while (length > 0 && cells[y][length - 1][0] != 'B' && cells[y][length - 1][0] != 'D' &&
                   cells[y][length - 1][0] != 'W')
                --length;
        for (int x = 0; x < length; ++x) {
            board.Text += cells[y][x];
            const char kind = cells[y][x][0];
            if (kind == 'B' || kind == 'D' || kind == 'W')
                board.Level.Pieces.push_back({kind, x, y, cells[y][x][1] - '0'});
        }
        board.Text += '\n';
    }
    board.Level.MaxX = width - 1;
    board.Level.MaxY = height - 1;
    return board;
}

std::vector<TBallAt> BallsOn(const TGame& game) {
    std::vector<TBallAt> balls;
    game.Points().ForEach([&](TGamePoint* point) {
        if (dynamic_cast<TBall*>(point))
            balls.push_back({point->X(), point->Y(), point->ColorIndex()});
    });
    std::sort(balls.begin(), balls.end());
    return balls;
}

void Push(TSelection& selection, klevel::TPushDirection direction) {
    switch (direction) {
    case klevel::TPushDirection::Left:
        return selection.MoveLeft();
    case klevel::TPushDirection::Right:
        return selection.MoveRight();
    case klevel::TPushDirection::Up:
        return selection.MoveUp();
    case klevel::TPushDirection::Down:
        return selection.MoveDown();
    }
}

} // namespace

class TestPushRules : public QObject {
    Q_OBJECT

private slots:
    void solverAndBoardAgreeOnRandomBoards_data() {
        QTest::addColumn<bool>("framed");
        QTest::addColumn<quint64>("seed");
        for (quint64 seed = 1; seed <= 4; ++seed) {
            QTest::addRow("framed %llu", seed) << true << seed;
            QTest::addRow("open %llu", seed) << false << seed;
        }
    }

    void solverAndBoardAgreeOnRandomBoards() {
        QFETCH(bool, framed);
        QFETCH(quint64, seed);
        std::mt19937_64 random(seed);
        TFixtureDir dir;
        TPauseCounter pauses;
        constexpr int Boards = 150;
        constexpr int PushesPerBoard = 40;
        for (int b = 0; b < Boards; ++b) {
            const TRandomBoard board = MakeBoard(random, framed);
            dir.Write(QStringLiteral("level.gme"), board.Text);
            TGameFile game(nullptr);
            int wins = 0;
            game.SetOnGameWin([&](TComponent*) { ++wins; });
            game.LoadFromFile(QStringLiteral("level.gme"));
            const klevel::TPushRules rules(board.Level);
            std::vector<TBallAt> predicted;
            for (const klevel::TLevelPiece& piece : board.Level.Pieces)
                if (piece.Kind == 'B')
                    predicted.push_back({piece.X, piece.Y, piece.ColorIndex});
            std::sort(predicted.begin(), predicted.end());
            QCOMPARE(BallsOn(game), predicted);

            QByteArray history = "board " + QByteArray::number(b) + ":\n" + board.Text;
            for (int p = 0; p < PushesPerBoard && !predicted.empty(); ++p) {
                const std::size_t ball = random() % predicted.size();
                const auto direction = static_cast<klevel::TPushDirection>(random() % 4);
                history += QByteArray("push (") + QByteArray::number(predicted[ball].X) + ',' +
                           QByteArray::number(predicted[ball].Y) + ") " +
                           klevel::DirectionName(direction) + '\n';
                auto* real =
                    dynamic_cast<TBall*>(game.PointAt(predicted[ball].X, predicted[ball].Y));
                QVERIFY2(real, history.constData());
                game.Selection()->Select(real);
                pauses.Reset();
                Push(*game.Selection(), direction);
                const bool changed = rules.Push(predicted, ball, direction);
                std::sort(predicted.begin(), predicted.end());

                QVERIFY2(BallsOn(game) == predicted, history.constData());
                QVERIFY2(game.BallCount() == static_cast<int>(predicted.size()),
                         history.constData());
                QVERIFY2(wins == (predicted.empty() ? 1 : 0), history.constData());
                QVERIFY2((pauses.Count() > 0) == changed, history.constData());
            }
        }
    }
};

QTEST_MAIN(TestPushRules)
#include "test_pushrules.moc"
