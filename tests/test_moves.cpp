// Selecting balls and sliding them: how far a move goes and how many pauses it takes, the
// marker during and after a slide, Tab cycling, the board's keys and clicks, and what a slide
// does when the player acts during one of its pauses, down to random sequences of such acts.

#include "support.h"

#include "kgame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <QMap>
#include <QMultiMap>

#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace {

const QPoint NoBall(-1, -1);
const QPoint Gone(-2, -2); // the ball was absorbed

QByteArray Rows(std::initializer_list<const char*> rows) {
    QByteArray text;
    for (const char* row : rows)
        text += QByteArray(row) + '\n';
    return text;
}

QPoint CellOf(const TGamePoint* point) {
    return point ? QPoint(point->X(), point->Y()) : NoBall;
}

QPoint Centre(QPoint cell) {
    return cell * TGamePoint::CellSize() + QPoint(10, 10);
}

// A level read from a file onto a board of its own, with its pauses counted and its wins too.
class TLoadedLevel {
public:
    explicit TLoadedLevel(const QByteArray& level) {
        Dir.Write(QStringLiteral("level.gme"), level);
        Game.LoadFromFile(QStringLiteral("level.gme"));
        Game.SetOnGameWin([this](TComponent*) { ++Wins; });
    }

    void Show() {
        Game.SetVisible(true);
        QVERIFY(QTest::qWaitForWindowExposed(Game.Handle()));
        Game.Handle()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Game.Handle()));
    }

    TBall* BallAt(QPoint cell) const {
        return dynamic_cast<TBall*>(Game.PointAt(cell.x(), cell.y()));
    }
    TBall* FirstBall() const {
        for (int i = 0; i < Game.Points().Count(); ++i)
            if (auto* ball = dynamic_cast<TBall*>(Game.Points().Items(i)))
                return ball;
        return nullptr;
    }
    void Select(QPoint cell) { Game.Selection()->Select(cell == NoBall ? nullptr : BallAt(cell)); }
    QPoint Selected() const { return CellOf(Game.Selection()->Ball()); }

    QList<QPoint> Balls() const {
        QList<QPoint> cells;
        for (int i = 0; i < Game.Points().Count(); ++i)
            if (auto* ball = dynamic_cast<TBall*>(Game.Points().Items(i)))
                cells << CellOf(ball);
        return cells;
    }

    QWidget* Widget() const { return Game.Handle(); }
    const TSelection& Marker() const { return *Game.Selection(); }
    // Where the marker frames a ball on the cell: 4 pixels beyond it on every side.
    static QPoint Framing(QPoint cell) { return cell * TGamePoint::CellSize() - QPoint(4, 4); }
    QPoint MarkerAt() const { return QPoint(Marker().Left(), Marker().Top()); }

    void Move(TDirection direction) const { Push(*Game.Selection(), direction); }

    TFixtureDir Dir;
    TPauseCounter Pauses;
    TErrorLog Errors;
    TGameFile Game{nullptr};
    int Wins = 0;
};

// A burst of keys as X delivers it to the game: all that came during a pause are taken by the
// next step's events, each inside the slide the one before started, and one that starts no
// slide hands on to the next at once. Qt takes posted events in a nested event processing only
// when they were posted after the outer one began, so each key is posted as the one before
// reaches the board, and delivered there and then if the board takes it without a slide.
class TKeyBurst : public QObject {
public:
    explicit TKeyBurst(QWidget* board) : FBoard(board) { FBoard->installEventFilter(this); }

    void Send(const QList<Qt::Key>& keys) {
        const bool idle = FPending.isEmpty() && !FPosted;
        FPending += keys;
        if (idle)
            PostNext();
    }
    bool Pending() const { return !FPending.isEmpty() || FPosted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != FBoard || event->type() != QEvent::KeyRelease || event == FPassing)
            return false;
        FPosted = false;
        PostNext();
        QEvent* const outer = std::exchange(FPassing, event);
        QCoreApplication::sendEvent(FBoard, event);
        FPassing = outer;
        if (FPosted) // no slide took the next key in its events
            QCoreApplication::sendPostedEvents(FBoard);
        return true;
    }

private:
    void PostNext() {
        if (FPending.isEmpty())
            return;
        const Qt::Key key = FPending.takeFirst();
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(FBoard, new QKeyEvent(type, key, Qt::NoModifier));
        FPosted = true;
    }

    QWidget* FBoard;
    QList<Qt::Key> FPending;
    bool FPosted = false;
    QEvent* FPassing = nullptr; // the release being handed to the board
};

// What the player does during a pause of a slide.
enum TAct {
    actNone,
    actMoveDown,
    actTab,
    actClick,
    actClear,
    actRestart,
    actLoad,
    actDelete,
    actPlace // the selected ball put on the target cell, by something other than a slide
};

constexpr Qt::Key ArrowKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};

} // namespace

class TestMoves : public QObject {
    Q_OBJECT

private slots:
    void slide_data();
    void slide();
    void markerDuringAndAfterSlide_data();
    void markerDuringAndAfterSlide();
    void tabCycling_data();
    void tabCycling();
    void keys_data();
    void keys();
    void keysActOnRelease();
    void clickSelectsBall_data();
    void clickSelectsBall();
    void clickOnShownMarker_data();
    void clickOnShownMarker();
    void actDuringSlide_data();
    void actDuringSlide();
    void keysDuringSlide_data();
    void keysDuringSlide();
    void stormEndsWithinASecondOfItsLastKey_data();
    void stormEndsWithinASecondOfItsLastKey();
    void nestedSlidesStopAtTheBound();
    void nestedSlideTakesLessThanHalfItsStack();
    void fastPlayOnAnOpenRoomRefusesNoMove();
    void slidesCutShortByANewLevelEndWithoutAPause();
    void slideEndedByAnErrorIsNoLongerUnderWay();
    void randomActsDuringSlides();
};

void TestMoves::slide_data() {
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<QPoint>("from"); // the selected ball; none: the first ball, unselected
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("pauses");
    QTest::addColumn<int>("wins");

    QTest::newRow("no ball selected")
        << Rows({"B1    W0"}) << NoBall << int(dRight) << QPoint(0, 0) << 0 << 0;
    QTest::newRow("wall beside it")
        << Rows({"B1W0"}) << QPoint(0, 0) << int(dRight) << QPoint(0, 0) << 0 << 0;
    QTest::newRow("ball beside it")
        << Rows({"  ", "B1", "B2"}) << QPoint(0, 1) << int(dDown) << QPoint(0, 1) << 0 << 0;
    QTest::newRow("door of another colour beside it")
        << Rows({"D2B1"}) << QPoint(1, 0) << int(dLeft) << QPoint(1, 0) << 0 << 0;
    QTest::newRow("column 0 pushed left")
        << Rows({"B1    "}) << QPoint(0, 0) << int(dLeft) << QPoint(0, 0) << 0 << 0;
    QTest::newRow("row 0 pushed up")
        << Rows({"B1", "  "}) << QPoint(0, 0) << int(dUp) << QPoint(0, 0) << 0 << 0;
    QTest::newRow("door of its colour beside it, last ball")
        << Rows({"B1D1"}) << QPoint(0, 0) << int(dRight) << Gone << 1 << 1;
    QTest::newRow("door of its colour beside it, balls left")
        << Rows({"  D3", "  B3", "B3  "}) << QPoint(1, 1) << int(dUp) << Gone << 1 << 0;
    QTest::newRow("three cells, then a wall")
        << Rows({"B1      W0"}) << QPoint(0, 0) << int(dRight) << QPoint(3, 0) << 4 << 0;
    QTest::newRow("four cells to the right edge")
        << Rows({"B1        "}) << QPoint(0, 0) << int(dRight) << QPoint(4, 0) << 4 << 0;
    QTest::newRow("four cells to the left edge")
        << Rows({"        B1"}) << QPoint(4, 0) << int(dLeft) << QPoint(0, 0) << 4 << 0;
    QTest::newRow("two cells to the bottom edge")
        << Rows({"B1", "  ", "  "}) << QPoint(0, 0) << int(dDown) << QPoint(0, 2) << 2 << 0;
    QTest::newRow("two cells to the top edge")
        << Rows({"  ", "  ", "B1"}) << QPoint(0, 2) << int(dUp) << QPoint(0, 0) << 2 << 0;
    QTest::newRow("door of another colour stops it")
        << Rows({"B1    D2"}) << QPoint(0, 0) << int(dRight) << QPoint(2, 0) << 3 << 0;
    QTest::newRow("into a door of its colour")
        << Rows({"D4", "  ", "  ", "B4"}) << QPoint(0, 3) << int(dUp) << Gone << 3 << 1;
    QTest::newRow("no balls at all")
        << Rows({"W0  D1", "  W0  "}) << NoBall << int(dRight) << NoBall << 0 << 0;
}

void TestMoves::slide() {
    QFETCH(QByteArray, level);
    QFETCH(QPoint, from);
    QFETCH(int, direction);
    QFETCH(QPoint, to);
    QFETCH(int, pauses);
    QFETCH(int, wins);

    TLoadedLevel board(level);
    if (from != NoBall)
        board.Select(from);
    const TWeakRef<TBall> ball(from == NoBall ? board.FirstBall() : board.BallAt(from));
    QCOMPARE(CellOf(ball.Get()), from == NoBall && to != NoBall ? to : from);
    const int balls = board.Game.BallCount();

    board.Move(TDirection(direction));

    QCOMPARE(board.Pauses.Count(), pauses);
    QCOMPARE(board.Wins, wins);
    if (to == Gone) {
        QVERIFY(!ball);
        QCOMPARE(board.Game.BallCount(), balls - 1);
        QCOMPARE(board.Marker().Ball(), nullptr);
        QVERIFY(!board.Marker().Visible());
    } else {
        QCOMPARE(CellOf(ball.Get()), to);
        QCOMPARE(board.Game.BallCount(), balls);
        QCOMPARE(board.Game.PointAt(to.x(), to.y()), ball.Get());
    }
    if (from != NoBall && to != Gone) {
        QCOMPARE(board.Marker().Ball(), ball.Get());
        QVERIFY(board.Marker().Visible());
        QCOMPARE(board.MarkerAt(), TLoadedLevel::Framing(to));
    }
    QCOMPARE(board.Balls().size(), board.Game.BallCount());
}

void TestMoves::markerDuringAndAfterSlide_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("shownWhileSliding");

    QTest::newRow("right") << int(Qt::Key_Right) << QPoint(5, 3) << true;
    QTest::newRow("left") << int(Qt::Key_Left) << QPoint(1, 3) << true;
    QTest::newRow("down") << int(Qt::Key_Down) << QPoint(3, 5) << true;
    QTest::newRow("up") << int(Qt::Key_Up) << QPoint(3, 1) << false;
}

// The ball slides two cells toward a wall; the marker waits at the start (or hides, upwards),
// then frames the ball above the wall its overhang covers.
void TestMoves::markerDuringAndAfterSlide() {
    QFETCH(int, key);
    QFETCH(QPoint, to);
    QFETCH(bool, shownWhileSliding);

    TLoadedLevel board(Rows({"      W0      ", "              ", "              ", "W0    B1    W0",
                             "              ", "              ", "      W0      "}));
    board.Show();
    const QPoint from(3, 3);
    board.Select(from);
    QVERIFY(board.Marker().Visible());

    QList<QPoint> seenAt;
    QList<bool> seenShown;
    board.Pauses.OnPause = [&](int) {
        seenAt << board.MarkerAt();
        seenShown << board.Marker().Visible();
    };
    QTest::keyClick(board.Widget(), Qt::Key(key));

    QCOMPARE(board.Pauses.Count(), 3);
    QCOMPARE(seenShown, QList<bool>(3, shownWhileSliding));
    if (shownWhileSliding)
        QCOMPARE(seenAt, QList<QPoint>(3, TLoadedLevel::Framing(from)));
    QCOMPARE(board.Selected(), to);
    QVERIFY(board.Marker().Visible());
    QCOMPARE(board.MarkerAt(), TLoadedLevel::Framing(to));

    // The wall the ball stopped at was created after the marker; the marker's overhang over
    // it is still the marker's.
    const QPoint step = (to - from) / 2;
    const QPoint overhang = Centre(to) + step * 11;
    QVERIFY(dynamic_cast<TWall*>(board.Game.PointAt((to + step).x(), (to + step).y())));
    QCOMPARE(board.Game.ControlAtPos(overhang), &board.Marker());
}

void TestMoves::tabCycling_data() {
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<QPoint>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("expected");

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int tab = Qt::Key_Tab;
    const int backtab = Qt::Key_Backtab; // what Qt makes of Shift+Tab

    // Pieces in file order: 0 ball, 1 wall, 2 ball, 3 door, 4 ball.
    const QByteArray five = Rows({"B1W0", "B2D2", "B3"});
    QTest::newRow("none, forward: first ball") << five << NoBall << tab << none << QPoint(0, 0);
    QTest::newRow("none, back: index N-2 first")
        << Rows({"B1W0B2W0B3"}) << NoBall << backtab << shift << QPoint(2, 0);
    QTest::newRow("none, back: down to index 0")
        << Rows({"B1W0W0D1"}) << NoBall << backtab << shift << QPoint(0, 0);
    QTest::newRow("none, back: index N-1 last")
        << Rows({"W0D1B1"}) << NoBall << backtab << shift << QPoint(2, 0);
    QTest::newRow("forward past a wall") << five << QPoint(0, 0) << tab << none << QPoint(0, 1);
    QTest::newRow("forward past a door") << five << QPoint(0, 1) << tab << none << QPoint(0, 2);
    QTest::newRow("forward wraps") << five << QPoint(0, 2) << tab << none << QPoint(0, 0);
    QTest::newRow("back past a door") << five << QPoint(0, 2) << backtab << shift << QPoint(0, 1);
    QTest::newRow("back wraps") << five << QPoint(0, 0) << backtab << shift << QPoint(0, 2);
    QTest::newRow("back as Tab with Shift") << five << QPoint(0, 0) << tab << shift << QPoint(0, 2);
    QTest::newRow("back-tab key alone") << five << QPoint(0, 0) << backtab << none << QPoint(0, 2);
    QTest::newRow("one ball, forward")
        << Rows({"W0B1D1"}) << QPoint(1, 0) << tab << none << QPoint(1, 0);
    QTest::newRow("one ball, back")
        << Rows({"W0B1D1"}) << QPoint(1, 0) << backtab << shift << QPoint(1, 0);
    QTest::newRow("only piece a ball")
        << Rows({"B1"}) << QPoint(0, 0) << tab << none << QPoint(0, 0);
    QTest::newRow("no ball, forward") << Rows({"W0D1"}) << NoBall << tab << none << NoBall;
    QTest::newRow("no ball, back") << Rows({"W0D1"}) << NoBall << backtab << shift << NoBall;
    QTest::newRow("empty board") << QByteArray() << NoBall << tab << none << NoBall;
}

void TestMoves::tabCycling() {
    QFETCH(QByteArray, level);
    QFETCH(QPoint, selected);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, expected);

    TLoadedLevel board(level);
    board.Show();
    board.Select(selected);
    QTest::keyClick(board.Widget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(board.Selected(), expected);
    QCOMPARE(board.Marker().Visible(), expected != NoBall);
    if (expected != NoBall)
        QCOMPARE(board.MarkerAt(), TLoadedLevel::Framing(expected));
    QCOMPARE(board.Pauses.Count(), 0);
}

void TestMoves::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("selected"); // after the key; (0, 0) is selected before it
    QTest::addColumn<QPoint>("first");    // where the ball from (0, 0) is then

    const QPoint start(0, 0);
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << QPoint(1, 1) << start;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << QPoint(1, 1)
                              << start;
    QTest::newRow("Alt+Tab") << int(Qt::Key_Tab) << int(Qt::AltModifier) << QPoint(1, 1) << start;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << QPoint(3, 1)
                               << start;
    QTest::newRow("Ctrl+Shift+Tab")
        << int(Qt::Key_Backtab) << int(Qt::ShiftModifier | Qt::ControlModifier) << QPoint(3, 1)
        << start;
    QTest::newRow("Right") << int(Qt::Key_Right) << int(Qt::NoModifier) << QPoint(4, 0)
                           << QPoint(4, 0);
    QTest::newRow("Shift+Right") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << QPoint(4, 0)
                                 << QPoint(4, 0);
    QTest::newRow("Ctrl+Alt+Right")
        << int(Qt::Key_Right) << int(Qt::ControlModifier | Qt::AltModifier) << QPoint(4, 0)
        << QPoint(4, 0);
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << QPoint(0, 2)
                               << QPoint(0, 2);
    QTest::newRow("Shift+Left, at the edge")
        << int(Qt::Key_Left) << int(Qt::ShiftModifier) << start << start;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << start << start;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << start << start;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << start << start;
    QTest::newRow("letter") << int(Qt::Key_D) << int(Qt::NoModifier) << start << start;
    QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << start << start;
    QTest::newRow("Home") << int(Qt::Key_Home) << int(Qt::NoModifier) << start << start;
    QTest::newRow("keypad 6") << int(Qt::Key_6) << int(Qt::KeypadModifier) << start << start;
    // Qt gives these characters the codes that the arrow keys have on the board.
    QTest::newRow("apostrophe") << int(Qt::Key_Apostrophe) << int(Qt::NoModifier) << start << start;
    QTest::newRow("left parenthesis")
        << int(Qt::Key_ParenLeft) << int(Qt::ShiftModifier) << start << start;
}

void TestMoves::keys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, selected);
    QFETCH(QPoint, first);

    // Pieces in file order: 0 ball, 1 wall, 2 ball, 3 ball.
    TLoadedLevel board(Rows({"B1        W0", "  B2  B3    ", "            "}));
    board.Show();
    const TWeakRef<TBall> ball(board.BallAt(QPoint(0, 0)));
    board.Select(QPoint(0, 0));
    QTest::keyClick(board.Widget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(board.Selected(), selected);
    QCOMPARE(CellOf(ball.Get()), first);
}

void TestMoves::keysActOnRelease() {
    TLoadedLevel board(Rows({"B1      W0", "B2        "}));
    board.Show();
    board.Select(QPoint(0, 0));

    QTest::keyPress(board.Widget(), Qt::Key_Right);
    QCOMPARE(board.Balls(), (QList<QPoint>{{0, 0}, {0, 1}}));
    QCOMPARE(board.Pauses.Count(), 0);
    QTest::keyRelease(board.Widget(), Qt::Key_Right);
    QCOMPARE(board.Balls(), (QList<QPoint>{{3, 0}, {0, 1}}));

    QTest::keyPress(board.Widget(), Qt::Key_Tab);
    QCOMPARE(board.Selected(), QPoint(3, 0));
    QTest::keyRelease(board.Widget(), Qt::Key_Tab);
    QCOMPARE(board.Selected(), QPoint(0, 1));

    // Shift counts when Tab is released, not when it was pressed.
    QTest::keyPress(board.Widget(), Qt::Key_Tab);
    QTest::keyRelease(board.Widget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(board.Selected(), QPoint(3, 0));
}

void TestMoves::clickSelectsBall_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("selected");

    QTest::newRow("left button, ball's centre")
        << int(Qt::LeftButton) << Centre(QPoint(2, 1)) << QPoint(2, 1);
    QTest::newRow("right button, ball's corner")
        << int(Qt::RightButton) << QPoint(40, 20) << QPoint(2, 1);
    QTest::newRow("middle button, ball's far corner")
        << int(Qt::MiddleButton) << QPoint(59, 39) << QPoint(2, 1);
    QTest::newRow("on a wall") << int(Qt::LeftButton) << Centre(QPoint(0, 1)) << QPoint(4, 0);
    QTest::newRow("on a door") << int(Qt::LeftButton) << Centre(QPoint(1, 0)) << QPoint(4, 0);
    QTest::newRow("on an empty cell")
        << int(Qt::LeftButton) << Centre(QPoint(0, 0)) << QPoint(4, 0);
}

void TestMoves::clickSelectsBall() {
    QFETCH(int, button);
    QFETCH(QPoint, at);
    QFETCH(QPoint, selected);

    TLoadedLevel board(Rows({"  D1    B3", "W0  B2    "}));
    board.Show();
    board.Select(QPoint(4, 0));
    board.Widget()->clearFocus();
    QVERIFY(!board.Game.Focused());

    QTest::mouseClick(board.Widget(), Qt::MouseButton(button), Qt::NoModifier, at);
    QCOMPARE(board.Selected(), selected);
    QCOMPARE(board.MarkerAt(), TLoadedLevel::Framing(selected));
    if (selected != QPoint(4, 0))
        QVERIFY(board.Game.Focused());
}

void TestMoves::clickOnShownMarker_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("markerShown");
    QTest::addColumn<QPoint>("selected");

    // The marker around (1, 1) reaches 4 pixels into the ball on (2, 1): x 40 to 43.
    QTest::newRow("under the marker") << QPoint(41, 30) << true << QPoint(1, 1);
    QTest::newRow("marker's last pixel") << QPoint(43, 30) << true << QPoint(1, 1);
    QTest::newRow("just past the marker") << QPoint(44, 30) << true << QPoint(2, 1);
    QTest::newRow("marker hidden") << QPoint(41, 30) << false << QPoint(2, 1);
}

void TestMoves::clickOnShownMarker() {
    QFETCH(QPoint, at);
    QFETCH(bool, markerShown);
    QFETCH(QPoint, selected);

    TLoadedLevel board(Rows({"      ", "  B1B2", "      "}));
    board.Show();
    board.Select(QPoint(1, 1));
    board.Game.Selection()->SetShown(markerShown);
    QTest::mouseClick(board.Widget(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(board.Selected(), selected);
}

void TestMoves::actDuringSlide_data() {
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("pause"); // the pause in which the player acts
    QTest::addColumn<int>("act");
    QTest::addColumn<QPoint>("target"); // the cell clicked or whose piece is destroyed
    QTest::addColumn<QList<QPoint>>("balls");
    QTest::addColumn<QPoint>("selected");
    QTest::addColumn<int>("pauses");
    QTest::addColumn<int>("wins");

    const QByteArray box = Rows({"W0W0W0W0W0W0W0W0", "W0B1          W0", "W0            W0",
                                 "W0            W0", "W0        W0  W0", "W0W0W0W0W0W0W0W0"});
    // Right from (1, 1): in the first pause the ball goes down from (2, 1) to (2, 4) in four
    // pauses; the outer slide goes on along row 4, to the wall on (5, 4), in three more.
    QTest::newRow("nested move of the same ball")
        << box << QPoint(1, 1) << int(dRight) << 1 << int(actMoveDown) << NoBall
        << QList<QPoint>{{4, 4}} << QPoint(4, 4) << 8 << 0;

    // Right from (0, 0); the ball on (0, 1) is selected in the first pause. The first ball
    // slides on to the edge and the other stays; the marker then frames the selection. (Once
    // the selected ball took over the rest of the slide and jumped along its own row.)
    const QByteArray two = Rows({"B1              ", "B2      W0      "});
    QTest::newRow("Tab selects another ball")
        << two << QPoint(0, 0) << int(dRight) << 1 << int(actTab) << NoBall
        << QList<QPoint>{{7, 0}, {0, 1}} << QPoint(0, 1) << 7 << 0;
    QTest::newRow("click selects another ball")
        << two << QPoint(0, 0) << int(dRight) << 1 << int(actClick) << QPoint(0, 1)
        << QList<QPoint>{{7, 0}, {0, 1}} << QPoint(0, 1) << 7 << 0;
    // The door of colour 2 stops the first ball; the ball of colour 2 selected in that pause
    // is far from it and stays. (Once the door took it from there.)
    QTest::newRow("door in front keeps off the newly selected ball")
        << Rows({"B1  D2", "B2    "}) << QPoint(0, 0) << int(dRight) << 2 << int(actTab) << NoBall
        << QList<QPoint>{{1, 0}, {0, 1}} << QPoint(0, 1) << 2 << 0;

    // The sliding ball still goes into its door when another ball was selected on the way.
    QTest::newRow("the sliding ball absorbed after a Tab")
        << Rows({"B1    D1", "B2      "}) << QPoint(0, 0) << int(dRight) << 1 << int(actTab)
        << NoBall << QList<QPoint>{{0, 1}} << QPoint(0, 1) << 3 << 0;

    const QByteArray run = Rows({"B1            W0"});
    QTest::newRow("Clear") << run << QPoint(0, 0) << int(dRight) << 2 << int(actClear) << NoBall
                           << QList<QPoint>{} << NoBall << 2 << 0;
    QTest::newRow("Restart") << run << QPoint(0, 0) << int(dRight) << 2 << int(actRestart) << NoBall
                             << QList<QPoint>{{0, 0}} << NoBall << 2 << 0;
    QTest::newRow("Restart in the last pause")
        << run << QPoint(0, 0) << int(dRight) << 7 << int(actRestart) << NoBall
        << QList<QPoint>{{0, 0}} << NoBall << 7 << 0;
    QTest::newRow("another level loaded")
        << run << QPoint(0, 0) << int(dRight) << 3 << int(actLoad) << NoBall
        << QList<QPoint>{{1, 0}, {1, 1}} << NoBall << 3 << 0;
    QTest::newRow("Restart of a ball about to be absorbed")
        << Rows({"B1  D1"}) << QPoint(0, 0) << int(dRight) << 2 << int(actRestart) << NoBall
        << QList<QPoint>{{0, 0}} << NoBall << 2 << 0;

    // Right from (1, 1) to (2, 1), then down into the door on (2, 2) in a nested slide.
    const QByteArray nestedDoor = Rows({"W0W0W0W0W0", "W0B1    W0", "W0  D1  W0", "W0W0W0W0W0"});
    QTest::newRow("absorbed in a nested slide, the win")
        << nestedDoor << QPoint(1, 1) << int(dRight) << 1 << int(actMoveDown) << NoBall
        << QList<QPoint>{} << NoBall << 2 << 1;
    QTest::newRow("absorbed in a nested slide, balls left")
        << nestedDoor + Rows({"B1"}) << QPoint(1, 1) << int(dRight) << 1 << int(actMoveDown)
        << NoBall << QList<QPoint>{{0, 4}} << NoBall << 2 << 0;

    // A door takes only a ball still in front of it: the ball went down in the pause.
    QTest::newRow("door in front, the ball moved away in the pause")
        << Rows({"B1D1", "    ", "    "}) << QPoint(0, 0) << int(dRight) << 1 << int(actMoveDown)
        << NoBall << QList<QPoint>{{0, 2}} << QPoint(0, 2) << 3 << 0;
    // The range's next cell is no longer beside the ball: the slide ends there, with no pause.
    QTest::newRow("the sliding ball put elsewhere")
        << run << QPoint(0, 0) << int(dRight) << 2 << int(actPlace) << QPoint(5, 0)
        << QList<QPoint>{{5, 0}} << QPoint(5, 0) << 2 << 0;

    QTest::newRow("door in front destroyed")
        << Rows({"B1  D1"}) << QPoint(0, 0) << int(dRight) << 2 << int(actDelete) << QPoint(2, 0)
        << QList<QPoint>{{1, 0}} << QPoint(1, 0) << 2 << 0;
    QTest::newRow("wall in front destroyed")
        << Rows({"  W0    ", "        ", "        ", "  B1    "}) << QPoint(1, 3) << int(dUp) << 3
        << int(actDelete) << QPoint(1, 0) << QList<QPoint>{{1, 1}} << QPoint(1, 1) << 3 << 0;
    QTest::newRow("ball in front destroyed")
        << Rows({"B2  B1"}) << QPoint(2, 0) << int(dLeft) << 2 << int(actDelete) << QPoint(0, 0)
        << QList<QPoint>{{1, 0}} << QPoint(1, 0) << 2 << 0;
    QTest::newRow("the sliding ball destroyed")
        << run << QPoint(0, 0) << int(dRight) << 2 << int(actDelete) << QPoint(2, 0)
        << QList<QPoint>{} << NoBall << 2 << 0;
}

// Each act comes in one pause of a slide, as if handled among the events processed there.
void TestMoves::actDuringSlide() {
    QFETCH(QByteArray, level);
    QFETCH(QPoint, from);
    QFETCH(int, direction);
    QFETCH(int, pause);
    QFETCH(int, act);
    QFETCH(QPoint, target);
    QFETCH(QList<QPoint>, balls);
    QFETCH(QPoint, selected);
    QFETCH(int, pauses);
    QFETCH(int, wins);

    TLoadedLevel board(level);
    board.Dir.Write(QStringLiteral("other.gme"), Rows({"W0B3", "  B4"}));
    board.Show();
    board.Select(from);
    board.Pauses.OnPause = [&](int count) {
        if (count != pause)
            return;
        switch (TAct(act)) {
        case actNone:
            break;
        case actMoveDown:
            board.Move(dDown);
            break;
        case actTab:
            QTest::keyClick(board.Widget(), Qt::Key_Tab);
            break;
        case actClick:
            QTest::mouseClick(board.Widget(), Qt::LeftButton, Qt::NoModifier, Centre(target));
            break;
        case actClear:
            board.Game.Clear();
            break;
        case actRestart:
            board.Game.Restart();
            break;
        case actLoad:
            board.Game.LoadFromFile(QStringLiteral("other.gme"));
            break;
        case actDelete:
            delete board.Game.PointAt(target.x(), target.y());
            break;
        case actPlace:
            board.Game.Selection()->Ball()->SetX(target.x());
            board.Game.Selection()->Ball()->SetY(target.y());
            break;
        }
    };
    board.Move(TDirection(direction));
    QApplication::processEvents();

    QCOMPARE(board.Balls(), balls);
    QCOMPARE(board.Game.BallCount(), balls.size());
    QCOMPARE(board.Selected(), selected);
    if (selected != NoBall)
        QCOMPARE(board.MarkerAt(), TLoadedLevel::Framing(selected));
    else
        QVERIFY(!board.Marker().Visible());
    QCOMPARE(board.Pauses.Count(), pauses);
    QCOMPARE(board.Wins, wins);
    QCOMPARE(board.Errors.Messages, QStringList());

    // Nothing of the interrupted slide is left behind: the board still plays.
    board.Pauses.OnPause = nullptr;
    QTest::keyClick(board.Widget(), Qt::Key_Tab);
    if (!balls.isEmpty())
        QVERIFY(board.Marker().Ball());
    for (Qt::Key key : ArrowKeys)
        QTest::keyClick(board.Widget(), key);
    QCOMPARE(board.Game.BallCount(), board.Balls().size());
}

// The player's keys and clicks, each before the first slide or in a numbered pause ("3 Tab",
// "4 click 1,3": a click on that cell). However they come, a ball moves one cell at a time,
// only ever into the cell beside it: at every pause each ball stands where it stood at the
// one before, or next to it.
void TestMoves::keysDuringSlide_data() {
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<QStringList>("play");
    QTest::addColumn<QList<QPoint>>("balls");
    QTest::addColumn<QPoint>("selected");
    QTest::addColumn<int>("pauses");

    // The green ball is walled in with its door beyond the wall; Tab and Left send the red ball
    // along its corridor, and the green ball is selected on the way. The red ball reaches the
    // corridor's end; the green one stays where it is, its door too. (Once the green ball went
    // through the wall into its door, and the red one stopped half-way.)
    const QByteArray walledIn =
        Rows({"W0W0W0W0W0W0W0W0W0W0W0W0", "W0                  B1W0", "W0W0W0W0W0W0W0W0W0W0W0W0",
              "W0B2W0D2              W0", "W0W0W0W0W0W0W0W0W0W0W0W0"});
    const QList<QPoint> walledInAfter = {{1, 1}, {1, 3}};
    QTest::newRow("walled-in ball, Tab in the slide's third pause")
        << walledIn << QStringList{"Tab", "Left", "3 Tab"} << walledInAfter << QPoint(1, 3) << 10;
    QTest::newRow("walled-in ball, clicked in the slide's third pause")
        << walledIn << QStringList{"Tab", "Left", "3 click 1,3"} << walledInAfter << QPoint(1, 3)
        << 10;

    // A corridor of 20 cells. Right, and Right again twice on the way: the ball goes on to the
    // wall and stays there, and the slides the later keys overtook end with no pause of their
    // own. (Once it jumped back 9 cells, then 14, and slid to the wall again each time.)
    const QByteArray corridor = Rows({"W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0",
                                      "W0B1                                      W0",
                                      "W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0"});
    QTest::newRow("corridor, Right and twice more Right on the way")
        << corridor << QStringList{"Tab", "Right", "4 Right", "9 Right"} << QList<QPoint>{{20, 1}}
        << QPoint(20, 1) << 20;
    QTest::newRow("corridor, Right and then Left on the way")
        << corridor << QStringList{"Tab", "Right", "4 Left"} << QList<QPoint>{{1, 1}}
        << QPoint(1, 1) << 9;

    // A bend: Down in the first pause of Right, and the slide to the right goes on along the
    // bottom row, into the room's far corner (1 + 4 pauses down, 3 along the bottom).
    const QByteArray room = Rows({"W0W0W0W0W0W0", "W0B1      W0", "W0        W0", "W0        W0",
                                  "W0        W0", "W0W0W0W0W0W0"});
    QTest::newRow("room, Right bent Down in its first pause")
        << room << QStringList{"Tab", "Right", "1 Down"} << QList<QPoint>{{4, 4}} << QPoint(4, 4)
        << 8;
}

void TestMoves::keysDuringSlide() {
    QFETCH(QByteArray, level);
    QFETCH(QStringList, play);
    QFETCH(QList<QPoint>, balls);
    QFETCH(QPoint, selected);
    QFETCH(int, pauses);

    TLoadedLevel board(level);
    board.Show();
    const QMap<QString, Qt::Key> keys = {{"Tab", Qt::Key_Tab},
                                         {"Left", Qt::Key_Left},
                                         {"Right", Qt::Key_Right},
                                         {"Up", Qt::Key_Up},
                                         {"Down", Qt::Key_Down}};
    auto act = [&](const QString& what) {
        if (what.startsWith(QStringLiteral("click "))) {
            const QStringList cell = what.mid(6).split(',');
            const QPoint at(cell[0].toInt(), cell[1].toInt());
            QTest::mouseClick(board.Widget(), Qt::LeftButton, Qt::NoModifier, Centre(at));
        } else {
            QVERIFY2(keys.contains(what), qPrintable(what));
            QTest::keyClick(board.Widget(), keys[what]);
        }
    };
    QMultiMap<int, QString> inPause;
    QStringList before;
    for (const QString& entry : play) {
        const qsizetype space = entry.indexOf(' ');
        bool numbered = false;
        const int pause = space > 0 ? entry.left(space).toInt(&numbered) : 0;
        if (numbered)
            inPause.insert(pause, entry.mid(space + 1));
        else
            before << entry;
    }

    std::vector<std::pair<TWeakRef<TBall>, QPoint>> seen;
    for (int i = 0; i < board.Game.Points().Count(); ++i)
        if (auto* ball = dynamic_cast<TBall*>(board.Game.Points().Items(i)))
            seen.emplace_back(TWeakRef<TBall>(ball), CellOf(ball));
    QStringList jumps;
    board.Pauses.OnPause = [&](int count) {
        for (auto& [ball, cell] : seen) {
            if (!ball)
                continue;
            const QPoint now = CellOf(ball.Get());
            if ((now - cell).manhattanLength() > 1)
                jumps << QStringLiteral("pause %1: (%2, %3) to (%4, %5)")
                             .arg(count)
                             .arg(cell.x())
                             .arg(cell.y())
                             .arg(now.x())
                             .arg(now.y());
            cell = now;
        }
        const QStringList acts = inPause.values(count);
        for (auto it = acts.rbegin(); it != acts.rend(); ++it) // QMultiMap keeps the last first
            act(*it);
    };
    for (const QString& what : before)
        act(what);

    QVERIFY2(jumps.isEmpty(), qPrintable(jumps.join(QStringLiteral("; "))));
    QCOMPARE(board.Balls(), balls);
    QCOMPARE(board.Game.BallCount(), balls.size());
    QCOMPARE(board.Selected(), selected);
    QVERIFY(board.Marker().Visible());
    QCOMPARE(board.MarkerAt(), TLoadedLevel::Framing(selected));
    QCOMPARE(board.Pauses.Count(), pauses);
    QCOMPARE(board.Wins, 0);
    // What stood still is still there: the walls and doors, each on its cell.
    for (int i = 0; i < board.Game.Points().Count(); ++i) {
        const TGamePoint* point = board.Game.Points().Items(i);
        QCOMPARE(board.Game.PointAt(point->X(), point->Y()), point);
    }
}

void TestMoves::stormEndsWithinASecondOfItsLastKey_data() {
    QTest::addColumn<int>("keys");
    QTest::newRow("100 keys") << 100;
    QTest::newRow("2,000 keys") << 2000;
}

// Left and Right by turns, as fast as a player drumming on the keys can send them: 100 in 0.2
// s, so 25 come in each pause, and each, taken by the events of a step, nests a slide in the
// one before. After the last, the board is still within a second, 20 pauses: only the
// innermost slide runs on, and each slide it overtook ends without another pause. (Unwinding
// once paused again at every level: 100 keys kept the ball moving for a minute.)
void TestMoves::stormEndsWithinASecondOfItsLastKey() {
    QFETCH(int, keys);
    constexpr int KeysPerPause = 25;
    TLoadedLevel board(Rows({"W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0",
                             "W0B1                                      W0",
                             "W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0"}));
    board.Show();
    board.Select(QPoint(1, 1));
    TKeyBurst burst(board.Widget());
    int sent = 0;
    int lastKeyPause = 0;
    auto send = [&] {
        QList<Qt::Key> batch;
        for (; batch.size() < KeysPerPause && sent < keys; ++sent)
            batch << (sent % 2 == 0 ? Qt::Key_Right : Qt::Key_Left);
        burst.Send(batch);
        lastKeyPause = board.Pauses.Count();
    };
    int deepest = 0;
    board.Pauses.OnPause = [&](int) {
        deepest = std::max(deepest, board.Marker().SlidesUnderWay());
        if (sent < keys)
            send();
    };
    // While no slide runs, time passes to the next keys at once.
    while (sent < keys || burst.Pending()) {
        if (!burst.Pending())
            send();
        QApplication::processEvents();
    }

    const int after = board.Pauses.Count() - lastKeyPause;
    qInfo("%d keys: %d pauses in all, %d after the last key, %d slides under way at the most", keys,
          board.Pauses.Count(), after, deepest);
    // A burst: the keys nested their slides (a Right or Left at the wall is refused).
    QVERIFY(deepest >= std::min(keys, TSelection::MaxSlidesUnderWay()) / 2);
    QVERIFY2(after <= 20, qPrintable(QStringLiteral("%1 pauses after the last key").arg(after)));
    QCOMPARE(board.Game.BallCount(), 1);
    QVERIFY(board.Selected().y() == 1 && board.Selected().x() >= 1 && board.Selected().x() <= 20);
    QCOMPARE(board.MarkerAt(), TLoadedLevel::Framing(board.Selected()));
}

// Keys released faster than the slides end: in every pause another move, the way that is open.
// The slides nest up to the bound; a move beyond it does nothing, one below it slides. Once all
// have ended, moves nest as deep again.
void TestMoves::nestedSlidesStopAtTheBound() {
    TLoadedLevel board(Rows({"W0W0W0W0W0W0W0W0W0", "W0B1            W0", "W0W0W0W0W0W0W0W0W0"}));
    board.Select(QPoint(1, 1));
    const int bound = TSelection::MaxSlidesUnderWay();

    int underWay = 0, deepest = 0, refused = 0, attempts = 0;
    QStringList failures;
    std::function<void()> move = [&] {
        const TDirection way = board.Selected().x() > 1 ? dLeft : dRight;
        const QPoint at = board.Selected();
        const int pauses = board.Pauses.Count();
        const int around = underWay++;
        board.Move(way);
        --underWay;
        const bool slid = board.Pauses.Count() > pauses;
        if (around < bound && !slid)
            failures << QStringLiteral("no slide inside %1").arg(around);
        if (around >= bound && (slid || board.Selected() != at))
            failures << QStringLiteral("a slide inside %1").arg(around);
        if (slid)
            deepest = std::max(deepest, around + 1);
        refused += !slid;
    };
    board.Pauses.OnPause = [&](int) {
        if (attempts++ < 3 * bound)
            move();
    };

    for (int round = 0; round < 2; ++round) {
        deepest = refused = attempts = 0;
        move();
        QCOMPARE(failures, QStringList());
        QCOMPARE(deepest, bound);
        QVERIFY(refused > 0);
        QCOMPARE(board.Game.BallCount(), 1);
        QVERIFY(board.Selected() != NoBall);
    }
}

// The bound on nesting allows each slide StackPerSlide() bytes of stack; one level, from the
// key's arrival in a pause to the next pause, must take at most half of that in this build.
// Keys come here as posted events, taken by the event processing of a step; an X server's
// key takes a longer way through Qt, about 550 bytes more (measured in the real game), which
// the check adds with room to spare.
void TestMoves::nestedSlideTakesLessThanHalfItsStack() {
    TLoadedLevel board("B1" + QByteArray(2 * 60, ' ') + '\n'); // each level takes two cells
    board.Show();
    board.Select(QPoint(0, 0));
    constexpr int Levels = 16;
    QList<quintptr> places; // where the stack stood in the first pause of each level
    int levels = 0;
    board.Pauses.OnPause = [&](int) {
        volatile char here = 0;
        const auto place = quintptr(&here);
        if (!places.isEmpty() && place >= places.last())
            return; // a pause of a slide already counted
        places << place;
        if (++levels >= Levels)
            return;
        // Each nested slide takes one step to the right before its own first pause.
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(board.Widget(),
                                        new QKeyEvent(type, Qt::Key_Right, Qt::NoModifier));
    };
    board.Move(dRight);
    QCOMPARE(places.size(), Levels);
    const auto perLevel = std::size_t((places.first() - places.last()) / (places.size() - 1));
    qInfo("one nested slide takes %zu bytes of stack; %zu allowed; at most %d under way", perLevel,
          TSelection::StackPerSlide(), TSelection::MaxSlidesUnderWay());
    constexpr std::size_t WindowSystem = 1024;
    QVERIFY(2 * (perLevel + WindowSystem) <= TSelection::StackPerSlide());
}

// Fast play on a large open room: two keys a second, each a slide of up to 40 cells, 2 s long,
// so that the slides nest in each other's pauses and seldom all end. For five minutes of game
// time (6,000 pauses of 50 ms), every move the way open slides. The keys come at their times
// on the pause count; while nothing slides, time passes to the next key.
void TestMoves::fastPlayOnAnOpenRoomRefusesNoMove() {
    constexpr int Side = 41, PausesBetweenKeys = 10, Pauses = 5 * 60 * 20;
    const QByteArray wall = QByteArray("W0").repeated(Side + 2) + '\n';
    QByteArray level = wall;
    for (int y = 0; y < Side; ++y)
        level += "W0" + QByteArray(2 * Side, ' ') + "W0\n";
    level += wall;
    const int middle = Side / 2 + 1;
    level[(middle * (Side + 2) + middle) * 2 + middle] = 'B'; // each row is 2 (Side + 2) + 1 long
    level[(middle * (Side + 2) + middle) * 2 + middle + 1] = '1';
    TLoadedLevel board(level);
    board.Select(QPoint(middle, middle));
    QVERIFY(board.Selected() == QPoint(middle, middle));

    std::mt19937 random(20261224u);
    int clock = 0, nextKey = 0, moves = 0, refused = 0, underWay = 0, deepest = 0;
    auto press = [&] {
        nextKey += PausesBetweenKeys;
        const TDirections open = board.Game.Selection()->Ball()->OpenDirections();
        QList<TDirection> ways;
        for (TDirection way : {dLeft, dUp, dRight, dDown})
            if (open.Contains(way))
                ways << way;
        const TDirection way = ways[std::uniform_int_distribution<int>(0, ways.size() - 1)(random)];
        const int pauses = board.Pauses.Count();
        deepest = std::max(deepest, ++underWay);
        board.Move(way);
        --underWay;
        ++moves;
        refused += board.Pauses.Count() == pauses;
    };
    board.Pauses.OnPause = [&](int) {
        if (++clock >= nextKey && clock < Pauses)
            press();
    };
    while (clock < Pauses) {
        clock = std::max(clock, nextKey);
        press();
    }
    qInfo("%d moves, %d slides under way at the most", moves, deepest);
    QCOMPARE(refused, 0);
    QVERIFY(moves >= Pauses / PausesBetweenKeys);
    QCOMPARE(board.Game.BallCount(), 1);
}

// Slides nested through the keys Qt delivers in their steps, then a new level read in the
// deepest one's pause: every slide it cut short ends at once, none with a pause of its own, so
// that a storm's many nested slides do not hold the next level up for a pause each.
void TestMoves::slidesCutShortByANewLevelEndWithoutAPause() {
    TLoadedLevel board("B1" + QByteArray(2 * 60, ' ') + '\n');
    board.Dir.Write(QStringLiteral("next.gme"), Rows({"B2  D2"}));
    board.Show();
    board.Select(QPoint(0, 0));
    constexpr int Levels = 20;
    QList<quintptr> places; // where the stack stood in the first pause of each level
    int pausesAfterTheLoad = -1;
    board.Pauses.OnPause = [&](int) {
        if (pausesAfterTheLoad >= 0) {
            ++pausesAfterTheLoad;
            return;
        }
        volatile char here = 0;
        const auto place = quintptr(&here);
        if (!places.isEmpty() && place >= places.last())
            return;
        places << place;
        if (places.size() == Levels) {
            board.Game.LoadFromFile(QStringLiteral("next.gme"));
            pausesAfterTheLoad = 0;
            return;
        }
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(board.Widget(),
                                        new QKeyEvent(type, Qt::Key_Right, Qt::NoModifier));
    };
    board.Move(dRight);
    QCOMPARE(places.size(), Levels);
    QCOMPARE(pausesAfterTheLoad, 0);
    QCOMPARE(board.Balls(), QList<QPoint>{QPoint(0, 0)});
}

// A win whose next level cannot be read raises out of the slide; that slide counts no more, so
// that errors, however many, never use up the nesting.
void TestMoves::slideEndedByAnErrorIsNoLongerUnderWay() {
    TLoadedLevel board(Rows({"B1D1"}));
    board.Game.SetOnGameWin([&](TComponent*) {
        ++board.Wins;
        board.Game.LoadFromFile(QStringLiteral("Fase42.gme"));
    });
    const int tries = TSelection::MaxSlidesUnderWay() + 1;
    for (int i = 0; i < tries; ++i) {
        board.Game.LoadFromFile(QStringLiteral("level.gme"));
        board.Select(QPoint(0, 0));
        QVERIFY(ErrorOf([&] { board.Move(dRight); }).startsWith(QStringLiteral("Cannot open")));
    }
    QCOMPARE(board.Wins, tries);
    QCOMPARE(board.Pauses.Count(), tries);
}

// Random sequences of keys, clicks, Clear, Restart and level loads, each also coming in the
// pauses of the slides it starts. The seed is fixed, so that every run is the same; set
// K_MOVES_SEED to try another or replay a reported one (`make moves-fresh-seed` runs a new one).
void TestMoves::randomActsDuringSlides() {
    const uint32_t seed = qEnvironmentVariableIsSet("K_MOVES_SEED")
                              ? qEnvironmentVariable("K_MOVES_SEED").toUInt()
                              : 20261222u;
    qInfo("seed %u (K_MOVES_SEED=%u replays this run)", seed, seed);
    std::mt19937 random(seed);
    auto chance = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    const QList<QByteArray> levels = {
        Rows({"W0W0W0W0W0W0", "W0B1    D2W0", "W0  B2    W0", "W0D1  W0B1W0", "W0W0W0W0W0W0"}),
        Rows({"B1  B2    ", "  D1    D2", "B3      D3"}),
        Rows({"B0B1B2B3", "        ", "D3D2D1D0"}),
        Rows({"B1D1"}),
        Rows({"W0  D1", "    W0"}),
        Rows({"  B4  ", "B4D4B4", "  B4  "}),
        Rows({"B1          W0  ", "    B2          ", "D2    W0      B1", "          D1    ",
              "  W0      B2    "}),
    };
    TLoadedLevel board(levels[0]);
    for (int i = 0; i < levels.size(); ++i)
        board.Dir.Write(QStringLiteral("Fase%1.gme").arg(i), levels[i]);
    board.Show();

    QString failure;
    auto fail = [&](const QString& what) {
        if (failure.isEmpty())
            failure = what;
    };
    // Set while the board holds balls that no win has followed yet.
    bool winDue = false;
    auto rearm = [&] { winDue = board.Game.BallCount() > 0; };
    board.Game.SetOnGameWin([&](TComponent*) {
        ++board.Wins;
        if (!winDue)
            fail(QStringLiteral("a second win for the same balls"));
        if (board.Game.BallCount() != 0)
            fail(QStringLiteral("a win with balls left"));
        winDue = false;
        if (chance(2)) {
            board.Game.Restart(); // as the next level would come at once
            rearm();
        }
    });

    auto consistent = [&](bool settled) {
        const TObjectList<TGamePoint>& points = board.Game.Points();
        int balls = 0;
        for (int i = 0; i < points.Count(); ++i) {
            const TGamePoint* point = points.Items(i);
            balls += dynamic_cast<const TBall*>(point) != nullptr;
            if (board.Game.PointAt(point->X(), point->Y()) != point)
                fail(QStringLiteral("piece on (%1, %2) not found there")
                         .arg(point->X())
                         .arg(point->Y()));
        }
        if (balls != board.Game.BallCount())
            fail(QStringLiteral("ball count %1, balls %2").arg(board.Game.BallCount()).arg(balls));
        const TBall* selected = board.Marker().Ball();
        if (selected && points.IndexOf(selected) < 0)
            fail(QStringLiteral("the marker holds a ball not on the board"));
        if (settled && selected && board.MarkerAt() != TLoadedLevel::Framing(CellOf(selected)))
            fail(QStringLiteral("the marker does not frame its ball"));
        if (settled && winDue && board.Game.BallCount() == 0)
            fail(QStringLiteral("the last ball went without a win"));
    };

    int depth = 0;
    std::function<void()> act = [&] {
        ++depth;
        QWidget* widget = board.Widget();
        const int roll = chance(20);
        if (roll < 10) {
            if (!board.Marker().Ball()) // as a player would select a ball first
                QTest::keyClick(widget, Qt::Key_Tab);
            QTest::keyClick(widget, ArrowKeys[chance(4)]);
        } else if (roll < 12) {
            QTest::keyClick(widget, Qt::Key_Tab);
        } else if (roll < 14) {
            QTest::keyClick(widget, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (roll < 17) {
            const QPoint at(chance(std::max(1, board.Game.Width())),
                            chance(std::max(1, board.Game.Height())));
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
        } else {
            Application.Guard([&] {
                switch (roll) {
                case 17:
                    board.Game.Clear();
                    break;
                case 18:
                    board.Game.Restart();
                    break;
                default:
                    board.Game.LoadFromFile(
                        QStringLiteral("Fase%1.gme").arg(chance(int(levels.size()))));
                    break;
                }
            });
            rearm();
        }
        --depth;
    };
    board.Pauses.OnPause = [&](int) {
        consistent(false);
        if (depth < 4 && chance(3) == 0)
            act();
    };

    for (int sequence = 0; sequence < 1500 && failure.isEmpty(); ++sequence) {
        board.Game.LoadFromFile(QStringLiteral("Fase%1.gme").arg(chance(int(levels.size()))));
        rearm();
        for (int i = 0; i < 8 && failure.isEmpty(); ++i) {
            act();
            consistent(true);
        }
        if (!failure.isEmpty())
            failure += QStringLiteral(" (sequence %1, seed %2)").arg(sequence).arg(seed);
    }
    qInfo("%d pauses, %d wins", board.Pauses.Count(), board.Wins);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The only error a sequence can meet: Restart after Clear has no file to read.
    for (const QString& message : board.Errors.Messages)
        QVERIFY2(message.startsWith(QStringLiteral("Cannot open file")), qPrintable(message));
}

QTEST_MAIN(TestMoves)
#include "test_moves.moc"
