// Broken data files met by the whole window: each is reported with the platform's own message,
// and the game plays on once the files are right again.

#include "driver.h"
#include "support.h"

#include "exgamefile.h"
#include "refusals.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What each kind of damage does to a picture file.
QByteArray Damaged(const QString& how, const QByteArray& good) {
    if (how == "empty")
        return {};
    if (how == "truncated")
        return good.left(good.size() / 2);
    return "W0W0W0\nW0B1D1\n"; // a level's text where a picture belongs
}

QString OpenError(const QString& path, const char* reason) {
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, QString::fromLatin1(reason));
}

} // namespace

class TestFaults : public QObject, TWindowFixture {
    Q_OBJECT

    QByteArray Contents(const char* name) const {
        QFile file(PathOf(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    void Damage(const char* name, const QString& how) const {
        const QByteArray good = Contents(name);
        FDir->Remove(QString::fromLatin1(name));
        if (how == "fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(PathOf(name)).constData(), 0600) == 0);
        } else if (how == "huge") {
            QFile file(PathOf(name)); // sparse: only its size is looked at
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(MaxGameFileSize + 1));
        } else if (how != "missing") {
            FDir->Write(QString::fromLatin1(name), Damaged(how, good));
        }
    }
    // The proof that the game still plays: level 1 loads and its one move wins it.
    void PlaysLevelOne() {
        ChooseLevel(1);
        Key(Qt::Key_F2);
        QCOMPARE(Game()->FileName(), QStringLiteral("Fase1.gme"));
        QCOMPARE(Game()->BallCount(), 1);
        Key(Qt::Key_Tab);
        ChooseLevel(0);
        Key(Qt::Key_Right);
        QCOMPARE(Game()->BallCount(), 0);
    }

private slots:
    void init() { SetUpWindow(); }
    void cleanup() { TearDownWindow(); }

    void damagedPictures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("how");
        for (const char* file : {"BackGround.sys", "selection.sys", "wall.sys", "ball.sys"})
            for (const char* how : {"missing", "empty", "truncated", "text", "fifo", "huge"})
                QTest::addRow("%s %s", file, how) << file << how;
    }
    // The board's own pictures are read at start: the window comes up without a board, which
    // F2 makes again. The pieces' pictures are read with the level: the load stops and play
    // goes on.
    void damagedPictures() {
        QFETCH(QString, file);
        QFETCH(QString, how);
        const QByteArray good = Contents(file.toLatin1().constData());
        Damage(file.toLatin1().constData(), how);
        // A FIFO without a writer reads as empty, which is no picture.
        const QString expected =
            how == "missing" ? OpenError(FDir->Path() + "/" + file, "No such file or directory")
            : how == "huge"  ? QStringLiteral("Arquivo grande demais: \"%1\" tem mais de %2 bytes")
                                  .arg(FDir->Path() + "/" + file)
                                  .arg(MaxGameFileSize)
                            : QStringLiteral("Image format not recognized");
        const bool atStart = file == "BackGround.sys" || file == "selection.sys";
        TErrorLog errors;
        StartWindow();
        if (atStart) {
            QCOMPARE(errors.Messages, QStringList{expected});
            QVERIFY(!Game());
            // F2 makes the board again: the same error while the picture is wrong, and once it
            // is right, a new game with every command back.
            Key(Qt::Key_F2);
            QCOMPARE(errors.Messages, QStringList(2, expected));
            QVERIFY(!Game());
            FDir->Remove(file);
            FDir->Write(file, good);
            PlaysLevelOne();
            QCOMPARE(errors.Messages.size(), 2);
            QVERIFY(Item("ReiniciarJogo1")->isEnabled() && Item("Baixo1")->isEnabled());
            return;
        }
        QVERIFY(errors.Messages.isEmpty());
        ChooseLevel(1);
        Key(Qt::Key_F2);
        QCOMPARE(errors.Messages, QStringList{expected});
        QCOMPARE(Game()->FileName(), QString());
        FDir->Remove(file); // never written through: a FIFO would wait for a reader
        FDir->Write(file, good);
        PlaysLevelOne();
        QCOMPARE(errors.Messages.size(), 1);
    }

    void unreadableLevels_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a directory") << "directory"
                                     << "Is a directory";
        QTest::newRow("a link to itself") << "loop"
                                          << "Too many levels of symbolic links";
        QTest::newRow("no read permission") << "chmod"
                                            << "Permission denied";
    }
    void unreadableLevels() {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        const QString path = PathOf("Fase2.gme");
        if (how == "directory") {
            QVERIFY(QDir().mkdir(path));
        } else if (how == "loop") {
            QVERIFY(QFile::link(path, path));
        } else {
            if (geteuid() == 0)
                QSKIP("permissions do not stop root from reading");
            FDir->Write(QStringLiteral("Fase2.gme"), OneMove);
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        }
        StartWindow();
        TErrorLog errors;
        ChooseLevel(2);
        Key(Qt::Key_F2);
        QCOMPARE(errors.Messages, QStringList{OpenError(path, reason.toLatin1().constData())});
        QCOMPARE(Game()->Points().Count(), 0);
        PlaysLevelOne();
    }

    void aLevelDeletedBeforeItsRestart() {
        StartWindow();
        ChooseLevel(1);
        Key(Qt::Key_F2);
        QCOMPARE(Game()->BallCount(), 1);
        FDir->Remove(QStringLiteral("Fase1.gme"));
        TErrorLog errors;
        AnswerBox(QMessageBox::Yes);
        Key(Qt::Key_F5);
        QCOMPARE(errors.Messages,
                 QStringList{OpenError(PathOf("Fase1.gme"), "No such file or directory")});
        QCOMPARE(Game()->Points().Count(), 0);
        FDir->Write(QStringLiteral("Fase1.gme"), OneMove);
        PlaysLevelOne();
    }

    // The game still stands in its deleted folder: the error names the path it tried there.
    void theFolderDeletedWhileTheGameRuns() {
        StartWindow();
        const QString tried = PathOf("Fase3.gme");
        QVERIFY(QDir(FDir->Path()).removeRecursively());
        TErrorLog errors;
        ChooseLevel(3);
        Key(Qt::Key_F2);
        QCOMPARE(errors.Messages, QStringList{OpenError(tried, "No such file or directory")});
        QCOMPARE(Game()->Points().Count(), 0);
    }

    // A failure reported while the player's keys still wait among the events: the box comes
    // first, and those keys are dropped, as the level choice drops them, instead of moving the
    // ball or opening another window ahead of it. A close request among them is still let in.
    void theErrorBoxTakesNoInputQueuedBeforeIt_data() {
        QTest::addColumn<bool>("closeToo");
        QTest::newRow("keys") << false;
        QTest::newRow("keys and a close request") << true;
    }
    void theErrorBoxTakesNoInputQueuedBeforeIt() {
        QFETCH(bool, closeToo);
        FDir->Write(QStringLiteral("Fase2.gme"), "B1          W0\n");
        StartWindow();
        ChooseLevel(2);
        Key(Qt::Key_F2);
        Key(Qt::Key_Tab);
        const TBall* ball = Game()->Selection()->Ball();
        QVERIFY(ball);
        // Every window that comes up, with where the ball stood then; each is closed again.
        QStringList seen;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen << modal->windowTitle() + QStringLiteral(" at ") + QString::number(ball->X());
                modal->reject();
            }
        });
        answer.start(5);
        const auto post = [](QWidget* to, QEvent::Type type, Qt::Key key) {
            QCoreApplication::postEvent(to, new QKeyEvent(type, key, Qt::NoModifier));
        };
        // In the run, where a close request ends it.
        QTimer::singleShot(0, [&] {
            Application.Guard([&] {
                post(Game()->Handle(), QEvent::KeyPress, Qt::Key_Right);
                post(Game()->Handle(), QEvent::KeyRelease, Qt::Key_Right);
                post(Window(), QEvent::KeyPress, Qt::Key_F2);
                post(Window(), QEvent::KeyRelease, Qt::Key_F2);
                if (closeToo)
                    QCoreApplication::postEvent(Window(), new QCloseEvent);
                throw EConvertError(QStringLiteral("x"));
            });
            QCoreApplication::processEvents(); // nothing of the keys is left for later either
            Application.Terminate();
        });
        QCOMPARE(Application.Run(), 0);
        QCOMPARE(seen, closeToo ? QStringList() : QStringList{QStringLiteral("Error at 0")});
        QCOMPARE(ball->X(), 0);
    }

    // Without NUL bytes, which would end the text early, all of it is read and split into
    // lines; the first piece whose colour is no digit then ends the load.
    void fiftyMegabytesOfRandomBytes() {
        std::mt19937 random(7);
        QByteArray noise(50 * 1024 * 1024, Qt::Uninitialized);
        for (char& c : noise)
            c = static_cast<char>(random() % 255 + 1);
        FDir->Write(QStringLiteral("Fase3.gme"), noise);
        StartWindow();
        TErrorLog errors;
        ChooseLevel(3);
        Key(Qt::Key_F2);
        QCOMPARE(errors.Messages.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("\\A'[^0-9]' is not a valid integer value\\z"))
                     .match(errors.Messages[0])
                     .hasMatch(),
                 qPrintable(errors.Messages[0]));
        QCOMPARE(Game()->FileName(), QString());
        PlaysLevelOne();
    }
};

QTEST_MAIN(TestFaults)
#include "test_faults.moc"
