/*
 * Surroundings for the tests: a temporary current folder with generated pictures, handlers swapped
 * into the shared Application object, and translations between directions, moves and keys. The
 * fixtures save what they replace when built and put it back when destroyed, so nested ones must
 * end in reverse order, or an outdated handler or folder would be restored.
 */
#include "support.h"

#include "kgame.h"
#include "solver.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>

// The old path is read in the initializer list, before the body changes the current directory.
TFixtureDir::TFixtureDir() : FPrevious(QDir::currentPath()) {
    QDir::setCurrent(FDir.path());

    QImage balls(200, 20, QImage::Format_RGB32);
    balls.fill(clFuchsia);
    QPainter painter(&balls);
    // Tile 3, for example, starts at x = 60 and is filled from 62 to 77, leaving two fuchsia
    // pixels on each side.
    for (int i = 0; i < 10; ++i)
        painter.fillRect(20 * i + 2, 2, 16, 16, QColor::fromRgb(ColorFromIndex(i)));
    // Drawing must be finished before the image is encoded.
    painter.end();
    Write(QStringLiteral("ball.sys"), Png(balls));

    QImage wall(20, 20, QImage::Format_RGB32);
    wall.fill(FixtureWall);
    Write(QStringLiteral("wall.sys"), Png(wall));

    QImage selection(28, 28, QImage::Format_RGB32);
    selection.fill(FixtureSelection);
    Write(QStringLiteral("selection.sys"), Png(selection));

    QImage background(400, 300, QImage::Format_RGB32);
    background.fill(FixtureBackground);
    // The temporary painter ends with this statement, so the picture is complete when Png reads
    // it.
    QPainter(&background).fillRect(0, 0, 10, 10, QColor::fromRgb(clFuchsia));
    Write(QStringLiteral("BackGround.sys"), Png(background));
}

TFixtureDir::~TFixtureDir() {
    // FDir removes its folder after this body, so the process has to leave it first; some systems
    // refuse to delete a current directory.
    QDir::setCurrent(FPrevious);
}

void TFixtureDir::Write(const QString& name, const QByteArray& content) const {
    QFile file(QDir(FDir.path()).filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

void TFixtureDir::Remove(const QString& name) const {
    QFile::remove(QDir(FDir.path()).filePath(name));
}

QByteArray TFixtureDir::Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TPauseCounter::TPauseCounter() {
    // The handler holds this object's address, so it must be replaced before the object goes, as
    // the destructor does. Counting comes first, so OnPause sees 1 at the first pause.
    FPrevious = Application.SetSleepHandler([this](int) {
        ++FCount;
        if (OnPause)
            OnPause(FCount);
    });
}

TPauseCounter::~TPauseCounter() {
    Application.SetSleepHandler(FPrevious);
}

TErrorLog::TErrorLog() {
    FPrevious = Application.SetExceptionHandler([this](const QString& m) { Messages << m; });
}

TErrorLog::~TErrorLog() {
    Application.SetExceptionHandler(FPrevious);
}

void Push(TSelection& marker, TDirection direction) {
    switch (direction) {
    case dLeft:
        marker.MoveLeft();
        break;
    case dRight:
        marker.MoveRight();
        break;
    case dUp:
        marker.MoveUp();
        break;
    case dDown:
        marker.MoveDown();
        break;
    }
}

TDirection GameDirection(klevel::TPushDirection direction) {
    switch (direction) {
    case klevel::TPushDirection::Left:
        return dLeft;
    case klevel::TPushDirection::Right:
        return dRight;
    case klevel::TPushDirection::Up:
        return dUp;
    case klevel::TPushDirection::Down:
        // Down leaves the switch for the final return, which also gives a value outside the four
        // cases a result.
        break;
    }
    return dDown;
}

Qt::Key ArrowKey(TDirection direction) {
    switch (direction) {
    case dLeft:
        return Qt::Key_Left;
    case dRight:
        return Qt::Key_Right;
    case dUp:
        return Qt::Key_Up;
    case dDown:
        break;
    }
    return Qt::Key_Down;
}
