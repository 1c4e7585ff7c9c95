// How the board looks, checked on its pixels: the background, the walls with their outlines,
// the doors, the balls and the marker's arrowheads; what a board does with pictures it cannot
// read; and how little of the board a slide step repaints.

#include "support.h"

#include "exceptions.h"
#include "kgame.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

// Stands in the tables for the window's own colour, which only the running platform knows.
constexpr TColor WindowFill = 0x00FFFFFE;

// Off the board, so it can never be taken for a cell a scene selects; (0, 0) would not do, as the
// corner scenes select the ball there.
const QPoint NoBall(-1, -1);

// What a case puts on the board: a level, pieces added in code on top of it (in the same
// format, created after the level's own), the ball to select, and a cut-down "ball.sys".
struct TScene {
    // Written out because the constructor below takes the implicit one away, and a type declared
    // to Qt's metatype system is meant to be default-constructible.
    TScene() = default;
    // The defaults let a table row give only what differs from a plain level. A default QSize is
    // -1 x -1, for which isEmpty() is true, so leaving the strip out keeps the whole picture.
    TScene(QByteArray level, QByteArray overlay = {}, QPoint selected = NoBall, QSize strip = {})
        : Level(std::move(level)), Overlay(std::move(overlay)), Selected(selected), Strip(strip) {}

    // Two characters a cell, the piece's letter and its colour digit, with two spaces for an empty
    // cell; each row ends in a newline.
    QByteArray Level;
    QByteArray Overlay;
    QPoint Selected = NoBall;
    QSize Strip; // empty: the whole strip of ten tiles
};

// Colours are compared by name so that a failed row reads "wall" against "blue" and not as two
// numbers. No two RGB values share a name, so equal names still mean equal colours.
QString Name(TColor colour) {
    // The alpha byte is forced to opaque on both sides of a comparison: a grabbed pixel and a
    // table constant may differ there while showing the same colour. WindowFill itself has a zero
    // alpha.
    switch (colour | 0xFF000000) {
    case FixtureBackground:
        return QStringLiteral("background");
    case FixtureWall:
        return QStringLiteral("wall");
    case clBlue:
        return QStringLiteral("blue");
    case clBlack:
        return QStringLiteral("black");
    case clYellow:
        return QStringLiteral("yellow");
    case clLime:
        return QStringLiteral("lime");
    case clFuchsia:
        return QStringLiteral("fuchsia");
    case clRed:
        return QStringLiteral("red");
    case clNavy:
        return QStringLiteral("navy");
    case clGreen:
        return QStringLiteral("green");
    case clMaroon:
        return QStringLiteral("maroon");
    case clAqua:
        return QStringLiteral("aqua");
    case clOlive:
        return QStringLiteral("olive");
    case clTeal:
        return QStringLiteral("teal");
    default:
        return QStringLiteral("#%1").arg(colour & RGB_MASK, 6, 16, QLatin1Char('0'));
    }
}

// Gives null for any other letter, the space of an empty cell included, and AddPieces skips those.
// The callers here never delete a piece: it is left to the game passed to its constructor.
TGamePoint* NewPiece(TGame& game, char kind, int32_t x, int32_t y) {
    switch (kind) {
    case 'B':
        return new TBall(&game, x, y);
    case 'D':
        return new TDoor(&game, x, y);
    case 'W':
        return new TWall(&game, x, y);
    default:
        return nullptr;
    }
}

// Reads the overlay as a level is written: in "B3" the letter at 2 * 0 makes a ball on (0, 0) and
// the digit after it gives colour index 3. It must run after the level is loaded, since the order
// of creation decides which piece lies on top.
void AddPieces(TGame& game, const QByteArray& text) {
    const QList<QByteArray> rows = text.split('\n');
    // The inner bound asks for both characters of a cell, so a lone last character is ignored, and
    // an empty overlay or the empty row after a final newline adds nothing.
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; 2 * x + 1 < rows[y].size(); ++x)
            if (TGamePoint* piece = NewPiece(game, rows[y][2 * x], x, y))
                piece->SetColorIndex(rows[y][2 * x + 1] - '0');
}

// Records the areas the board's widget is asked to paint.
class TPaintLog : public QObject {
public:
    // Grows with every paint event until the test clears it, which it does at each pause of the
    // slide; it then holds what was painted since the last pause.
    QRegion Painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(event)->region();
        // The base class answers false, so the event still reaches the board and it paints as
        // usual; answering true would swallow the paint being measured.
        return QObject::eventFilter(watched, event);
    }
};

// QRect counts its last pixel in: with the 20-pixel cells the tables below assume, Cell(1, 0)
// covers columns 20 to 39 and Cell(2, 0) begins at 40.
QRect Cell(int x, int y) {
    const int s = TGamePoint::CellSize();
    return QRect(s * x, s * y, s, s);
}

// The marker is centred on its cell and juts out equally on all sides. A 28-pixel marker on
// 20-pixel cells has a margin of 4, so on (1, 1) the cell's 20 to 39 becomes 16 to 43.
QRect MarkerAt(int x, int y) {
    const int margin = (TSelection::MarkerSize() - TGamePoint::CellSize()) / 2;
    return Cell(x, y).adjusted(-margin, -margin, margin, margin);
}

} // namespace

// Lets TScene be a column of a test table. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(TScene)

class TestDrawing : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds a test's rows by the test's name with _data added and runs the test once per
    // row, so the two names must change together.
    void pixels_data();
    void pixels();
    void unreadablePicturesStopTheBoard_data();
    void unreadablePicturesStopTheBoard();
    void slideStepRepaintsOnlyItsCells();
};

// Each row is one pixel of one scene, and pixels() builds the board anew for it. Positions are
// board pixels: with 20-pixel cells, (30, 10) is the middle of cell (1, 0).
void TestDrawing::pixels_data() {
    QTest::addColumn<TScene>("scene");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<TColor>("colour");
    // The values must be streamed in the order and with the types of the columns declared above.
    const auto add = [](const char* name, const TScene& scene, QPoint at, TColor colour) {
        QTest::newRow(name) << scene << at << colour;
    };

    // The background is 400 x 300 with its fuchsia square on (0..9, 0..9).
    const TScene empty{"      \n      \n"};
    add("background: drawn at the corner", empty, {10, 10}, FixtureBackground);
    add("background: fuchsia square shows the fill", empty, {0, 0}, WindowFill);
    add("background: fuchsia square to its last pixel", empty, {9, 9}, WindowFill);
    // 21 cells by 16 make a board of 420 x 320, larger than the picture by 20 pixels each way, so
    // there is bare window to the right and below. The far corner is (419, 319).
    const TScene large{QByteArray("  ").repeated(21).append('\n').repeated(16)};
    add("background: last pixel", large, {399, 299}, FixtureBackground);
    add("background: fill right of it", large, {400, 10}, WindowFill);
    add("background: fill below it", large, {10, 300}, WindowFill);
    add("background: fill in the far corner", large, {419, 319}, WindowFill);

    // Walls on (0, 0), (1, 0) and (1, 1). Of each 2-pixel line, the pixel inside the cell shows.
    const TScene block{"W0W0    \n  W0    \n        \n"};
    // Columns 19 and 20 are the two sides of the edge the upper walls share; both are tested
    // because each wall could draw its own half of the line.
    add("block: no line where two walls meet side by side, left", block, {19, 10}, FixtureWall);
    add("block: no line where two walls meet side by side, right", block, {20, 10}, FixtureWall);
    add("block: no line where two walls meet one above the other, top", block, {30, 19},
        FixtureWall);
    add("block: no line where two walls meet one above the other, below", block, {30, 20},
        FixtureWall);
    add("block: left line at the board's edge", block, {0, 10}, clBlue);
    add("block: top line at the board's edge", block, {10, 0}, clBlue);
    add("block: left line is one pixel wide", block, {1, 10}, FixtureWall);
    add("block: bottom line toward an empty cell", block, {10, 19}, clBlue);
    add("block: bottom line is one pixel high", block, {10, 18}, FixtureWall);
    add("block: outer corner closed", block, {39, 0}, clBlue);
    add("block: right line of the upper right wall", block, {39, 10}, clBlue);
    add("block: right line of the lower wall", block, {39, 30}, clBlue);
    add("block: left line of the lower wall", block, {20, 30}, clBlue);
    add("block: bottom line of the lower wall", block, {30, 39}, clBlue);
    // The wall above suppresses the top line here, but the cell to the left is empty, so the left
    // line has to run up to the very first row of the cell.
    add("block: lower wall's left line reaches its corner", block, {20, 20}, clBlue);
    add("block: wall picture inside", block, {30, 30}, FixtureWall);

    // A wall alone on (1, 1), which touches the board's right and bottom edges.
    const TScene single{"    \n  W0\n"};
    add("single wall: left line", single, {20, 30}, clBlue);
    add("single wall: right line", single, {39, 30}, clBlue);
    add("single wall: top line", single, {30, 20}, clBlue);
    add("single wall: bottom line", single, {30, 39}, clBlue);
    // Column 19 belongs to the empty cell next door. The outer half of the 2-pixel line would fall
    // there, and the background must be left as it was.
    add("single wall: left line stays inside", single, {19, 30}, FixtureBackground);
    add("single wall: top line stays inside", single, {30, 19}, FixtureBackground);
    add("single wall: inside of the left line", single, {21, 30}, FixtureWall);
    add("single wall: inside of the right line", single, {38, 30}, FixtureWall);
    add("single wall: inside of the top line", single, {30, 21}, FixtureWall);
    add("single wall: inside of the bottom line", single, {30, 38}, FixtureWall);

    const TScene wallsBesidePieces{"W0B3D1W0\n"};
    // Only another wall joins a wall. The ball and the door fill cells 1 and 2, so the first wall
    // keeps its right line at column 19 and the last its left line at column 60.
    add("wall beside a ball: outlined toward it", wallsBesidePieces, {19, 10}, clBlue);
    add("wall beside a door: outlined toward it", wallsBesidePieces, {60, 10}, clBlue);

    // A fuchsia door over the transparent square, and a red door: a black cross on the
    // diagonals (0, 0)-(19, 19) and (19, 1)-(1, 19).
    const TScene doors{"D4D1\n"};
    // Fuchsia is the transparent colour in the pictures, but here it is a door's own fill. Were it
    // treated as transparent, this pixel would show the window's fill, as the background has a
    // hole beneath it.
    add("door 4: fuchsia fill is opaque", doors, {5, 2}, clFuchsia);
    add("door 4: fuchsia fill off the square", doors, {10, 5}, clFuchsia);
    add("door 4: cross at its corner", doors, {0, 0}, clBlack);
    add("door 4: cross on the diagonal", doors, {2, 2}, clBlack);
    // On this diagonal the column and row within the cell add up to 20, here 18 + 2. That is why
    // the door's exact corners (19, 0) and (0, 19), which add up to 19, are expected in the fill
    // colour further down.
    add("door 4: cross on the other diagonal", doors, {18, 2}, clBlack);
    add("door 1: red fill", doors, {30, 5}, clRed);
    add("door 1: red fill at its top right", doors, {39, 0}, clRed);
    add("door 1: red fill at its bottom left", doors, {20, 19}, clRed);
    add("door 1: cross at the centre", doors, {30, 10}, clBlack);
    add("door 1: cross at the bottom right", doors, {39, 19}, clBlack);
    add("door 1: cross at the top right", doors, {39, 1}, clBlack);
    add("door 1: cross at the bottom left", doors, {21, 19}, clBlack);

    // Every colour digit's door in the colour the level format names for it.
    const TScene everyDoor{"D0D1D2D3D4D5D6D7D8D9\n"};
    // The position in the array is the colour digit, so the order matters.
    const TColor named[] = {clNavy,   clRed,  clGreen, clYellow, clFuchsia,
                            clMaroon, clBlue, clAqua,  clOlive,  clTeal};
    // Column 5, row 2 of each cell lies off both diagonals, so the fill is seen and not the cross;
    // digit 3 is looked up at (65, 2).
    for (int digit = 0; digit < 10; ++digit)
        add(qPrintable(QStringLiteral("door %1: its named colour").arg(digit)), everyDoor,
            {20 * digit + 5, 2}, named[digit]);

    // Tiles are their colour inside a 2-pixel fuchsia border.
    const TScene balls{"B3B1\n"};
    add("ball 3: yellow tile", balls, {10, 10}, clYellow);
    add("ball 3: tile's first inner pixel", balls, {2, 2}, clYellow);
    add("ball 3: border over the square shows the fill", balls, {1, 1}, WindowFill);
    add("ball 1: red tile", balls, {30, 10}, clRed);
    add("ball 1: border shows the background", balls, {21, 10}, FixtureBackground);
    // Column 38 is column 18 of the ball's cell, the first pixel of the right border: the coloured
    // part runs from 2 to 17.
    add("ball 1: right border shows the background", balls, {38, 10}, FixtureBackground);

    // Strips too small for the index: only what the strip has is drawn.
    const TScene narrow{"  B3\n", {}, NoBall, {30, 20}};
    // The tile for colour 3 would begin at column 60 of a strip that is only 30 wide. The ball
    // stands on cell (1, 0) to keep clear of the hole in the background.
    add("narrow strip: the strip's own first tile stays", narrow, {30, 10}, clNavy);
    add("narrow strip: its border stays transparent", narrow, {21, 10}, FixtureBackground);
    const TScene shortStrip{"  B3\n", {}, NoBall, {200, 10}};
    add("short strip: the tile's rows there are", shortStrip, {30, 5}, clYellow);
    add("short strip: below the picture, the background", shortStrip, {30, 15}, FixtureBackground);
    // Of a strip over a million pixels only the ball's cell is made drawable.
    const TScene tallStrip{"  B3\n", {}, NoBall, {200, 6000}};
    // 200 x 6000 makes 1.2 million pixels. The rows added below the real tiles do not matter, as
    // the ball's cell is taken from the top.
    add("strip of 1.2 Mpx: the tile", tallStrip, {30, 10}, clYellow);
    add("strip of 1.2 Mpx: its fuchsia left out", tallStrip, {21, 1}, FixtureBackground);

    // Later pieces lie above earlier ones.
    const TScene ballOnWall{"W0  \n", "B3"};
    // A level's text has room for one piece a cell, so the second piece on the same cell comes
    // from the overlay.
    add("ball above wall: tile", ballOnWall, {10, 10}, clYellow);
    add("ball above wall: wall through the border", ballOnWall, {1, 1}, FixtureWall);
    const TScene wallOnBall{"B3  \n", "W0"};
    add("wall above ball", wallOnBall, {10, 10}, FixtureWall);

    // The marker of a ball on (1, 1) spans board pixels 16 to 43; in its own pixels each
    // arrowhead is lime inside a yellow outline.
    const TScene free{"      \n  B3  \n      \n", {}, {1, 1}};
    // Subtract 16 for the marker's own pixels: this one is (2, 13). The right arrow mirrors it,
    // with its inside at column 25 and its outline at 27, the last.
    add("marker free: left arrow inside", free, {18, 29}, clLime);
    add("marker free: left arrow outline", free, {16, 29}, clYellow);
    add("marker free: left arrow's edge on the cell", free, {20, 26}, clYellow);
    add("marker free: up arrow inside", free, {29, 18}, clLime);
    add("marker free: up arrow outline", free, {29, 16}, clYellow);
    add("marker free: right arrow inside", free, {41, 29}, clLime);
    add("marker free: right arrow outline", free, {43, 29}, clYellow);
    add("marker free: down arrow inside", free, {29, 41}, clLime);
    add("marker free: down arrow outline", free, {29, 43}, clYellow);
    add("marker free: the step of the wedge is left out", free, {16, 27}, FixtureBackground);
    add("marker free: transparent corner", free, {17, 17}, FixtureBackground);
    add("marker free: transparent beside an arrow", free, {16, 24}, FixtureBackground);
    add("marker free: the ball shows through", free, {30, 30}, clYellow);

    const TScene twoClosed{"  W0  \nW0B3  \n      \n", {}, {1, 1}};
    // The wall covers columns 0 to 19, so the wall's own colour shows where a free marker would
    // have lime.
    add("marker walled left: no left arrow", twoClosed, {18, 29}, FixtureWall);
    add("marker walled up: no up arrow", twoClosed, {29, 18}, FixtureWall);
    add("marker walled left and up: right arrow", twoClosed, {41, 29}, clLime);
    add("marker walled left and up: down arrow", twoClosed, {29, 41}, clLime);

    const TScene walledIn{"  W0  \nW0B3W0\n  W0  \n", {}, {1, 1}};
    add("marker walled in: left wall unchanged", walledIn, {18, 29}, FixtureWall);
    add("marker walled in: left wall outline unchanged", walledIn, {16, 29}, FixtureWall);
    add("marker walled in: upper wall unchanged", walledIn, {29, 18}, FixtureWall);
    add("marker walled in: right wall unchanged", walledIn, {41, 29}, FixtureWall);
    add("marker walled in: lower wall unchanged", walledIn, {29, 41}, FixtureWall);
    add("marker walled in: ball unchanged", walledIn, {30, 30}, clYellow);

    // The marker of a ball on (0, 0) starts at (-4, -4): of the left and up arrowheads only
    // their edge on the ball's cell is on the board.
    const TScene corner{"B3    \n      \n", {}, {0, 0}};
    // Marker pixel (4, 13) falls on (0, 9) here, as the marker starts 4 pixels off the board. It
    // is the same edge pixel that a marker on (1, 1) has at (20, 29).
    add("marker in the corner: left arrow's last column", corner, {0, 9}, clYellow);
    add("marker in the corner: up arrow's last row", corner, {9, 0}, clYellow);
    // The fill shows because this pixel is in the ball's transparent border, and the border lies
    // over the background's transparent square.
    add("marker in the corner: nothing more of the left arrow", corner, {1, 9}, WindowFill);
    add("marker in the corner: nothing more of the up arrow", corner, {9, 1}, WindowFill);
    add("marker in the corner: right arrow", corner, {21, 9}, clLime);
    add("marker in the corner: down arrow", corner, {9, 21}, clLime);

    // The marker lies above the piece it points at.
    const TScene ownDoor{"B3D3\n", {}, {0, 0}};
    // Ball and door share colour index 3, which leaves the way to the right open; with door 1 in
    // its place, the same pixel shows the door's red.
    add("marker before its own door: right arrow on the door", ownDoor, {21, 9}, clLime);
    add("marker before its own door: outline on the door", ownDoor, {23, 9}, clYellow);
    const TScene otherDoor{"B3D1\n", {}, {0, 0}};
    add("marker before another door: no right arrow", otherDoor, {21, 9}, clRed);
    const TScene otherBall{"B3B1\n", {}, {0, 0}};
    // Looked up at column 3 of the other ball's cell, not column 1 as for the door: its first two
    // columns are transparent border and would show the background whatever the ball's colour.
    add("marker before another ball: no right arrow", otherBall, {23, 9}, clRed);
}

void TestDrawing::pixels() {
    QFETCH(TScene, scene);
    QFETCH(QPoint, at);
    QFETCH(TColor, colour);

    // The folder and its pictures have to be ready before the game is made, since the board reads
    // its own pictures in the constructor and the pieces' pictures come in with the level.
    TFixtureDir dir;
    if (!scene.Strip.isEmpty()) {
        // The whole strip is decoded into memory before the file of the same name is replaced. A
        // size beyond the picture is allowed: copy() fills the excess with zero pixels, which is
        // how the 6000-row strip comes about.
        const QImage strip(QDir(dir.Path()).filePath(QStringLiteral("ball.sys")));
        dir.Write(QStringLiteral("ball.sys"),
                  TFixtureDir::Png(strip.copy(QRect(QPoint(0, 0), scene.Strip))));
    }
    dir.Write(QStringLiteral("level.gme"), scene.Level);
    TGameFile game(nullptr);
    game.LoadFromFile(QStringLiteral("level.gme"));
    AddPieces(game, scene.Overlay);
    if (scene.Selected != NoBall) {
        // The cast gives null for an empty cell or another piece, so a scene that selects the
        // wrong cell fails here and not later in a puzzling colour.
        auto* ball = dynamic_cast<TBall*>(game.PointAt(scene.Selected.x(), scene.Selected.y()));
        QVERIFY(ball);
        game.Selection()->Select(ball);
    }
    game.SetVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(game.Handle()));

    // grab() has the widget paint itself into a picture, so another window lying over it on the
    // screen cannot change the result.
    const QImage image = game.Handle()->grab().toImage();
    // Reading a pixel outside the picture gives no usable colour; this also catches a board
    // smaller than its row supposes.
    QVERIFY(image.rect().contains(at));
    // Resolved only now because the colour comes from the board's own palette, which needs the
    // widget to exist.
    if (colour == WindowFill)
        colour = game.Handle()->palette().color(QPalette::Window).rgb();
    QCOMPARE(Name(image.pixel(at)), Name(colour));
}

// A row either removes pictures or replaces one by the given bytes. A removed file must be
// reported as one that cannot be opened, a replaced one as one that is no picture.
void TestDrawing::unreadablePicturesStopTheBoard_data() {
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QString>("replaced");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message"); // %1 is the folder

    const QString selection = QStringLiteral("selection.sys");
    const QString background = QStringLiteral("BackGround.sys");
    const QString missing = QStringLiteral("Cannot open file \"%1/%2\". No such file or directory");
    const QString unknown = QStringLiteral("Image format not recognized");
    QByteArray png;
    {
        // This folder serves only to fetch the bytes of a good background; the block ends its life
        // before any row makes a folder of its own.
        TFixtureDir dir;
        QFile file(QDir(dir.Path()).filePath(background));
        QVERIFY(file.open(QIODevice::ReadOnly));
        png = file.readAll();
    }

    // Both arguments are put in at once, so the "%1" passed as the first stays in the text as a
    // place for the folder: it reads "%1/selection.sys" until the test knows its path.
    QTest::newRow("marker picture missing")
        << QStringList{selection} << QString() << QByteArray() << missing.arg("%1", selection);
    QTest::newRow("both missing: the marker's is read first")
        << QStringList{background, selection} << QString() << QByteArray()
        << missing.arg("%1", selection);
    QTest::newRow("background missing")
        << QStringList{background} << QString() << QByteArray() << missing.arg("%1", background);
    QTest::newRow("background empty") << QStringList() << background << QByteArray("") << unknown;
    // The first half still begins as a valid PNG, so recognising the start of the file is not
    // enough to accept it.
    QTest::newRow("background cut in half")
        << QStringList() << background << png.left(png.size() / 2) << unknown;
    QTest::newRow("background is text")
        << QStringList() << background << QByteArray("BackGround\n") << unknown;
    QTest::newRow("marker picture is text")
        << QStringList() << selection << QByteArray("selection\n") << unknown;
}

void TestDrawing::unreadablePicturesStopTheBoard() {
    QFETCH(QStringList, removed);
    QFETCH(QString, replaced);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    TFixtureDir dir;
    for (const QString& name : removed)
        dir.Remove(name);
    if (!replaced.isEmpty())
        dir.Write(replaced, content);

    // Counted before the attempt, so that the last check can tell whether the failed constructor
    // left a window behind.
    const qsizetype windows = QApplication::topLevelWidgets().size();
    QString raised;
    try {
        TGameFile game(nullptr);
        QFAIL("the board was made");
    } catch (const Exception& error) {
        raised = error.Message();
    }
    // arg() is called only where a place for the folder is left; on a text without one it would
    // print a warning.
    QCOMPARE(raised, message.contains(QLatin1String("%1")) ? message.arg(dir.Path()) : message);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
}

// Each step repaints the cell the ball left and the one it entered; when the slide ends, the
// marker's old and new places.
void TestDrawing::slideStepRepaintsOnlyItsCells() {
    TFixtureDir dir;
    TPauseCounter pauses;
    // The ball has five cells in its row, so a slide to the right takes four steps, from column 0
    // to column 4. The three empty rows leave board that must not be repainted.
    dir.Write(QStringLiteral("level.gme"), "B3        \n          \n          \n          \n");
    TGameFile game(nullptr);
    game.LoadFromFile(QStringLiteral("level.gme"));
    game.Selection()->Select(dynamic_cast<TBall*>(game.PointAt(0, 0)));
    game.SetVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(game.Handle()));
    // Lets paints still waiting from the first showing happen before the log is installed, or they
    // would be counted in the first step.
    QApplication::processEvents();

    TPaintLog log;
    game.Handle()->installEventFilter(&log);
    std::vector<QRegion> steps;
    // Called at each pause of the slide: it stores what was painted since the previous one and
    // clears the log, so steps[0] belongs to the first step alone.
    pauses.OnPause = [&](int) {
        steps.push_back(log.Painted);
        log.Painted = QRegion();
    };
    QTest::keyClick(game.Handle(), Qt::Key_Right);
    // Delivers paints still pending after the last pause; they stay in the log for the marker
    // check at the end.
    QApplication::processEvents();

    // Checked first because the loop indexes steps by number.
    QCOMPARE(steps.size(), size_t(4));
    for (int x = 1; x <= 4; ++x) {
        const QRegion& painted = steps[size_t(x - 1)];
        QVERIFY2(!painted.isEmpty(), qPrintable(QStringLiteral("step %1").arg(x)));
        // Step 1 may touch cells 0 and 1, columns 0 to 39, and step 4 cells 3 and 4. Two
        // neighbouring cells unite to an exact rectangle, so nothing between them slips through.
        QVERIFY2(Cell(x - 1, 0).united(Cell(x, 0)).contains(painted.boundingRect()),
                 qPrintable(QStringLiteral("step %1").arg(x)));
    }
    // The united rectangle spans the whole width between the two places, clipped to the board:
    // columns 0 to 99 and rows 0 to 23 of 80. The check thus bounds the final repaint by height,
    // not by the gap between the markers.
    const QRect marker = MarkerAt(0, 0).united(MarkerAt(4, 0)).intersected(game.Handle()->rect());
    QVERIFY(!log.Painted.isEmpty());
    QVERIFY(marker.contains(log.Painted.boundingRect()));
}

QTEST_MAIN(TestDrawing)
#include "test_drawing.moc"
