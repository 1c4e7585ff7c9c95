// The board and its pieces: the palette, the cells and what stands on them, the ball count, the
// extent, emptying and destroying the board; and the level files: how their text becomes
// pieces, what a load that fails leaves behind, and reading the same file again. The level
// reader on its own, and klevel's reading of a file, must see what the board makes of each file.

#include "support.h"

#include "exceptions.h"
#include "kgame.h"
#include "levelreader.h"
#include "levelsource.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The pieces of a board in list order, as "B1(2,3)": kind, colour index, cell.
QString Describe(const TGame& game) {
    QStringList parts;
    for (int i = 0; i < game.Points().Count(); ++i) {
        const TGamePoint* point = game.Points().Items(i);
        // A piece that is none of the three kinds still gets an entry, marked '?', so it breaks a
        // comparison instead of going unseen.
        const char kind = dynamic_cast<const TBall*>(point)   ? 'B'
                          : dynamic_cast<const TDoor*>(point) ? 'D'
                          : dynamic_cast<const TWall*>(point) ? 'W'
                                                              : '?';
        // Each arg() fills the lowest marker left, so the order of the calls is the order in the
        // text: a ball of colour 1 in cell (2,3) gives "B1(2,3)".
        parts << QStringLiteral("%1%2(%3,%4)")
                     .arg(QLatin1Char(kind))
                     .arg(point->ColorIndex())
                     .arg(point->X())
                     .arg(point->Y());
    }
    return parts.join(QLatin1Char(' '));
}

// The pieces of klevel's reading of a level, in the same words.
QString Describe(const klevel::TLevelDescription& level) {
    QStringList parts;
    for (const klevel::TLevelPiece& piece : level.Pieces)
        parts << QStringLiteral("%1%2(%3,%4)")
                     .arg(QLatin1Char(piece.Kind))
                     .arg(piece.ColorIndex)
                     .arg(piece.X)
                     .arg(piece.Y);
    return parts.join(QLatin1Char(' '));
}

// The platform's error for a file it cannot open: %1 the path, %2 the system's reason.
const QString OpenError = QStringLiteral("Cannot open file \"%1\". %2");
// The game's refusal of a file beyond its bound: %1 the path.
const QString TooLargeFile =
    QStringLiteral("Arquivo grande demais: \"%1\" tem mais de 67108864 bytes");

// What the level reader alone makes of a file, in Describe's words, with where it stopped.
struct TReading : TLevelBuilder {
    // Kept in the order the reader hands them over, so comparing with Describe also checks that
    // both see the pieces in the same order.
    QStringList Pieces;
    // Starts at 0, as the extent of an empty board does, so a text without cells compares equal.
    int32_t MaxX = 0, MaxY = 0;
    QString Error;
    // Only means something when Error was set by the reading itself. It is (0,0) otherwise, which
    // is also a real place, so Error has to be looked at first.
    QPoint StoppedAt; // line and cell of the error

    // Does the whole reading while it is constructed, with itself as the builder. A failure to
    // make the reader lands in the catch; a failure in the text is caught by ErrorOf while the
    // reader is still alive and can say where it stopped.
    explicit TReading(const QString& fileName) {
        try {
            TLevelReader reader(fileName);
            Error = ErrorOf([&] { reader.ReadInto(*this); });
            if (!Error.isEmpty())
                StoppedAt = QPoint(reader.LineIndex(), reader.CellIndex());
        } catch (const Exception& error) {
            // There is no reader to ask for a position here, so StoppedAt keeps its default.
            Error = error.Message();
        }
    }
    // Overwrites instead of taking the larger value, so the reader has to pass the extent reached
    // so far. In "W0\nW0    B1\nW0" the last line has one cell, yet MaxX must stay 3.
    void Extend(int32_t X, int32_t Y) override {
        MaxX = X;
        MaxY = Y;
    }
    // The colour index comes last in the call but is printed first, to match Describe.
    void AddPiece(char Kind, int32_t X, int32_t Y, int32_t ColorIndex) override {
        Pieces
            << QStringLiteral("%1%2(%3,%4)").arg(QLatin1Char(Kind)).arg(ColorIndex).arg(X).arg(Y);
    }
    QString Described() const { return Pieces.join(QLatin1Char(' ')); }
};

// Lines and cells count from 0, so no real stop can equal this. It marks the rows where the board
// fails on a picture while the text itself is in order.
const QPoint ReadsThrough(-1, -1);

// The most pieces a board may hold: lines of walls of colours 0 to 9 in turn.
constexpr int MostPiecesAcross = 1000;
// With the limit of 100000 pieces this gives 100 lines of 1000 walls.
constexpr int MostPiecesDown = MaxLevelPieces / MostPiecesAcross;
// The division drops a remainder. Were the limit no multiple of 1000, the full board would fall
// short of it and the row with one piece too many would no longer go over it, so the build stops
// instead.
static_assert(MostPiecesAcross * MostPiecesDown == MaxLevelPieces);

// One line is W0W1...W9W0 and so on, 2000 characters. The text ends with a line end, so whatever a
// test appends starts on row 100, in cell 0.
QByteArray MostPieces() {
    QByteArray line;
    for (int x = 0; x < MostPiecesAcross; ++x)
        line += 'W' + QByteArray::number(x % 10);
    return (line + '\n').repeated(MostPiecesDown);
}

// Runs through the rows outside and the cells inside, the order in which a level is read, with the
// same x % 10 as MostPieces.
QString MostPiecesDescribed() {
    QStringList parts;
    for (int y = 0; y < MostPiecesDown; ++y)
        for (int x = 0; x < MostPiecesAcross; ++x)
            parts << QStringLiteral("W%1(%2,%3)").arg(x % 10).arg(x).arg(y);
    return parts.join(QLatin1Char(' '));
}

// Counts from the list itself, so that the board's own ball count can be checked against something
// independent of it.
int BallsListed(const TGame& game) {
    int balls = 0;
    for (int i = 0; i < game.Points().Count(); ++i)
        balls += dynamic_cast<const TBall*>(game.Points().Items(i)) != nullptr;
    return balls;
}

// Resolves against the current folder, so it has to be called while the fixture folder is the
// current one. Cleaning turns "./levels/../Fase9.gme" into the folder's Fase9.gme, and "." into
// the folder itself.
QString FullPath(const QString& name) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(name));
}

// Five cells of two characters on each of three lines. The two spaces at (2,1) make an empty cell,
// which leaves 14 pieces, one of them a ball. The closing line end lets tests append a fourth row,
// y = 3.
const QByteArray ExampleLevel = "W0W0W0W0W0\r\n"
                                "W0B1  D1W0\r\n"
                                "W0W0W0W0W0\r\n";

const QString ExamplePieces = QStringLiteral("W0(0,0) W0(1,0) W0(2,0) W0(3,0) W0(4,0) "
                                             "W0(0,1) B1(1,1) D1(3,1) W0(4,1) "
                                             "W0(0,2) W0(1,2) W0(2,2) W0(3,2) W0(4,2)");

// What a board told a listener about the pieces it lost: at each loss, whether the piece was
// still in the list, and the list's length and the ball count then.
struct TRemovals {
    // A sum over all losses: a single piece still listed when it is announced makes it more than
    // 0.
    int StillListed = 0;
    // One entry for each loss, in the order of the losses; BallCounts runs parallel to it.
    std::vector<int> Counts;
    std::vector<int> BallCounts;
};

// Belongs to the board and so dies with it. What it hears goes into a TRemovals outside the board,
// which a test can still read after deleting the board.
class TRemovalWatch : public TComponent {
public:
    // Keeps a reference to removals, which must therefore outlive the board.
    TRemovalWatch(TGame* game, TRemovals& removals)
        : TComponent(game), FGame(game), FRemovals(removals) {
        ListenToSiblings();
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // The selection marker is a component of the board but no piece. An entry for it would
        // shift the lists, which are expected to hold one entry per piece.
        if (Operation != TOperation::opRemove || AComponent == FGame->Selection())
            return;
        // The piece is half destroyed by now: only the live pieces in the list are looked at.
        for (int i = 0; i < FGame->Points().Count(); ++i)
            FRemovals.StillListed += FGame->Points().Items(i) == AComponent;
        // Taken after the piece has left the list: the first loss on a board of 17 pieces records
        // 16.
        FRemovals.Counts.push_back(FGame->Points().Count());
        FRemovals.BallCounts.push_back(FGame->BallCount());
    }

private:
    TGame* FGame;
    TRemovals& FRemovals;
};

// Counts the resizes a widget is sent.
class TResizeCount : public QObject {
public:
    explicit TResizeCount(QWidget* widget) { widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        Count += event->type() == QEvent::Resize;
        return false;
    }
};

} // namespace

class TestBoard : public QObject {
    Q_OBJECT

private slots:
    // Pieces and the board

    void newPiecesTakeTheirColourFromTheIndexOnlyWhenSet() {
        // Not mentioned again, but still needed: pieces read pictures such as wall.sys from the
        // fixture folder.
        TFixtureDir dir;
        TGame game(nullptr);
        // The pieces are made with the board as their owner and go with it, so the test deletes
        // none of them.
        auto* door = new TDoor(&game, 0, 0);
        auto* wall = new TWall(&game, 1, 0);
        auto* ball = new TBall(&game, 2, 0);
        // No index has been set so far: these are the colours the classes start with, and they
        // differ between kinds.
        QCOMPARE(door->Color(), clWhite);
        QCOMPARE(wall->Color(), clBlue);
        QCOMPARE(ball->Color(), clBlue);
        door->SetColorIndex(3);
        wall->SetColorIndex(1);
        ball->SetColorIndex(9);
        QCOMPARE(door->Color(), clYellow);
        QCOMPARE(wall->Color(), clRed);
        QCOMPARE(ball->Color(), clTeal);
        QCOMPARE(door->ColorIndex(), 3);
        // A cell is 20 pixels wide and high, so cell (2,0) starts at pixel 40.
        QCOMPARE(ball->BoundsRect(), QRect(40, 0, 20, 20));
    }

    void newBoardIsSizedByItsFirstClear() {
        TFixtureDir dir;
        TGame game(nullptr);
        QCOMPARE(game.MaxX(), 0);
        QCOMPARE(game.MaxY(), 0);
        QCOMPARE(game.BallCount(), 0);
        QCOMPARE(game.Points().Count(), 0);
        // An extent of 0 means one cell, 20 by 20 pixels, but a new board does not have that size
        // yet. Only Clear brings the size into line with the extent.
        QVERIFY(game.Width() != 20 || game.Height() != 20);
        game.Clear();
        QCOMPARE(game.Width(), 20);
        QCOMPARE(game.Height(), 20);
    }

    void clearEmptiesTheBoard() {
        TFixtureDir dir;
        TPauseCounter pauses;
        // The appended line puts two more balls on row 3, which makes three with the one in the
        // example.
        dir.Write(QStringLiteral("level.gme"), ExampleLevel + "B2B3\r\n");
        TGameFile game(nullptr);
        game.LoadFromFile(QStringLiteral("level.gme"));
        QCOMPARE(game.BallCount(), 3);
        auto* ball = dynamic_cast<TBall*>(game.PointAt(1, 1));
        // The cast gives null for an empty cell or another kind of piece, and the test ends here
        // rather than go on with it.
        QVERIFY(ball);
        game.Selection()->Select(ball);
        // Turns null when the ball is destroyed, so it can be asked after Clear, when the plain
        // pointer must no longer be used.
        const TWeakRef<TBall> selected(ball);

        game.Clear();
        QCOMPARE(game.FileName(), QString());
        QVERIFY(!selected);
        QCOMPARE(game.Points().Count(), 0);
        QCOMPARE(game.BallCount(), 0);
        QCOMPARE(game.MaxX(), 0);
        QCOMPARE(game.MaxY(), 0);
        QCOMPARE(game.BoundsRect().size(), QSize(20, 20));
        QCOMPARE(game.Selection()->Ball(), nullptr);
        QVERIFY(!game.Selection()->Visible());
        // These cells held a ball and a wall. Looking them up must find nothing either, not just
        // the list be empty.
        QCOMPARE(game.PointAt(1, 1), nullptr);
        QCOMPARE(game.PointAt(0, 0), nullptr);
    }

    void pointAtFindsTheFirstPieceCreatedOnTheCell() {
        TFixtureDir dir;
        TGame game(nullptr);
        // The wall and the ball share cell (2,1) on purpose; the wall is made first, so it is the
        // one found.
        auto* wall = new TWall(&game, 2, 1);
        auto* ball = new TBall(&game, 2, 1);
        auto* door = new TDoor(&game, 0, 0);
        QCOMPARE(game.PointAt(2, 1), wall);
        QCOMPARE(game.PointAt(0, 0), door);
        // Empty cells next to the pieces, cells off the board on either side, and the limits of
        // int: the lookup has to answer null for all of them.
        for (const QPoint cell :
             {QPoint(1, 1), QPoint(3, 1), QPoint(2, 0), QPoint(-1, 0), QPoint(0, -1),
              QPoint(-2, -1), QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, 0), QPoint(100, 100)})
            QVERIFY2(!game.PointAt(cell.x(), cell.y()),
                     qPrintable(QStringLiteral("(%1,%2)").arg(cell.x()).arg(cell.y())));

        // Which piece is first depends on when it was made, not on when it came to the cell.
        door->SetX(2);
        // The door gets there in two steps, by way of (2,0). It was made last, so the wall and the
        // ball both come before it on the cell.
        door->SetY(1);
        QCOMPARE(game.PointAt(2, 1), wall);
        QCOMPARE(game.PointAt(0, 0), nullptr);
        // With the wall on another row, the ball is the first piece left on (2,1).
        wall->SetY(5);
        QCOMPARE(game.PointAt(2, 1), ball);
        QCOMPARE(game.PointAt(2, 5), wall);
        // The wall is now the latest to arrive and is found first all the same, because its place
        // in the order was fixed when it was made.
        wall->SetY(1);
        QCOMPARE(game.PointAt(2, 1), wall);
        delete wall;
        QCOMPARE(game.PointAt(2, 1), ball);
        delete ball;
        QCOMPARE(game.PointAt(2, 1), door);
    }

    void destroyingABallLowersTheCountByOne() {
        TFixtureDir dir;
        TGame game(nullptr);
        auto* first = new TBall(&game, 0, 0);
        new TWall(&game, 1, 0);
        // Not the last piece in the list: one more ball follows, so this removes a piece from the
        // middle, and the others must keep their order.
        auto* last = new TBall(&game, 2, 0);
        new TBall(&game, 3, 0);
        QCOMPARE(game.BallCount(), 3);
        // The ball is selected so that its destruction also has to clear the selection, which
        // would otherwise point at a destroyed piece.
        game.Selection()->Select(last);
        delete last;
        QCOMPARE(game.BallCount(), 2);
        QCOMPARE(game.Selection()->Ball(), nullptr);
        QCOMPARE(game.PointAt(2, 0), nullptr);
        QCOMPARE(Describe(game), QStringLiteral("B0(0,0) W0(1,0) B0(3,0)"));
        delete first;
        QCOMPARE(game.BallCount(), 1);
        QCOMPARE(BallsListed(game), 1);
    }

    void overflowingCoordinatesLeaveThePieceInPlace_data() {
        QTest::addColumn<bool>("alongX");
        QTest::addColumn<int>("value");
        QTest::newRow("x huge") << true << INT_MAX;
        // INT_MAX / 20 + 1 is 107374183, the smallest cell whose left edge, 2147483660, no longer
        // fits an int.
        QTest::newRow("x just too far") << true << INT_MAX / 20 + 1;
        // Division rounds towards zero, so this is -107374183, whose edge at -2147483660 lies
        // below INT_MIN.
        QTest::newRow("x far negative") << true << INT_MIN / 20 - 1;
        QTest::newRow("y huge") << false << INT_MAX;
        QTest::newRow("y far negative") << false << INT_MIN;
    }

    void overflowingCoordinatesLeaveThePieceInPlace() {
        QFETCH(bool, alongX);
        QFETCH(int, value);
        TFixtureDir dir;
        TGame game(nullptr);
        auto* ball = new TBall(&game, 3, 4);
        // Only the setter for the chosen axis is called; the other coordinate is checked as well,
        // since it must not change either.
        const QString error = ErrorOf([&] { alongX ? ball->SetX(value) : ball->SetY(value); });
        QCOMPARE(error, QStringLiteral("Integer overflow"));
        // The cell, the rectangle and the lookup must all still agree on the old place, so a
        // refused move may not leave one of them changed.
        QCOMPARE(ball->X(), 3);
        QCOMPARE(ball->Y(), 4);
        QCOMPARE(ball->BoundsRect(), QRect(60, 80, 20, 20));
        QCOMPARE(game.PointAt(3, 4), ball);
    }

    void overflowingExtentKeepsTheBoard() {
        TFixtureDir dir;
        TGame game(nullptr);
        game.SetMaxX(4);
        // The extent counts from 0, so the size needs INT_MAX + 1 cells, which already overflows
        // before the multiplication by 20.
        QCOMPARE(ErrorOf([&] { game.SetMaxX(INT_MAX); }), QStringLiteral("Integer overflow"));
        // One cell more than INT_MAX / 20 is 107374183 cells, or 2147483660 pixels: the smallest
        // extent that is refused.
        QCOMPARE(ErrorOf([&] { game.SetMaxY(INT_MAX / 20); }), QStringLiteral("Integer overflow"));
        QCOMPARE(game.MaxX(), 4);
        QCOMPARE(game.Width(), 100);
        // The largest extent that fits: 107374182 cells of 20 pixels make 2147483640.
        game.SetMaxY(INT_MAX / 20 - 1);
        QCOMPARE(game.Height(), INT_MAX / 20 * 20);
    }

    // The pieces and the marker go before the list they leave, and every ball still counts down.
    void destroyingAFullBoardTakesEveryPieceOutOfTheList() {
        TFixtureDir dir;
        dir.Write(QStringLiteral("level.gme"), ExampleLevel + "B2B3D2\r\n");
        TRemovals removals;
        // On the heap, so that the test decides when the board goes and can look at the weak
        // references and the removals afterwards.
        auto* game = new TGameFile(nullptr);
        // Made before the pieces, so it is destroyed after them and hears of each.
        new TRemovalWatch(game, removals);
        game->LoadFromFile(QStringLiteral("level.gme"));
        // Fourteen pieces from the example and three from the added line.
        QCOMPARE(game->Points().Count(), 17);
        QCOMPARE(game->BallCount(), 3);
        // Selects the B3 of the added line, so that the board goes while one of its balls is
        // selected.
        game->Selection()->Select(dynamic_cast<TBall*>(game->PointAt(1, 3)));
        QVERIFY(game->Selection()->Ball());
        std::vector<TWeakRef<TGamePoint>> pieces;
        for (int i = 0; i < game->Points().Count(); ++i)
            pieces.emplace_back(game->Points().Items(i));

        delete game;
        for (const auto& piece : pieces)
            QVERIFY(!piece);
        QCOMPARE(removals.StillListed, 0);
        // Last first: D2, B3, B2, then the example's fourteen pieces with its one ball.
        std::vector<int> counts;
        // Seventeen losses, each recorded after the piece has left: 16, 15 and so on down to 0.
        for (int left = 16; left >= 0; --left)
            counts.push_back(left);
        QCOMPARE(removals.Counts, counts);
        std::vector<int> balls(17, 0);
        balls[0] = 3;
        balls[1] = 2;
        // Entry 2 is the loss of B2, which leaves the example's ball alone. Entries 3 to 7 are the
        // bottom row, 8 the wall at (4,1), 9 the door, and 10 the ball itself; from there on the
        // count is 0.
        for (int i = 2; i < 17; ++i)
            balls[i] = i < 10 ? 1 : 0;
        QCOMPARE(removals.BallCounts, balls);
    }

    // Level files

    void levelTextBecomesPieces_data() {
        // Each row must give its values in the order and with the types of these columns, and the
        // test fetches them by these names.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("maxX");
        QTest::addColumn<int>("maxY");
        QTest::addColumn<QString>("pieces");

        QTest::newRow("example") << ExampleLevel << 4 << 2 << ExamplePieces;
        QTest::newRow("empty") << QByteArray() << 0 << 0 << QString();
        // The lowest and the highest digit for each kind: six cells, so the extent is 5.
        QTest::newRow("every kind and digit")
            << QByteArray("B0B9D0D9W0W9") << 5 << 0
            << QStringLiteral("B0(0,0) B9(1,0) D0(2,0) D9(3,0) W0(4,0) W9(5,0)");
        QTest::newRow("CR LF") << QByteArray("B1D2\r\nW3") << 1 << 1
                               << QStringLiteral("B1(0,0) D2(1,0) W3(0,1)");
        QTest::newRow("lone LF") << QByteArray("B1\nD2\nW3") << 0 << 2
                                 << QStringLiteral("B1(0,0) D2(0,1) W3(0,2)");
        QTest::newRow("lone CR") << QByteArray("B1\rD2\rW3") << 0 << 2
                                 << QStringLiteral("B1(0,0) D2(0,1) W3(0,2)");
        // Only CR followed by LF makes a single line end. The other way round there is an empty
        // row 1 in between, and D2 lands on row 2.
        QTest::newRow("LF CR is two ends")
            << QByteArray("B1\n\rD2") << 0 << 2 << QStringLiteral("B1(0,0) D2(0,2)");
        QTest::newRow("CR CR is two ends")
            << QByteArray("B1\r\rD2") << 0 << 2 << QStringLiteral("B1(0,0) D2(0,2)");
        QTest::newRow("CR LF LF") << QByteArray("B1\r\n\nD2") << 0 << 2
                                  << QStringLiteral("B1(0,0) D2(0,2)");
        // A row counts only once a cell lies on it, so the line end after D2 does not raise the
        // extent to 2.
        QTest::newRow("final line end adds no row")
            << QByteArray("B1\r\nD2\r\n") << 0 << 1 << QStringLiteral("B1(0,0) D2(0,1)");
        // The length is given because the text would otherwise be cut at its NUL before it reached
        // the file.
        QTest::newRow("NUL ends the text")
            << QByteArray("B1\0D2\nW3", 9) << 0 << 0 << QStringLiteral("B1(0,0)");
        // The literal is split because "\02" would be read as one octal escape. The B is left
        // without its second character, so it makes no cell and does not widen the row.
        QTest::newRow("NUL inside a cell") << QByteArray("W1B\0"
                                                         "2",
                                                         5)
                                           << 0 << 0 << QStringLiteral("W1(0,0)");
        QTest::newRow("lone trailing char ignored")
            << QByteArray("B1D") << 0 << 0 << QStringLiteral("B1(0,0)");
        QTest::newRow("lone trailing char of an empty cell")
            << QByteArray("W0W0 ") << 1 << 0 << QStringLiteral("W0(0,0) W0(1,0)");
        // The single B makes no piece, but its line still counts, because a cell follows on row 1.
        QTest::newRow("one-char line uses a row")
            << QByteArray("B\nW1") << 0 << 1 << QStringLiteral("W1(0,1)");
        QTest::newRow("one-char last line adds no row")
            << QByteArray("W1W2\nB") << 1 << 0 << QStringLiteral("W1(0,0) W2(1,0)");
        QTest::newRow("one-char level") << QByteArray("B") << 0 << 0 << QString();
        // Cells with an unknown letter still take up space: b1 pushes W2 to column 1, and d1w1
        // gives the board its second row.
        QTest::newRow("lower-case b is empty")
            << QByteArray("b1W2\nd1w1") << 1 << 1 << QStringLiteral("W2(1,0)");
        // The cells are " B", ".D", "-W", "xx" and "1Z". The kind letters stand second here, where
        // they name no piece.
        QTest::newRow("other first chars, any second")
            << QByteArray(" B.D-Wxx1Z") << 4 << 0 << QString();
        QTest::newRow("trailing spaces widen")
            << QByteArray("W0W0    \nW1") << 3 << 1 << QStringLiteral("W0(0,0) W0(1,0) W1(0,1)");
        QTest::newRow("widest line in the middle")
            << QByteArray("W0\nW0    B1\nW0") << 3 << 2
            << QStringLiteral("W0(0,0) W0(0,1) B1(3,1) W0(0,2)");
        QTest::newRow("blank lines leave empty rows")
            << QByteArray("W0\n\n\nW0") << 0 << 3 << QStringLiteral("W0(0,0) W0(0,3)");
        QTest::newRow("blank last line adds no row")
            << QByteArray("W0W0\r\n\r\n") << 1 << 0 << QStringLiteral("W0(0,0) W0(1,0)");
        // The lines have one, three and one cells, which gives 2 and 2 without a single piece.
        QTest::newRow("empty cells alone give the extent")
            << QByteArray("  \n      \n..") << 2 << 2 << QString();
        // Split because a hex escape takes every hex digit that follows it, and the 1 would become
        // part of "\xff".
        QTest::newRow("8-bit characters are empty") << QByteArray("\xff"
                                                                  "1\x80\x80W4")
                                                    << 2 << 0 << QStringLiteral("W4(2,0)");
        // Two characters make a cell, so this is exactly 838860 cells, 16777200 pixels wide. One
        // cell more would go past the 16777215 that Qt allows a widget.
        QTest::newRow("as wide as a board may be") << QByteArray(2 * MaxLevelCells, ' ') + "\n"
                                                   << MaxLevelCells - 1 << 0 << QString();
        // Empty cells count for no piece.
        QTest::newRow("as many pieces as a board may hold")
            << MostPieces() + "    \n"
            << MostPiecesAcross - 1 << MostPiecesDown << MostPiecesDescribed();
        // An editor's UTF-8 byte-order mark is no part of the first row; elsewhere it is text.
        QTest::newRow("UTF-8 byte-order mark skipped")
            << QByteArray("\xEF\xBB\xBFW0B1\nW0") << 1 << 1
            << QStringLiteral("W0(0,0) B1(1,0) W0(0,1)");
        // The three bytes shift the pairs: two cells that start with a byte of the mark, then
        // "0B", then a lone 1 that is ignored. That gives three cells and no piece on row 1.
        QTest::newRow("UTF-8 byte-order mark on a later line")
            << QByteArray("W0\n\xEF\xBB\xBFW0B1") << 2 << 1 << QStringLiteral("W0(0,0)");
    }

    void levelTextBecomesPieces() {
        QFETCH(QByteArray, text);
        QFETCH(int, maxX);
        QFETCH(int, maxY);
        QFETCH(QString, pieces);
        TFixtureDir dir;
        dir.Write(QStringLiteral("Fase1.gme"), text);
        TGameFile game(nullptr);
        game.LoadFromFile(QStringLiteral("Fase1.gme"));
        QCOMPARE(Describe(game), pieces);
        QCOMPARE(game.MaxX(), maxX);
        QCOMPARE(game.MaxY(), maxY);
        // The extent is the index of the last cell, hence the + 1 before multiplying by the cell
        // size.
        QCOMPARE(game.BoundsRect().size(), QSize(20 * (maxX + 1), 20 * (maxY + 1)));
        // Only the kind letter can be a B in a description, so counting the letter counts the
        // balls.
        QCOMPARE(game.BallCount(), int(pieces.count(QLatin1Char('B'))));
        QCOMPARE(game.FileName(), QStringLiteral("Fase1.gme"));
        for (int i = 0; i < game.Points().Count(); ++i) {
            TGamePoint* point = game.Points().Items(i);
            // A level puts at most one piece on a cell, so the lookup must return this very piece.
            QCOMPARE(game.PointAt(point->X(), point->Y()), point);
            QCOMPARE(point->BoundsRect(), QRect(20 * point->X(), 20 * point->Y(), 20, 20));
            QCOMPARE(point->Color(), ColorFromIndex(point->ColorIndex()));
        }

        // Reads the same file again without a board. What the reader hands over must match what
        // the board was seen to make of it.
        const TReading reading(QStringLiteral("Fase1.gme"));
        QCOMPARE(reading.Error, QString());
        QCOMPARE(reading.Described(), pieces);
        QCOMPARE(reading.MaxX, maxX);
        QCOMPARE(reading.MaxY, maxY);
    }

    // A load that fails keeps what it made before the failing cell, and the extent reached
    // with that cell; the rest is not read, and the file counts as not read.
    void failedLoadKeepsWhatWasReadBefore_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("brokenImage"); // removed, or replaced by brokenContent
        QTest::addColumn<QByteArray>("brokenContent");
        QTest::addColumn<QString>("message"); // %1: the fixture folder
        QTest::addColumn<int>("maxX");
        QTest::addColumn<int>("maxY");
        QTest::addColumn<QString>("pieces");
        QTest::addColumn<QPoint>("readerStops"); // line and cell; (-1, -1): reads through

        const QByteArray level = "W0\nB1W0Dx  \nW1W1W1W1W1";
        QTest::newRow("letter for a digit")
            << level << QString() << QByteArray()
            << QStringLiteral("'x' is not a valid integer value") << 2 << 1
            << QStringLiteral("W0(0,0) B1(0,1) W0(1,1)") << QPoint(1, 2);
        QTest::newRow("space for a digit") << QByteArray("B1W ") << QString() << QByteArray()
                                           << QStringLiteral("' ' is not a valid integer value")
                                           << 1 << 0 << QStringLiteral("B1(0,0)") << QPoint(0, 1);
        QTest::newRow("sign for a digit") << QByteArray("\nB-B1") << QString() << QByteArray()
                                          << QStringLiteral("'-' is not a valid integer value") << 0
                                          << 1 << QString() << QPoint(1, 0);
        QTest::newRow("first cell") << QByteArray("D.") << QString() << QByteArray()
                                    << QStringLiteral("'.' is not a valid integer value") << 0 << 0
                                    << QString() << QPoint(0, 0);
        QTest::newRow("no wall picture")
            << QByteArray("B1D2\nB3W0B4") << QStringLiteral("wall.sys") << QByteArray()
            << QStringLiteral("Cannot open file \"%1/wall.sys\". No such file or directory") << 1
            << 1 << QStringLiteral("B1(0,0) D2(1,0) B3(0,1)") << ReadsThrough;
        QTest::newRow("wall picture not an image")
            << QByteArray("D2  W0B4") << QStringLiteral("wall.sys") << QByteArray("not a picture")
            << QStringLiteral("Image format not recognized") << 2 << 0 << QStringLiteral("D2(0,0)")
            << ReadsThrough;
        QTest::newRow("no ball picture")
            << QByteArray("W0D2B3B4") << QStringLiteral("ball.sys") << QByteArray()
            << QStringLiteral("Cannot open file \"%1/ball.sys\". No such file or directory") << 2
            << 0 << QStringLiteral("W0(0,0) D2(1,0) B3(2,0)") << ReadsThrough;
        QTest::newRow("ball picture not an image")
            << QByteArray("B5") << QStringLiteral("ball.sys") << QByteArray("GIF89a?")
            << QStringLiteral("Image format not recognized") << 0 << 0 << QStringLiteral("B5(0,0)")
            << ReadsThrough;
        // A board's widget holds 838,860 cells each way: the cell beyond is refused, and
        // blank lines count only once a cell lies beyond them.
        QTest::newRow("a cell too far right")
            << QByteArray("B1") + QByteArray(2 * (MaxLevelCells - 1), ' ') + "W2W3" << QString()
            << QByteArray()
            << QStringLiteral(
                   "Tabuleiro grande demais: 838861 casas na horizontal, cabem no máximo 838860")
            << MaxLevelCells - 1 << 0 << QStringLiteral("B1(0,0)") << QPoint(0, MaxLevelCells);
        QTest::newRow("a cell too far down")
            << QByteArray("W1\n") + QByteArray(MaxLevelCells - 1, '\n') + "B2" << QString()
            << QByteArray()
            << QStringLiteral(
                   "Tabuleiro grande demais: 838861 casas na vertical, cabem no máximo 838860")
            << 0 << 0 << QStringLiteral("W1(0,0)") << QPoint(MaxLevelCells, 0);
        // The piece beyond the most a board holds is refused, before its colour is read.
        QTest::newRow("a piece too many")
            << MostPieces() + "  Bx" << QString() << QByteArray()
            << QStringLiteral("Tabuleiro grande demais: 100001 peças, cabem no máximo 100000")
            << MostPiecesAcross - 1 << MostPiecesDown << MostPiecesDescribed()
            << QPoint(MostPiecesDown, 1);
    }

    void failedLoadKeepsWhatWasReadBefore() {
        QFETCH(QByteArray, text);
        QFETCH(QString, brokenImage);
        QFETCH(QByteArray, brokenContent);
        QFETCH(QString, message);
        QFETCH(int, maxX);
        QFETCH(int, maxY);
        QFETCH(QString, pieces);
        QFETCH(QPoint, readerStops);
        TFixtureDir dir;
        dir.Write(QStringLiteral("Fase2.gme"), text);
        TGameFile game(nullptr);
        if (!brokenImage.isEmpty()) {
            // Done before the load, so the first piece that needs the picture meets the broken
            // one.
            if (brokenContent.isEmpty())
                dir.Remove(brokenImage);
            else
                dir.Write(brokenImage, brokenContent);
        }
        // The path is filled in only where the message has a marker, since arg() prints a warning
        // when there is nothing to replace.
        QCOMPARE(ErrorOf([&] { game.LoadFromFile(QStringLiteral("Fase2.gme")); }),
                 message.contains(QLatin1String("%1")) ? message.arg(FullPath(QStringLiteral(".")))
                                                       : message);
        QCOMPARE(Describe(game), pieces);
        QCOMPARE(game.MaxX(), maxX);
        QCOMPARE(game.MaxY(), maxY);
        QCOMPARE(game.BoundsRect().size(), QSize(20 * (maxX + 1), 20 * (maxY + 1)));
        // Compared with the list and not with the text, since the load stops before the text ends
        // and a ball without a picture still counts.
        QCOMPARE(game.BallCount(), BallsListed(game));
        QCOMPARE(game.FileName(), QString());
        // A ball that could not read its picture still holds its index.
        for (int i = 0; i < game.Points().Count(); ++i)
            QCOMPARE(game.Points().Items(i)->Color(),
                     ColorFromIndex(game.Points().Items(i)->ColorIndex()));

        // The reader reads no picture: it stops only where the text itself is wrong.
        const TReading reading(QStringLiteral("Fase2.gme"));
        // Nothing more is compared for these rows: the reader goes on to the end of the text, so
        // it sees pieces that the board never came to make.
        if (readerStops == ReadsThrough) {
            QCOMPARE(reading.Error, QString());
        } else {
            QCOMPARE(reading.Error, message);
            QCOMPARE(reading.StoppedAt, readerStops);
            QCOMPARE(reading.Described(), pieces);
            QCOMPARE(reading.MaxX, maxX);
            QCOMPARE(reading.MaxY, maxY);
        }
    }

    // A shown board's widget is sized once a load, when its cells have been read, also when
    // the load fails: sized cell by cell, a row of 838,858 empty cells took seconds and some
    // 200 MB (bench_level --peak widest, tallest).
    void aLoadSizesTheShownBoardOnce_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QSize>("size");
        QTest::newRow("a level") << QByteArray("W0W0W0\nB1    D1\n\n  ") << QSize(80, 80);
        QTest::newRow("a bad digit") << QByteArray("W0W0W0\nB1  Bx  W0") << QSize(60, 40);
        QTest::newRow("a line too long") << QByteArray("B1") + QByteArray(2 * MaxLevelCells, ' ')
                                         << QSize(20 * MaxLevelCells, 20);
    }
    void aLoadSizesTheShownBoardOnce() {
        QFETCH(QByteArray, text);
        QFETCH(QSize, size);
        TFixtureDir dir;
        dir.Write(QStringLiteral("Fase1.gme"), text);
        TGameFile game(nullptr);
        game.Clear();
        game.SetVisible(true);
        QVERIFY(QTest::qWaitForWindowExposed(game.Handle()));
        TResizeCount resizes(game.Handle());
        ErrorOf([&] { game.LoadFromFile(QStringLiteral("Fase1.gme")); });
        QCOMPARE(resizes.Count, 1);
        QCOMPARE(game.BoundsRect().size(), size);
        QCOMPARE(game.Handle()->size(), size);
    }

    // The platform's open error names the path and the system's reason; the game's own refusal
    // of a file too large names the path and the bound.
    void unopenableFileLeavesAnEmptyBoard_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shownAs");
        QTest::addColumn<QString>("message"); // %1: the path
        const QString missing = OpenError.arg(QStringLiteral("%1"), "No such file or directory");
        QTest::newRow("missing") << QStringLiteral("Fase9.gme") << QStringLiteral("Fase9.gme")
                                 << missing;
        QTest::newRow("missing, roundabout name")
            << QStringLiteral("./levels/../Fase9.gme") << QStringLiteral("Fase9.gme") << missing;
        QTest::newRow("a directory") << QStringLiteral("levels") << QStringLiteral("levels")
                                     << OpenError.arg(QStringLiteral("%1"), "Is a directory");
        QTest::newRow("over 64 MiB")
            << QStringLiteral("huge.gme") << QStringLiteral("huge.gme") << TooLargeFile;
    }

    void unopenableFileLeavesAnEmptyBoard() {
        QFETCH(QString, name);
        QFETCH(QString, shownAs);
        QFETCH(QString, message);
        TFixtureDir dir;
        QVERIFY(QDir(dir.Path()).mkdir(QStringLiteral("levels")));
        QFile huge(QStringLiteral("huge.gme")); // sparse: its size is all that is looked at
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(MaxGameFileSize + 1));
        dir.Write(QStringLiteral("Fase1.gme"), ExampleLevel);
        TGameFile game(nullptr);
        game.LoadFromFile(QStringLiteral("Fase1.gme"));
        game.Selection()->Select(dynamic_cast<TBall*>(game.PointAt(1, 1)));

        QCOMPARE(ErrorOf([&] { game.LoadFromFile(name); }), message.arg(FullPath(shownAs)));
        QCOMPARE(game.Points().Count(), 0);
        QCOMPARE(game.BallCount(), 0);
        QCOMPARE(game.BoundsRect().size(), QSize(20, 20));
        QCOMPARE(game.FileName(), QString());
        QCOMPARE(game.Selection()->Ball(), nullptr);
        QCOMPARE(TReading(name).Error, ErrorOf([&] { game.LoadFromFile(name); }));
    }

    // A picture read before is not opened again while it stays the same file, unchanged; once
    // it is not, the next piece fails as its opening does.
    void aPictureReadBeforeFailsOnceItChanges_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message"); // %1: the path
        const QString path = QStringLiteral("%1");
        QTest::newRow("removed") << "removed" << OpenError.arg(path, "No such file or directory");
        QTest::newRow("a folder") << "folder" << OpenError.arg(path, "Is a directory");
        QTest::newRow("unreadable") << "unreadable" << OpenError.arg(path, "Permission denied");
        QTest::newRow("too large") << "huge" << TooLargeFile;
    }
    void aPictureReadBeforeFailsOnceItChanges() {
        QFETCH(QString, how);
        QFETCH(QString, message);
        if (how == "unreadable" && geteuid() == 0)
            QSKIP("permissions do not stop root from reading");
        TFixtureDir dir;
        dir.Write(QStringLiteral("Fase1.gme"), "W0W1\nW2");
        TGameFile game(nullptr);
        game.LoadFromFile(QStringLiteral("Fase1.gme"));
        const QString wall = QStringLiteral("wall.sys");
        if (how == "removed" || how == "folder")
            dir.Remove(wall);
        if (how == "folder")
            QVERIFY(QDir(dir.Path()).mkdir(wall));
        if (how == "unreadable")
            QVERIFY(QFile::setPermissions(wall, QFileDevice::Permissions()));
        if (how == "huge")
            QVERIFY(QFile(wall).resize(MaxGameFileSize + 1));
        QCOMPARE(ErrorOf([&] { game.LoadFromFile(QStringLiteral("Fase1.gme")); }),
                 message.arg(FullPath(wall)));
        QCOMPARE(game.Points().Count(), 0);
    }

    // What is not a plain file never holds the game up: a FIFO without a writer is empty, and
    // a device's text ends at its first NUL.
    void filesThatAreNoFilesReadAsEmpty_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("FIFO without a writer") << QStringLiteral("fifo.gme");
        QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero");
        QTest::newRow("/dev/null") << QStringLiteral("/dev/null");
    }

    void filesThatAreNoFilesReadAsEmpty() {
        QFETCH(QString, name);
        TFixtureDir dir;
        // Nobody opens the FIFO for writing. An ordinary blocking open for reading would wait for
        // a writer forever.
        QVERIFY(::mkfifo("fifo.gme", 0600) == 0);
        TGameFile game(nullptr);
        game.LoadFromFile(name);
        QCOMPARE(game.Points().Count(), 0);
        QCOMPARE(game.BoundsRect().size(), QSize(20, 20));
        // Such a file counts as read, unlike one that cannot be opened, so its name is kept and
        // Restart can use it.
        QCOMPARE(game.FileName(), name);
        game.Restart();
        QCOMPARE(game.FileName(), name);
        const TReading reading(name);
        QCOMPARE(reading.Error, QString());
        QCOMPARE(reading.Described(), QString());
    }

    // Text that an editor shows otherwise than the game reads it: klevel warns of it, and reads
    // it to the board the game makes of it. UTF-16 and UTF-32 end at their first NUL like any
    // text. A FIFO gives its level once, and each reads it once.
    void gameAndKlevelReadOddTextAlike_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<int>("maxX");
        QTest::addColumn<int>("maxY");
        QTest::addColumn<QString>("pieces");
        QTest::addColumn<QString>("error");
        const QString ball = QStringLiteral("B1(0,0)");
        const QString won = QStringLiteral("B1(0,0) D1(1,0)");
        const QByteArray bom("\xEF\xBB\xBF");
        // Each character as a unit of that many bytes, all NUL but the one at `at`.
        const auto wide = [](const char* text, int unit, int at) {
            QByteArray bytes;
            for (const char* c = text; *c; ++c)
                bytes += QByteArray(unit, '\0').replace(at, 1, c, 1);
            return bytes;
        };
        QTest::newRow("leading BOM") << bom + "B1D1" << false << 1 << 0 << won << QString();
        QTest::newRow("BOM after the leading one")
            << bom + bom + "B1D1" << false << 2 << 0 << QString() << QString();
        QTest::newRow("BOM on a later line")
            << "D1\n" + bom + "B1D1" << false << 2 << 1 << QStringLiteral("D1(0,0)") << QString();
        QTest::newRow("tab") << QByteArray("B1\tD1") << false << 1 << 0 << ball << QString();
        QTest::newRow("NBSP") << QByteArray("B1\xC2\xA0") + "D1" << false << 2 << 0
                              << QStringLiteral("B1(0,0) D1(2,0)") << QString();
        QTest::newRow("other UTF-8")
            << QByteArray("B1\xE2\x82\xAC") + "D1" << false << 2 << 0 << ball << QString();
        QTest::newRow("Latin-1 byte")
            << QByteArray("B1\xE9") + "D1" << false << 1 << 0 << ball << QString();
        QTest::newRow("Latin-1 byte as a digit")
            << QByteArray("B1B\xE9") << false << 1 << 0 << ball
            << QStringLiteral("'\u00E9' is not a valid integer value");
        QTest::newRow("NUL first")
            << QByteArray("\0W0B1D1", 7) << false << 0 << 0 << QString() << QString();
        QTest::newRow("NUL second")
            << QByteArray("W\0", 2) << false << 0 << 0 << QString() << QString();
        QTest::newRow("UTF-16 LE")
            << wide("B1D1", 2, 0) << false << 0 << 0 << QString() << QString();
        QTest::newRow("UTF-16 BE")
            << wide("B1D1", 2, 1) << false << 0 << 0 << QString() << QString();
        QTest::newRow("UTF-16 LE with BOM")
            << "\xFF\xFE" + wide("B1D1", 2, 0) << false << 0 << 0 << QString() << QString();
        QTest::newRow("UTF-16 BE with BOM")
            << "\xFE\xFF" + wide("B1D1", 2, 1) << false << 0 << 0 << QString() << QString();
        QTest::newRow("UTF-32 LE")
            << wide("B1D1", 4, 0) << false << 0 << 0 << QString() << QString();
        QTest::newRow("UTF-32 BE")
            << wide("B1D1", 4, 3) << false << 0 << 0 << QString() << QString();
        QTest::newRow("UTF-32 LE with BOM") << QByteArray("\xFF\xFE\0\0", 4) + wide("B1D1", 4, 0)
                                            << false << 0 << 0 << QString() << QString();
        QTest::newRow("FIFO") << QByteArray("B1D1") << true << 1 << 0 << won << QString();
    }

    void gameAndKlevelReadOddTextAlike() {
        QFETCH(QByteArray, text);
        QFETCH(bool, fifo);
        QFETCH(int, maxX);
        QFETCH(int, maxY);
        QFETCH(QString, pieces);
        QFETCH(QString, error);
        TFixtureDir dir;
        const QString name = QStringLiteral("level.gme");
        int writer = -1; // the FIFO's other end, held open while the level is read
        if (fifo) {
            QVERIFY(::mkfifo("level.gme", 0600) == 0);
            writer = ::open("level.gme", O_RDWR | O_NONBLOCK);
            QVERIFY(writer >= 0);
        }
        // A FIFO gives what is said into it once, to one reader.
        const auto say = [&] {
            if (fifo)
                return ::write(writer, text.constData(), size_t(text.size())) == text.size();
            dir.Write(name, text);
            return true;
        };
        QVERIFY(say());
        TGameFile game(nullptr);
        QCOMPARE(ErrorOf([&] { game.LoadFromFile(name); }), error);
        QCOMPARE(Describe(game), pieces);
        QCOMPARE(game.MaxX(), maxX);
        QCOMPARE(game.MaxY(), maxY);

        QVERIFY(say());
        QString klevelError;
        klevel::TLevelDescription level;
        try {
            level = klevel::TLevelFile(name.toStdString()).Level();
        } catch (const klevel::TLevelError& failure) {
            klevelError = QString::fromStdString(failure.what());
        }
        if (writer >= 0)
            ::close(writer);
        QCOMPARE(klevelError, error);
        if (!error.isEmpty())
            return; // klevel reports the error where the board stopped, and no board
        QCOMPARE(Describe(level), pieces);
        QCOMPARE(level.MaxX, maxX);
        QCOMPARE(level.MaxY, maxY);
    }

    void restartBeforeAnyLoadFailsOnTheEmptyName() {
        TFixtureDir dir;
        TGameFile game(nullptr);
        // A wall and a wider extent give the failing Restart something to empty, although no file
        // was ever loaded.
        new TWall(&game, 3, 3);
        game.SetMaxX(3);
        // The empty name is shown as it is and not turned into the path of the current folder.
        QCOMPARE(ErrorOf([&] { game.Restart(); }),
                 QStringLiteral("Cannot open file \"\". No such file or directory"));
        QCOMPARE(game.Points().Count(), 0);
        QCOMPARE(game.BoundsRect().size(), QSize(20, 20));
        QCOMPARE(game.FileName(), QString());
    }

    void emptyFileIsAnEmptyLevelThatRestarts() {
        TFixtureDir dir;
        dir.Write(QStringLiteral("Fase3.gme"), QByteArray());
        TGameFile game(nullptr);
        game.LoadFromFile(QStringLiteral("Fase3.gme"));
        QCOMPARE(game.Points().Count(), 0);
        QCOMPARE(game.BoundsRect().size(), QSize(20, 20));
        // An empty file is a level without pieces, not a failure, so the board keeps its name.
        QCOMPARE(game.FileName(), QStringLiteral("Fase3.gme"));
        // Restart reads the file afresh, not a copy of what was read.
        dir.Write(QStringLiteral("Fase3.gme"), "B4");
        game.Restart();
        QCOMPARE(Describe(game), QStringLiteral("B4(0,0)"));
        QCOMPARE(game.FileName(), QStringLiteral("Fase3.gme"));
    }

    // Every piece of the level before goes first, the selected ball and moved pieces included.
    void newLoadAndRestartStartFromAnEmptyBoard_data() {
        QTest::addColumn<bool>("restart");
        QTest::newRow("second file") << false;
        QTest::newRow("restart") << true;
    }

    void newLoadAndRestartStartFromAnEmptyBoard() {
        QFETCH(bool, restart);
        TFixtureDir dir;
        // The fourth row has balls in cells 0, 1 and 4, which makes four balls with the one in the
        // example.
        dir.Write(QStringLiteral("Fase1.gme"), ExampleLevel + "B2B3    B2");
        dir.Write(QStringLiteral("Fase2.gme"), "B5  B6\nD5");
        TGameFile game(nullptr);
        game.LoadFromFile(QStringLiteral("Fase1.gme"));
        QCOMPARE(game.BallCount(), 4);
        std::vector<TWeakRef<TGamePoint>> before;
        for (int i = 0; i < game.Points().Count(); ++i)
            before.emplace_back(game.Points().Items(i));
        auto* ball = dynamic_cast<TBall*>(game.PointAt(1, 3));
        game.Selection()->Select(ball);
        ball->SetX(2); // a ball moved on, and one absorbed
        // Lowers the count to 3 before the new load, so that a count carried over would show up in
        // the totals below.
        delete game.PointAt(4, 3);
        QCOMPARE(game.BallCount(), 3);

        const QString file = restart ? QStringLiteral("Fase1.gme") : QStringLiteral("Fase2.gme");
        restart ? game.Restart() : game.LoadFromFile(file);
        // Holds for the absorbed ball as well, whose reference turned null before the load.
        for (const auto& piece : before)
            QVERIFY(!piece);
        QCOMPARE(game.Selection()->Ball(), nullptr);
        QVERIFY(!game.Selection()->Visible());
        QCOMPARE(game.FileName(), file);
        if (restart) {
            // The moved ball is back at (1,3) and the absorbed one at (4,3): Restart takes the
            // pieces from the file and not from where they stood.
            QCOMPARE(Describe(game), ExamplePieces + " B2(0,3) B3(1,3) B2(4,3)");
            QCOMPARE(game.MaxX(), 4);
            QCOMPARE(game.MaxY(), 3);
            QCOMPARE(game.BallCount(), 4);
        } else {
            QCOMPARE(Describe(game), QStringLiteral("B5(0,0) B6(2,0) D5(0,1)"));
            QCOMPARE(game.MaxX(), 2);
            QCOMPARE(game.MaxY(), 1);
            QCOMPARE(game.BallCount(), 2);
        }
    }
};

// Supplies main() with the application object the board needs as a widget. The moc file is
// included after it because a Q_OBJECT class defined in a .cpp file needs its generated code in
// that same file.
QTEST_MAIN(TestBoard)
#include "test_board.moc"
