#include "support.h"

#include "kgame.h"
#include "picturesizes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>

TFixtureDir::TFixtureDir() : FPrevious(QDir::currentPath()) {
    QDir::setCurrent(FDir.path());

    constexpr int cell = PictureCell;
    QImage balls(cell * BallTiles, cell, QImage::Format_RGB32);
    balls.fill(PictureTransparent);
    QPainter painter(&balls);
    for (int i = 0; i < BallTiles; ++i)
        painter.fillRect(cell * i + 2, 2, cell - 4, cell - 4, QColor::fromRgb(ColorFromIndex(i)));
    painter.end();
    Write(QStringLiteral("ball.sys"), Png(balls));

    QImage wall(cell, cell, QImage::Format_RGB32);
    wall.fill(FixtureWall);
    Write(QStringLiteral("wall.sys"), Png(wall));

    QImage selection(MarkerPicture, MarkerPicture, QImage::Format_RGB32);
    selection.fill(FixtureSelection);
    Write(QStringLiteral("selection.sys"), Png(selection));

    QImage background(400, 300, QImage::Format_RGB32);
    background.fill(FixtureBackground);
    QPainter(&background).fillRect(0, 0, 10, 10, QColor::fromRgb(clFuchsia));
    Write(QStringLiteral("BackGround.sys"), Png(background));
}

TFixtureDir::~TFixtureDir() {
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
