// The level tools read a level with the game's own board, so that their verdict is the game's.

#include "levelsource.h"

#include "exceptions.h"
#include "kgame.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace klevel {

namespace {

// The board is a widget, so it needs an application; the tools show no window.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "klevel";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: it must outlive every static of Qt's that it uses.
    new QApplication(argc, argv);
}

// The board and its pieces read their pictures from the current directory; the tools give
// them tiny ones in a folder of their own.
class TPictureDir {
public:
    TPictureDir() : FPrevious(QDir::currentPath()) {
        Write("ball.sys", QSize(200, 20));
        Write("wall.sys", QSize(20, 20));
        Write("selection.sys", QSize(28, 28));
        Write("BackGround.sys", QSize(1, 1));
        QDir::setCurrent(FDir.path());
    }
    ~TPictureDir() { QDir::setCurrent(FPrevious); }

private:
    void Write(const char* name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::gray);
        image.save(QDir(FDir.path()).filePath(QString::fromLatin1(name)), "PNG");
    }

    QTemporaryDir FDir;
    QString FPrevious;
};

} // namespace

TLevelDescription ReadLevel(const std::string& fileName) {
    EnsureApplication();
    const QString path = QDir::current().absoluteFilePath(QFile::decodeName(fileName.c_str()));
    TPictureDir pictures;
    TGameFile board(nullptr);
    try {
        board.LoadFromFile(path);
    } catch (const EFOpenError& error) {
        throw TLevelError(error.Message().toStdString(), 0, 0);
    } catch (const Exception& error) {
        // A cell is two characters; what fails is its second, the colour digit.
        throw TLevelError(error.Message().toStdString(), board.ReadLine() + 1,
                          2 * board.ReadColumn() + 2);
    }

    TLevelDescription level;
    level.MaxX = board.MaxX();
    level.MaxY = board.MaxY();
    board.Points().ForEach([&](TGamePoint* point) {
        const char kind = dynamic_cast<TBall*>(point)   ? 'B'
                          : dynamic_cast<TDoor*>(point) ? 'D'
                                                        : 'W';
        level.Pieces.push_back({kind, point->X(), point->Y(), point->ColorIndex()});
    });
    return level;
}

} // namespace klevel
