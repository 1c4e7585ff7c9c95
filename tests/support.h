#pragma once

// What the tests share: a temporary current directory with small pictures of known colours,
// and pauses that are counted instead of waited for.

#include "application.h"
#include "exceptions.h"
#include "graphics.h"
#include "kgame.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>

namespace klevel {
enum class TPushDirection : std::uint8_t;
}

// Colours of the fixture pictures, chosen apart from every palette colour.
constexpr TColor FixtureWall = 0xFF808080;
constexpr TColor FixtureBackground = 0xFF102030;
constexpr TColor FixtureSelection = 0xFFC0C0C0;

// A fresh temporary folder, made the current directory for the fixture's lifetime. It holds
// "ball.sys" (ten 20 x 20 tiles, tile i filled with the colour of index i inside a 2-pixel
// fuchsia border), "wall.sys" (20 x 20 grey), "selection.sys" (28 x 28) and "BackGround.sys"
// (400 x 300, dark blue with a 10 x 10 fuchsia square at (0, 0)).
class TFixtureDir {
public:
    TFixtureDir();
    ~TFixtureDir();

    QString Path() const { return FDir.path(); }
    void Write(const QString& name, const QByteArray& content) const;
    void Remove(const QString& name) const;
    static QByteArray Png(const QImage& image);

private:
    QTemporaryDir FDir;
    QString FPrevious;
};

// Replaces the 50 ms pause for the fixture's lifetime: each pause is counted, and an action
// may be run in it, as if the player had acted while the ball was sliding.
class TPauseCounter {
public:
    TPauseCounter();
    ~TPauseCounter();

    int Count() const { return FCount; }
    void Reset() { FCount = 0; }
    std::function<void(int pause)> OnPause; // called with the pause's number, from 1

private:
    int FCount = 0;
    TApplication::TSleepHandler FPrevious;
};

// The message of what the call raised; empty when it raised nothing.
template <typename F> QString ErrorOf(F&& call) {
    try {
        call();
    } catch (const Exception& error) {
        return error.Message();
    }
    return {};
}

// Collects the messages of the error reports for the fixture's lifetime, instead of boxes.
class TErrorLog {
public:
    TErrorLog();
    ~TErrorLog();
    QStringList Messages;

private:
    TApplication::TExceptionHandler FPrevious;
};

// A push of the selected ball, as the Direcao menu's items make it.
void Push(TSelection& marker, TDirection direction);
// The game's direction of a solver's move.
TDirection GameDirection(klevel::TPushDirection direction);
// The arrow key that pushes the selected ball that way.
Qt::Key ArrowKey(TDirection direction);
