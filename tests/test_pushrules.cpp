// The rule of one push, three ways and then in motion. On random small boards that no level
// resembles, every push must end the same on the real board, in the solver's rules and in a
// model of the rule written here cell by cell, apart from both (the board and the solver share
// the rule of one step, so only a model of its own catches a wrong rule): the same balls on the
// same cells, the same ball count, a win exactly when the last ball goes in, and no pause for a
// push that changes nothing. Then the board's real slides, with keys, Tabs and clicks in their
// pauses and slides nested in one another, against slidemodel.h, the same slides on plain data.

#include "support.h"

#include "kgame.h"
#include "pushrules.h"
#include "slidemodel.h"

#include <QTest>

#include <algorithm>
#include <map>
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
// Roomy boards are larger and half as full, for slides long enough to nest.
TRandomBoard MakeBoard(std::mt19937_64& random, bool framed, bool roomy = false) {
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int width = roomy ? 4 + below(9) : 2 + below(7);
    const int height = roomy ? 3 + below(7) : 1 + below(7);
    std::vector<std::vector<QByteArray>> cells(height, std::vector<QByteArray>(width, "  "));
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const int roll = roomy ? 2 * below(100) : below(100);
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

// A push as this test reads the rule: the ball passes cell by cell over empty cells and stops
// in front of anything else (a wall, a ball, a door of another colour) or at the board's edge;
// a door of its colour takes it. Returns whether the board changed.
class TPushModel {
public:
    explicit TPushModel(const klevel::TLevelDescription& level)
        : FMaxX(level.MaxX), FMaxY(level.MaxY) {
        for (const klevel::TLevelPiece& piece : level.Pieces)
            if (piece.Kind != 'B')
                FFixed[{piece.X, piece.Y}] = piece;
    }

    bool Push(std::vector<TBallAt>& balls, std::size_t ball,
              klevel::TPushDirection direction) const {
        static constexpr int StepX[] = {-1, 1, 0, 0};
        static constexpr int StepY[] = {0, 0, -1, 1};
        const int d = static_cast<int>(direction);
        TBallAt& moving = balls[ball];
        int x = moving.X;
        int y = moving.Y;
        for (;;) {
            const int nx = x + StepX[d];
            const int ny = y + StepY[d];
            if (nx < 0 || ny < 0 || nx > FMaxX || ny > FMaxY)
                break;
            if (std::any_of(balls.begin(), balls.end(),
                            [&](const TBallAt& other) { return other.X == nx && other.Y == ny; }))
                break;
            const auto fixed = FFixed.find({nx, ny});
            if (fixed != FFixed.end()) {
                if (fixed->second.Kind == 'D' && fixed->second.ColorIndex == moving.ColorIndex) {
                    balls.erase(balls.begin() + static_cast<std::ptrdiff_t>(ball));
                    return true;
                }
                break;
            }
            x = nx;
            y = ny;
        }
        const bool moved = x != moving.X || y != moving.Y;
        moving.X = x;
        moving.Y = y;
        return moved;
    }

private:
    int FMaxX, FMaxY;
    std::map<std::pair<int, int>, klevel::TLevelPiece> FFixed;
};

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

// What the player does, at the top of a sequence or in a pause: an arrow key, Tab, Shift+Tab, or
// a click on a cell's centre.
struct TPlayerAct {
    enum TKind { Arrow, Tab, BackTab, Click } Kind;
    TDirection Direction;
    QPoint Cell;
};

TPlayerAct RandomAct(std::mt19937_64& random, const klevel::TLevelDescription& level) {
    const int roll = static_cast<int>(random() % 20);
    const auto direction = static_cast<TDirection>(random() % 4);
    const QPoint cell(static_cast<int>(random() % unsigned(level.MaxX + 1)),
                      static_cast<int>(random() % unsigned(level.MaxY + 1)));
    if (roll < 11)
        return {TPlayerAct::Arrow, direction, cell};
    if (roll < 14)
        return {TPlayerAct::Tab, direction, cell};
    if (roll < 16)
        return {TPlayerAct::BackTab, direction, cell};
    return {TPlayerAct::Click, direction, cell};
}

void Play(TGame& game, const TPlayerAct& act) {
    QWidget* board = game.Handle();
    switch (act.Kind) {
    case TPlayerAct::Arrow:
        return QTest::keyClick(board, ArrowKey(act.Direction));
    case TPlayerAct::Tab:
        return QTest::keyClick(board, Qt::Key_Tab);
    case TPlayerAct::BackTab:
        return QTest::keyClick(board, Qt::Key_Backtab, Qt::ShiftModifier);
    case TPlayerAct::Click:
        return QTest::mouseClick(board, Qt::LeftButton, Qt::NoModifier,
                                 act.Cell * TGamePoint::CellSize() + QPoint(10, 10));
    }
}

void Play(TSlideModel& model, const TPlayerAct& act) {
    switch (act.Kind) {
    case TPlayerAct::Arrow:
        return model.Move(act.Direction);
    case TPlayerAct::Tab:
        return model.SelectNext(false);
    case TPlayerAct::BackTab:
        return model.SelectNext(true);
    case TPlayerAct::Click:
        return model.Click({act.Cell.x(), act.Cell.y()});
    }
}

// The board as both sides show it: each ball's cell in the order of the pieces, the selected
// piece's index, and the marker's cell while a ball is selected.
QString Describe(const QList<QPoint>& balls, int selected, bool shown, QPoint marker, int wins) {
    QString text = QStringLiteral("balls");
    for (QPoint ball : balls)
        text += QStringLiteral(" (%1, %2)").arg(ball.x()).arg(ball.y());
    text += QStringLiteral(", selected %1").arg(selected);
    if (selected >= 0)
        text += shown ? QStringLiteral(", marker at (%1, %2)").arg(marker.x()).arg(marker.y())
                      : QStringLiteral(", marker hidden");
    return text + QStringLiteral(", %1 wins").arg(wins);
}

QString Describe(const TGame& game, int wins) {
    QList<QPoint> balls;
    game.Points().ForEach([&](TGamePoint* point) {
        if (dynamic_cast<TBall*>(point))
            balls << QPoint(point->X(), point->Y());
    });
    const TSelection& marker = *game.Selection();
    const int margin = (TSelection::MarkerSize() - TGamePoint::CellSize()) / 2;
    const QPoint at((marker.Left() + margin) / TGamePoint::CellSize(),
                    (marker.Top() + margin) / TGamePoint::CellSize());
    return Describe(balls, marker.Ball() ? game.Points().IndexOf(marker.Ball()) : -1,
                    marker.Visible(), at, wins);
}

QString Describe(const TSlideModel& model) {
    QList<QPoint> balls;
    for (const TSlideModel::TPiece& piece : model.Pieces())
        if (piece.Kind == 'B')
            balls << QPoint(piece.X, piece.Y);
    return Describe(balls, model.Selected(), model.MarkerShown(),
                    QPoint(model.MarkerCell().X, model.MarkerCell().Y), model.Wins());
}

} // namespace

class TestPushRules : public QObject {
    Q_OBJECT

private slots:
    void boardAndSolverPushAsTheModel_data() {
        QTest::addColumn<bool>("framed");
        QTest::addColumn<quint64>("seed");
        for (quint64 seed = 1; seed <= 4; ++seed) {
            QTest::addRow("framed %llu", seed) << true << seed;
            QTest::addRow("open %llu", seed) << false << seed;
        }
    }

    void boardAndSolverPushAsTheModel() {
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
            const TPushModel model(board.Level);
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
                std::vector<TBallAt> solver = predicted;
                const bool solverChanged = rules.Push(solver, ball, direction);
                std::sort(solver.begin(), solver.end());
                const bool changed = model.Push(predicted, ball, direction);
                std::sort(predicted.begin(), predicted.end());

                QVERIFY2(solver == predicted, ("the solver differs\n" + history).constData());
                QVERIFY2(solverChanged == changed, ("the solver differs\n" + history).constData());
                QVERIFY2(BallsOn(game) == predicted, history.constData());
                QVERIFY2(game.BallCount() == static_cast<int>(predicted.size()),
                         history.constData());
                QVERIFY2(wins == (predicted.empty() ? 1 : 0), history.constData());
                QVERIFY2((pauses.Count() > 0) == changed, history.constData());
            }
        }
    }

    void slidesInMotionAsTheModel_data() {
        QTest::addColumn<bool>("framed");
        QTest::addColumn<quint64>("seed");
        for (quint64 seed = 11; seed <= 13; ++seed) {
            QTest::addRow("framed %llu", seed) << true << seed;
            QTest::addRow("open %llu", seed) << false << seed;
        }
    }

    // Acts at the top and in the pauses, the same on both sides: the board is described at
    // every pause and after every act at the top, and the two descriptions must agree.
    void slidesInMotionAsTheModel() {
        QFETCH(bool, framed);
        QFETCH(quint64, seed);
        std::mt19937_64 random(seed);
        TFixtureDir dir;
        TPauseCounter pauses;
        constexpr int Boards = 120;
        constexpr std::size_t ActsPerBoard = 16;
        int allPauses = 0, actsInPauses = 0, allWins = 0, nested = 0;
        for (int b = 0; b < Boards; ++b) {
            const TRandomBoard board = MakeBoard(random, framed, true);
            std::vector<TPlayerAct> top = {{TPlayerAct::Tab, dLeft, {}}};
            while (top.size() < ActsPerBoard)
                top.push_back(RandomAct(random, board.Level));
            std::map<int, TPlayerAct> inPause; // about one pause in three, by its number
            for (int pause = 1; pause <= 1000; ++pause)
                if (random() % 3 == 0)
                    inPause.emplace(pause, RandomAct(random, board.Level));

            dir.Write(QStringLiteral("level.gme"), board.Text);
            TGameFile game(nullptr);
            int wins = 0;
            game.SetOnGameWin([&](TComponent*) { ++wins; });
            game.LoadFromFile(QStringLiteral("level.gme"));
            QStringList real;
            pauses.Reset();
            pauses.OnPause = [&](int pause) {
                real << QStringLiteral("pause %1: ").arg(pause) + Describe(game, wins);
                nested = std::max(nested, game.Selection()->SlidesUnderWay());
                if (const auto act = inPause.find(pause); act != inPause.end()) {
                    ++actsInPauses;
                    Play(game, act->second);
                }
            };
            for (const TPlayerAct& act : top) {
                Play(game, act);
                real << QStringLiteral("then: ") + Describe(game, wins);
            }
            pauses.OnPause = nullptr;
            allPauses += pauses.Count();
            allWins += wins;

            std::vector<TSlideModel::TPiece> pieces;
            for (const klevel::TLevelPiece& piece : board.Level.Pieces)
                pieces.push_back({piece.Kind, piece.X, piece.Y, piece.ColorIndex});
            TSlideModel model(pieces, board.Level.MaxX, board.Level.MaxY,
                              TSelection::MaxSlidesUnderWay());
            QStringList modelled;
            model.OnPause = [&](int pause) {
                modelled << QStringLiteral("pause %1: ").arg(pause) + Describe(model);
                if (const auto act = inPause.find(pause); act != inPause.end())
                    Play(model, act->second);
            };
            for (const TPlayerAct& act : top) {
                Play(model, act);
                modelled << QStringLiteral("then: ") + Describe(model);
            }

            for (qsizetype i = 0; i < std::max(real.size(), modelled.size()); ++i) {
                const QString got = real.value(i, QStringLiteral("(nothing)"));
                const QString expected = modelled.value(i, QStringLiteral("(nothing)"));
                QVERIFY2(got == expected, qPrintable(QStringLiteral("board %1:\n%2line %3: board "
                                                                    "%4, model %5")
                                                         .arg(b)
                                                         .arg(QString::fromLatin1(board.Text))
                                                         .arg(i)
                                                         .arg(got, expected)));
            }
        }
        qInfo("%d pauses, %d acts in them, %d slides under way at the most, %d wins", allPauses,
              actsInPauses, nested, allWins);
    }
};

QTEST_MAIN(TestPushRules)
#include "test_pushrules.moc"
