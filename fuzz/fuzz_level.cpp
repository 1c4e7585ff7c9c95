// Any bytes as a level file: the board loads them, restarts, and moves its first ball, or the
// platform reports one of its own errors; the level reader alone, as the level tools use it,
// sees the same pieces, extent and error. Anything else stops the run.

#include "support.h"

#include "exceptions.h"
#include "kgame.h"
#include "levelreader.h"

#include <QApplication>
#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Made once and never freed: the fuzzer ends the process with exit(), and Qt must not be torn
// down under it. Only the temporary folder goes at exit, so that runs leave none behind (a
// crash still does, with the input that caused it).
TFixtureDir* Dir = nullptr;
TGameFile* Game = nullptr;

[[noreturn]] void Fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.toUtf8().constData());
    __builtin_trap();
}

// The only messages a level may bring: a file the reader cannot open, a colour that is not a
// digit, a picture it cannot read, or a board too large for its widget, its coordinates or
// the most pieces a board holds.
void CheckMessage(const QString& message) {
    static const QRegularExpression known(
        QStringLiteral(
            "\\ACannot open file \".*\"\\. .+\\z"
            "|\\A'[^0-9]' is not a valid integer value\\z"
            "|\\AImage format not recognized\\z"
            "|\\ATabuleiro grande demais: \\d+ (casas na horizontal|casas na vertical|peças), "
            "cabem no máximo \\d+\\z"
            "|\\AInteger overflow\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    if (!known.match(message).hasMatch())
        Fail("unexpected error message", message);
}

void CheckBallCount() {
    int32_t balls = 0;
    for (int32_t i = 0; i < Game->Points().Count(); ++i)
        if (dynamic_cast<TBall*>(Game->Points().Items(i)))
            ++balls;
    if (balls != Game->BallCount())
        Fail("ball count differs from the balls on the board", QString::number(balls));
}

// The step's error message, empty when it raised none.
template <typename F> QString Run(F&& step) {
    QString message;
    try {
        step();
    } catch (const Exception& error) {
        message = error.Message();
        CheckMessage(message);
    } catch (const std::exception& error) {
        Fail("not a platform error", QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Fail("not a platform error", QStringLiteral("(unknown)"));
    }
    CheckBallCount();
    return message;
}

// Pieces as "B1(2,3)" and the extent, from the board or from the reader.
class TCells : public TLevelBuilder {
public:
    QString Text;
    void Extend(int32_t MaxX, int32_t MaxY) override {
        FExtent = QStringLiteral("%1x%2 ").arg(MaxX).arg(MaxY);
    }
    void AddPiece(char Kind, int32_t X, int32_t Y, int32_t ColorIndex) override {
        Text += QStringLiteral("%1%2(%3,%4) ").arg(QLatin1Char(Kind)).arg(ColorIndex).arg(X).arg(Y);
    }
    QString All() const { return FExtent + Text; }

private:
    QString FExtent = QStringLiteral("0x0 ");
};

QString BoardCells() {
    TCells cells;
    cells.Extend(Game->MaxX(), Game->MaxY());
    for (int32_t i = 0; i < Game->Points().Count(); ++i) {
        const TGamePoint* point = Game->Points().Items(i);
        const char kind = dynamic_cast<const TBall*>(point)   ? 'B'
                          : dynamic_cast<const TDoor*>(point) ? 'D'
                                                              : 'W';
        cells.AddPiece(kind, point->X(), point->Y(), point->ColorIndex());
    }
    return cells.All();
}

void CompareWithReader(const QString& name, const QString& boardError) {
    TCells cells;
    const QString readerError = Run([&] { TLevelReader(name).ReadInto(cells); });
    if (readerError != boardError)
        Fail("the reader's error differs from the board's", readerError + " / " + boardError);
    if (cells.All() != BoardCells())
        Fail("the reader's cells differ from the board's", cells.All());
}

TBall* FirstBall() {
    for (int32_t i = 0; i < Game->Points().Count(); ++i)
        if (auto* ball = dynamic_cast<TBall*>(Game->Points().Items(i)))
            return ball;
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    Dir = new TFixtureDir;
    std::atexit([] {
        delete Dir;
        Dir = nullptr;
    });
    new TPauseCounter; // slides step without sleeping
    Game = new TGameFile(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString name = QStringLiteral("Fase1.gme");
    Dir->Write(name, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    CompareWithReader(name, Run([&] { Game->LoadFromFile(name); }));
    Run([] { Game->Restart(); });
    Run([] {
        if (TBall* ball = FirstBall())
            Game->Selection()->Select(ball);
        TSelection* marker = Game->Selection();
        marker->MoveRight();
        marker->MoveDown();
        marker->MoveLeft();
        marker->MoveUp();
        marker->MoveRight();
    });
    return 0;
}
