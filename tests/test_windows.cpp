// The main window, the level choice and the About window, driven as a player would.

#include "driver.h"
#include "support.h"

#include "credits.h"
#include "exgamefile.h"
#include "levelpolicy.h"
#include "principal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <memory>

// The titles of the dialogs shown while it lives.
class TDialogsShown : public QObject {
public:
    // A filter on the application object sees the events of every object in its thread, so a
    // dialog is noticed whoever opens it.
    TDialogsShown() { qApp->installEventFilter(this); }
    ~TDialogsShown() override { qApp->removeEventFilter(this); }
    TDialogsShown(const TDialogsShown&) = delete;
    TDialogsShown& operator=(const TDialogsShown&) = delete;

    // Titles in the order of the Show events; a dialog shown twice is listed twice.
    QStringList Shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                Shown << dialog->windowTitle();
        // The event is only watched: returning true would keep it from the dialog, which would
        // then not be shown properly.
        return false;
    }
};

class TestWindows : public QObject, TWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        // The files below go into the directory this call prepares, so it comes first.
        SetUpWindow();
        FDir->Write(QStringLiteral("Fase7.gme"),
                    "W0W0W0W0W0W0W0\nW0B2      D2W0\nW0W0W0W0W0W0W0\n");
        // Fase7 has a ball and a door of its colour and can be won; Fase8 has no door, so its ball
        // can only slide, from cell 1 to cell 4, and a push there never brings up the level
        // choice.
        FDir->Write(QStringLiteral("Fase8.gme"), "W0W0W0W0W0W0\nW0B2      W0\nW0W0W0W0W0W0\n");
    }
    void cleanup() { TearDownWindow(); }

    void startsWithTheF2PromptAndAHiddenBoard() {
        // No level is chosen here: everything below is the state before the first key.
        StartWindow();
        QCOMPARE(Window()->windowTitle(), QStringLiteral(K_TITLE));
        QVERIFY(Window()->windowTitle().startsWith(QStringLiteral("K")));
        QCOMPARE(Status(), QStringLiteral("Pressione F2 para começar um novo jogo."));
        QVERIFY(Game());
        QVERIFY(!Game()->Handle()->isVisible());
        QCOMPARE(Window()->size(), QSize(300, 300));
        QCOMPARE(Window()->pos(), QPoint(245, 110));
    }

    // Every menu item answers the keys a player reaches it with, its shortcut or Alt and the
    // menu's letter then its own, and does what its caption says: a window comes up, or the
    // selected ball moves. "&Reiniciar Jogo" and "Sai&r" share their letter, which therefore
    // only steps between them, from the first item, lit as the menu opens, to the next one with
    // the letter; Enter chooses.
    void menuItemsAnswerTheirKeys_data() {
        QTest::addColumn<QString>("keys"); // "Alt+J" presses J with Alt on the window
        QTest::addColumn<QString>("effect");
        const QString choice = QStringLiteral("window Selecione a fase");
        const QString confirm = QStringLiteral("window Confirm");
        const QString help = QStringLiteral("window Ajuda do K");
        QTest::newRow("F2") << "F2" << choice;
        QTest::newRow("Novo") << "Alt+J N" << choice;
        QTest::newRow("F5") << "F5" << confirm;
        // One R lands on "Sai&r", as the next row shows, and the second goes round to "&Reiniciar
        // Jogo".
        QTest::newRow("Reiniciar Jogo") << "Alt+J R R Return" << confirm;
        QTest::newRow("Sair") << "Alt+J R Return"
                              << "closed";
        QTest::newRow("Topo") << "Alt+D T"
                              << "ball 3,1";
        QTest::newRow("Direita") << "Alt+D D"
                                 << "ball 5,3";
        QTest::newRow("Esquerda") << "Alt+D E"
                                  << "ball 1,3";
        QTest::newRow("Baixo") << "Alt+D B"
                               << "ball 3,5";
        QTest::newRow("F1") << "F1" << help;
        QTest::newRow("Indice") << "Alt+U I" << help;
        QTest::newRow("Sobre") << "Alt+U O"
                               << "window Sobre o K";
    }
    // Sends the keys one by one to whichever window would have them, then sums up what happened in
    // one string, so that every kind of effect is compared in the same way.
    void menuItemsAnswerTheirKeys() {
        QFETCH(QString, keys);
        QFETCH(QString, effect);
        // A ball in the middle of a walled room, two cells from each wall.
        FDir->Write(QStringLiteral("Fase2.gme"), "W0W0W0W0W0W0W0\n"
                                                 "W0          W0\n"
                                                 "W0          W0\n"
                                                 "W0    B1    W0\n"
                                                 "W0          W0\n"
                                                 "W0          W0\n"
                                                 "W0W0W0W0W0W0W0\n");
        StartWindow();
        ChooseLevel(2);
        Key(Qt::Key_F2);
        Key(Qt::Key_Tab);
        // The direction commands need a selected ball, and without this check a failed Tab would
        // look like a menu item that does nothing.
        QVERIFY(Game()->Selection()->Ball());

        QString shown;
        // Escape both closes the window and declines what it asks, so the F5 rows do not restart
        // the level. If no window comes, the title stays empty.
        WhenModal([&](QWidget* window) {
            shown = window->windowTitle();
            KeyTo(window, Qt::Key_Escape);
        });
        // The rows that move the ball or close the window open no dialog, so their wait is still
        // pending at the end. Left alone, it would outlive the locals it refers to and could
        // answer a window of a later test.
        const auto stopWaiting = qScopeGuard([] { StopWaitingForModal(); });
        // "Alt+J R R Return" becomes four presses, each parsed as a sequence of a single key with
        // its modifiers.
        for (const QString& key : keys.split(QLatin1Char(' '))) {
            const QKeySequence sequence(key);
            const Qt::Key code = sequence[0].key();
            const Qt::KeyboardModifiers modifiers = sequence[0].keyboardModifiers();
            // An open menu takes the keyboard, but a key sent straight to the main window would
            // pass it by; so each press looks again for a popup, which the press before may have
            // opened or closed.
            if (QWidget* menu = QApplication::activePopupWidget()) {
                QTest::keyClick(menu, code, modifiers);
            } else {
                Window()->activateWindow();
                QApplication::setActiveWindow(Window());
                QTest::keyClick(Window(), code, modifiers);
            }
        }
        // A menu left open by a key that chose nothing would take the keys of the next row.
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();

        const TBall* ball = Game()->Selection()->Ball();
        // The order matters: a window that came up counts before anything else, and a closed main
        // window before the ball, which stays selected after the window is hidden. For "Alt+D D"
        // no window came and the ball slid from 3,3 to the wall at 6, which gives "ball 5,3".
        const QString seen = !shown.isEmpty()         ? "window " + shown
                             : !Window()->isVisible() ? QStringLiteral("closed")
                             : ball ? QStringLiteral("ball %1,%2").arg(ball->X()).arg(ball->Y())
                                    : QStringLiteral("no ball");
        QCOMPARE(seen, effect);
    }

    // A separator is a line only: no text of the menu's colour shows in its row.
    void menuSeparatorsDrawNoText() {
        StartWindow();
        for (const char* name : {"Jogo1", "Ajuda1"}) {
            auto* menu = Window()->findChild<QMenu*>(QLatin1String(name));
            QVERIFY(menu);
            // popup() returns at once, where exec() would wait for a choice and never reach the
            // grab.
            menu->popup(Window()->mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            const QImage image = menu->grab().toImage();
            const qreal ratio = image.devicePixelRatio();
            const QColor text = menu->palette().color(QPalette::Text);
            int separators = 0;
            for (QAction* item : menu->actions()) {
                if (!item->isSeparator())
                    continue;
                ++separators;
                QVERIFY2(item->text().isEmpty(), qPrintable(item->objectName()));
                const QRect row = menu->actionGeometry(item);
                int textPixels = 0;
                for (int y = int(row.top() * ratio); y < int((row.bottom() + 1) * ratio); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        const QColor c = image.pixelColor(x, y);
                        // Lightness runs from 0 to 255, and a pixel within 39 of the text's counts
                        // as text, which catches smoothed letter edges too. With black text that
                        // is every pixel of lightness 0 to 39, so the separator's own line must be
                        // lighter.
                        textPixels += std::abs(c.lightness() - text.lightness()) < 40 ? 1 : 0;
                    }
                QVERIFY2(textPixels == 0, qPrintable(QStringLiteral("%1 in %2: %3 text pixels")
                                                         .arg(item->objectName(), name)
                                                         .arg(textPixels)));
            }
            // Without this count a menu that had lost its separator would pass, since the loop
            // would check nothing.
            QCOMPARE(separators, 1);
            menu->hide();
        }
    }

    void f2ThenSevenAndEnterLoadsFase7() {
        StartWindow();
        QString caption;
        // The caption is filled in while F2 runs, so it can be compared only after the key.
        ChooseLevel(7, &caption);
        Key(Qt::Key_F2);
        QCOMPARE(caption, QStringLiteral("Selecione a fase"));
        QCOMPARE(Game()->FileName(), QStringLiteral("Fase7.gme"));
        QCOMPARE(Game()->BallCount(), 1);
        // Each cell takes two characters and MaxX is the last column, not the width: the 14
        // characters of a Fase7 line make 7 cells, 0 to 6.
        QCOMPARE(Game()->MaxX(), 6);
        QVERIFY(Game()->Handle()->isVisible());
        QVERIFY(BoardFocused());
        // Loading the level clears the F2 prompt.
        QCOMPARE(Status(), QString());
    }

    void escapeLoadsNothingAndLeavesTheBoardEmptyVisibleAndFocused() {
        StartWindow();
        // A level is loaded first, so that the empty board below comes from the cancelled choice
        // and not from the start.
        ChooseLevel(1);
        Key(Qt::Key_F2);
        // Level 0 stands for leaving the choice with Escape.
        ChooseLevel(0);
        Key(Qt::Key_F2);
        QCOMPARE(Game()->Points().Count(), 0);
        // An empty board keeps the width of one cell, 20 pixels with the fixture's pictures.
        QCOMPARE(Game()->Width(), 20);
        QVERIFY(Game()->Handle()->isVisible());
        QVERIFY(BoardFocused());
        QCOMPARE(Game()->FileName(), QString());
    }

    void levelDialogStartsAtOneAndKeepsToItsRange() {
        StartWindow();
        int initial = 0, low = 0, high = 0;
        WhenModal([&](QWidget* dialog) {
            auto* edit = dialog->findChild<QSpinBox*>(QStringLiteral("edtNumFase"));
            initial = edit->value();
            edit->setValue(0);
            low = edit->value();
            edit->setValue(500);
            high = edit->value();
            edit->setValue(1);
            KeyTo(dialog, Qt::Key_Return);
        });
        Key(Qt::Key_F2);
        QCOMPARE(initial, 1);
        QCOMPARE(low, 1);
        // The level tools make and check this many levels.
        QCOMPARE(high, klevel::LevelCount);
        QCOMPARE(Game()->FileName(), QStringLiteral("Fase1.gme"));
    }

    // The dialog's keys act when released: Escape pressed leaves it open, released cancels it.
    void levelDialogClosesWhenEscapeIsReleased() {
        StartWindow();
        bool openAfterPress = false;
        WhenModal([&](QWidget* dialog) {
            QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyPress(focus, Qt::Key_Escape);
            openAfterPress = dialog->isVisible();
            QTest::keyRelease(focus, Qt::Key_Escape);
        });
        Key(Qt::Key_F2);
        QVERIFY(openAfterPress);
        QCOMPARE(Game()->FileName(), QString());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The title bar has room for the whole caption in a bold desktop font beside the icon and
    // three buttons; the controls keep their places to each other, centred, and the dialog
    // shows only a close box.
    void levelDialogIsAsWideAsItsTitle() {
        StartWindow();
        QSize size;
        QString title;
        Qt::WindowFlags flags;
        QMap<QString, QRect> controls;
        // Everything is copied out by value, because the dialog and its controls may be gone when
        // the checks run.
        WhenModal([&](QWidget* dialog) {
            size = dialog->size();
            title = dialog->windowTitle();
            flags = dialog->windowFlags();
            for (const char* name : {"Label1", "edtNumFase", "Label2", "btnOK"})
                controls[QLatin1String(name)] =
                    dialog->findChild<QWidget*>(QLatin1String(name))->geometry();
            KeyTo(dialog, Qt::Key_Escape);
        });
        Key(Qt::Key_F2);
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // Four line heights stand for the icon and the three buttons. The bold font is measured
        // here, not assumed, so the limit follows the desktop's font.
        QVERIFY2(size.width() >= metrics.horizontalAdvance(title) + 4 * metrics.height(),
                 qPrintable(QString::number(size.width())));
        QCOMPARE(size.height(), 35);
        // Places are measured from Label1, not from the dialog's edge, because the whole group
        // shifts as the title widens the dialog.
        QCOMPARE(controls["edtNumFase"].left() - controls["Label1"].left(), 31);
        QCOMPARE(controls["Label2"].left() - controls["Label1"].left(), 87);
        QCOMPARE(controls["btnOK"].left() - controls["Label1"].left(), 121);
        QCOMPARE(controls["btnOK"].top(), 6);
        const int leftMargin = controls["Label1"].left();
        // right() is the last pixel inside the button: in a dialog 200 wide with the button ending
        // at 189, the margin is 200 - 1 - 189 = 10 pixels.
        const int rightMargin = size.width() - 1 - controls["btnOK"].right();
        QVERIFY2(std::abs(leftMargin - rightMargin) <= 4,
                 qPrintable(QStringLiteral("%1 left, %2 right").arg(leftMargin).arg(rightMargin)));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    // The level choice as the player meets it: its texts, the field named by "Fase:", the
    // controls' sizes, the focus in the number first and Tab going round the number and OK.
    void levelDialogShowsItsTextsSizesAndTabOrder() {
        StartWindow();
        QMap<QString, QString> texts;
        QMap<QString, QSize> sizes;
        QStringList focus;
        QWidget* buddy = nullptr;
        WhenModal([&](QWidget* dialog) {
            auto* fase = dialog->findChild<QLabel*>(QStringLiteral("Label1"));
            auto* range = dialog->findChild<QLabel*>(QStringLiteral("Label2"));
            auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("btnOK"));
            auto* number = dialog->findChild<QSpinBox*>(QStringLiteral("edtNumFase"));
            QVERIFY(fase && range && ok && number);
            texts = {{"Label1", fase->text()}, {"Label2", range->text()}, {"btnOK", ok->text()}};
            sizes = {{"edtNumFase", number->size()}, {"btnOK", ok->size()}};
            // Kept only to be tested for null afterwards; the field it points to belongs to the
            // dialog and must not be used once that is closed.
            buddy = fase->buddy() == number ? number : nullptr;
            // The dialog's own focus, which does not wait for the window system to activate it.
            for (int i = 0; i < 3; ++i) {
                // Each round notes the focus before pressing Tab, so the first entry is the
                // initial focus and the third proves that Tab comes back from OK to the number.
                focus << (dialog->focusWidget() == number ? QStringLiteral("edtNumFase")
                          : dialog->focusWidget() == ok   ? QStringLiteral("btnOK")
                                                          : QStringLiteral("other"));
                KeyTo(dialog, Qt::Key_Tab);
            }
            KeyTo(dialog, Qt::Key_Escape);
        });
        Key(Qt::Key_F2);
        const QMap<QString, QString> expectedTexts = {
            {"Label1", "Fase:"}, {"Label2", "(1-99)"}, {"btnOK", "OK"}};
        QCOMPARE(texts, expectedTexts);
        QVERIFY2(buddy, "\"Fase:\" names the number field");
        const QMap<QString, QSize> expectedSizes = {{"edtNumFase", QSize(52, 21)},
                                                    {"btnOK", QSize(36, 23)}};
        QCOMPARE(sizes, expectedSizes);
        QCOMPARE(focus, QStringList({"edtNumFase", "btnOK", "edtNumFase"}));
    }

    // The close box answers Cancel: the number in the field is not played. OK clicked plays it.
    void levelDialogsCloseBoxCancelsAndOkPlays_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("close box") << true;
        QTest::newRow("OK clicked") << false;
    }
    // Both rows put 7 in the field, which differs from the initial 1, so the file name tells a
    // cancelled choice from a played one and also shows that the number was read.
    void levelDialogsCloseBoxCancelsAndOkPlays() {
        QFETCH(bool, closeBox);
        StartWindow();
        WhenModal([&](QWidget* dialog) {
            dialog->findChild<QSpinBox*>(QStringLiteral("edtNumFase"))->setValue(7);
            if (closeBox)
                dialog->close(); // what a close box or the window manager asks for
            else
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")),
                                  Qt::LeftButton);
        });
        Key(Qt::Key_F2);
        QCOMPARE(Game()->FileName(), closeBox ? QString() : QStringLiteral("Fase7.gme"));
        QCOMPARE(Game()->BallCount(), closeBox ? 0 : 1);
        // Neither way of closing may leave a modal window behind, which would block the main one.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The spin box shows its number in the locale's digits ("٩" in Arabic) and the dialog reads
    // it so, whether typed (in Latin digits, shown in the locale's once Return is pressed) or
    // stepped to with the Up arrow.
    void levelDialogReadsTheNumberInTheLocalesDigits_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("typed");
        // pt_BR writes Latin digits and serves as the plain case beside locales that may have
        // digits of their own.
        for (const char* name : {"ar_EG", "fa_IR", "bn_BD", "my_MM", "mr_IN", "pt_BR"}) {
            QTest::addRow("%s, typed", name) << QString::fromLatin1(name) << true;
            QTest::addRow("%s, Up 8 times", name) << QString::fromLatin1(name) << false;
        }
    }
    void levelDialogReadsTheNumberInTheLocalesDigits() {
        QFETCH(QString, locale);
        QFETCH(bool, typed);
        const QLocale previous;
        // Set before the window and the dialog exist, because a widget without a locale of its own
        // takes the default one when it is created.
        QLocale::setDefault(QLocale(locale));
        // A failed check returns from the test early; the guard still puts the locale back, so the
        // following tests do not run in this one.
        const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
        // The fixture needs a ninth level for the number 9 to load.
        FDir->Write(QStringLiteral("Fase9.gme"), OneMove);
        StartWindow();
        QString shown;
        WhenModal([&](QWidget* dialog) {
            auto* edit = dialog->findChild<QSpinBox*>(QStringLiteral("edtNumFase"));
            if (typed) {
                // Selecting all first makes the 9 replace the initial 1; otherwise the field would
                // hold two digits.
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(edit, Qt::Key_9);
            } else {
                // From the initial 1, eight steps reach 9, the same number as the typed rows.
                for (int i = 0; i < 8; ++i)
                    QTest::keyClick(edit, Qt::Key_Up);
            }
            KeyTo(dialog, Qt::Key_Return);
            // Read after Return, when the typed digit has been taken over and written anew.
            shown = edit->text();
        });
        Key(Qt::Key_F2);
        QCOMPARE(shown, QLocale(locale).toString(9));
        QCOMPARE(Game()->FileName(), QStringLiteral("Fase9.gme"));
    }

    void winningBringsTheLevelChoiceUpAtOnce() {
        StartWindow();
        ChooseLevel(1);
        Key(Qt::Key_F2);
        Key(Qt::Key_Tab);
        QVERIFY(Game()->Selection()->Ball());
        // The winning move ends in the next level choice; this time the same level again.
        QString caption;
        // Registered before the winning push, because the level choice opens within that key press
        // and holds it up.
        ChooseLevel(1, &caption);
        Key(Qt::Key_Right);
        QCOMPARE(caption, QStringLiteral("Selecione a fase"));
        QCOMPARE(Game()->FileName(), QStringLiteral("Fase1.gme"));
        QCOMPARE(Game()->BallCount(), 1);
        // The win took the ball off the board, so a ball of colour 1 back in its starting cell
        // shows that the level was loaded again and not just left as it was.
        QCOMPARE(Game()->PointAt(1, 1)->ColorIndex(), 1);
    }

    void restartAfterAWonLevelWithTheChoiceCancelledFailsOnTheEmptyName() {
        StartWindow();
        ChooseLevel(1);
        Key(Qt::Key_F2);
        Key(Qt::Key_Tab);
        // This time the choice that the win brings up is cancelled, which leaves no level and an
        // empty file name.
        ChooseLevel(0);
        Key(Qt::Key_Right);
        QCOMPARE(Game()->Points().Count(), 0);
        QVERIFY(Game()->Handle()->isVisible());

        TErrorLog errors;
        // The question comes even with no level loaded, so F5 needs an answer before it can reach
        // the file and fail.
        AnswerBox(QMessageBox::Yes);
        Key(Qt::Key_F5);
        // The empty name is reported as it is, without the directory that the message for a
        // missing level carries.
        QCOMPARE(errors.Messages,
                 QStringList{QStringLiteral("Cannot open file \"\". No such file or directory")});
        QCOMPARE(Game()->Points().Count(), 0);
    }

    void restartAsksFirstAndOnlyYesRestarts_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
        QTest::newRow("escape") << int(QMessageBox::Escape) << false;
    }
    // Moves the ball away from its start, answers the question, and tells a restart from a refusal
    // by where the ball is and whether it is still selected.
    void restartAsksFirstAndOnlyYesRestarts() {
        QFETCH(int, answer);
        QFETCH(bool, restarted);
        StartWindow();
        // Fase8 has no door, so the push leaves the ball on the board, at cell 4, and a restart is
        // visible as its return to cell 1.
        ChooseLevel(8);
        Key(Qt::Key_F2);
        Key(Qt::Key_Tab);
        Key(Qt::Key_Right);
        QCOMPARE(Game()->PointAt(4, 1), Game()->Selection()->Ball());

        TBoxSeen seen;
        AnswerBox(QMessageBox::StandardButton(answer), &seen);
        Key(Qt::Key_F5);
        QCOMPARE(seen.Title, QStringLiteral("Confirm"));
        QCOMPARE(seen.Text, QStringLiteral("Deseja realmente reiniciar a partida?"));
        // The platform lays the buttons out in its own order.
        seen.Buttons.sort();
        QCOMPARE(seen.Buttons, (QStringList{"&No", "&Yes", "Cancel"}));
        QCOMPARE(seen.Default, QStringLiteral("&Yes"));
        // The cast gives null both for an empty cell and for a point that is no ball, so this is
        // true only when the ball is back at its start.
        QCOMPARE(dynamic_cast<TBall*>(Game()->PointAt(1, 1)) != nullptr, restarted);
        // A restart drops the selection; any other answer must leave it untouched.
        QCOMPARE(Game()->Selection()->Ball() == nullptr, restarted);
    }

    void aMissingLevelIsReportedAndPlayGoesOn() {
        StartWindow();
        // Collects the messages, so no error box opens that would need an answer.
        TErrorLog errors;
        ChooseLevel(42);
        Key(Qt::Key_F2);
        QCOMPARE(errors.Messages,
                 QStringList{QStringLiteral("Cannot open file \"%1\". No such file or directory")
                                 .arg(FDir->Path() + "/Fase42.gme")});
        // A level that does exist must load after the failure, which shows that the error left the
        // game usable.
        ChooseLevel(1);
        Key(Qt::Key_F2);
        QCOMPARE(Game()->BallCount(), 1);
    }

    void theErrorBoxHasOneOkButtonAndTheMessage() {
        StartWindow();
        TBoxSeen seen;
        // Two modal windows follow from one F2: the level choice, then the error box. Their
        // answers are registered in the order in which the windows come, and no TErrorLog is used
        // here, so the box really opens.
        ChooseLevel(42);
        AnswerBox(QMessageBox::Ok, &seen);
        Key(Qt::Key_F2);
        QCOMPARE(seen.Text, QStringLiteral("Cannot open file \"%1\". No such file or directory")
                                .arg(FDir->Path() + "/Fase42.gme"));
        QCOMPARE(seen.Buttons, QStringList{"OK"});
        QVERIFY(!seen.Title.contains(QStringLiteral(K_AUTHOR)));
    }

    void theWindowFitsTheBoardWithinItsMinimumAndTheScreen() {
        StartWindow();
        ChooseLevel(1);
        Key(Qt::Key_F2);
        QCOMPARE(Window()->size(), QSize(250, 250)); // a small board: the minimum

        // Sixty blanks make 30 empty cells and the ball is the 31st, so the board is 31 cells wide
        // and 20 high: 620 by 400 pixels at 20 a cell, above the minimum in both directions.
        QByteArray wide;
        for (int y = 0; y < 20; ++y)
            wide += QByteArray(2 * 30, ' ') + "B1\n";
        FDir->Write(QStringLiteral("Fase2.gme"), wide);
        ChooseLevel(2);
        Key(Qt::Key_F2);
        const int menu = Window()->menuBar()->height();
        const int status = Window()->statusBar()->height();
        // The board's size plus the menu and status bars, with nothing left for scroll bars or a
        // frame: a few pixels less would bring scroll bars up.
        QCOMPARE(Window()->size(), QSize(31 * 20, menu + 20 * 20 + status));
        QCOMPARE(status, 19);

        // A new game does not make the window grow.
        ChooseLevel(2);
        // The window is sized anew at each load, so an amount added each time would show only at
        // the second.
        Key(Qt::Key_F2);
        QCOMPARE(Window()->size(), QSize(31 * 20, menu + 20 * 20 + status));

        // 201 by 200 cells come to 4020 by 4000 pixels, meant to exceed the screen both ways, so
        // that the window is held to the available area and both scroll bars are needed.
        QByteArray huge;
        for (int y = 0; y < 200; ++y)
            huge += QByteArray(2 * 200, ' ') + "B1\n";
        FDir->Write(QStringLiteral("Fase3.gme"), huge);
        ChooseLevel(3);
        Key(Qt::Key_F2);
        const QSize room = Window()->screen()->availableGeometry().size();
        QVERIFY(Window()->width() <= room.width());
        QVERIFY(Window()->height() <= room.height());
        auto* scroll = Window()->findChild<QScrollArea*>();
        QVERIFY(scroll->horizontalScrollBar()->isVisible());
        QVERIFY(scroll->verticalScrollBar()->isVisible());
    }

    void aboutShowsTheLogoAndTheCredits() {
        StartWindow();
        QStringList seen;
        // Each label is noted as its text, "@" and its place, so one list comparison covers the
        // texts and the layout together.
        WhenModal([&seen](QWidget* about) {
            seen << about->windowTitle();
            for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
                auto* label = about->findChild<QLabel*>(QString::fromLatin1(name));
                seen << label->text() + "@" + QString::number(label->x()) + "," +
                            QString::number(label->y());
            }
            auto* ok = about->findChild<QPushButton*>(QStringLiteral("btnOK"));
            seen << ok->text();
            KeyTo(about, Qt::Key_Escape);
        });
        // Does not return until the handler above has pressed Escape, so the list is complete when
        // it is compared.
        Item("Sobre1")->trigger();
        const QStringList expected = {"Sobre o K",
                                      QStringLiteral(K_AUTHOR "@73,35"),
                                      QStringLiteral("e-mail: " K_EMAIL "@73,56"),
                                      QStringLiteral("site: " K_SITE "@73,70"),
                                      "K@0,7",
                                      "K@3,10",
                                      "&OK"};
        QCOMPARE(seen, expected);
    }

    void directionCommandsMoveTheSelectedBall() {
        StartWindow();
        // Three by three cells without walls, the ball in the middle at 1,1. Only the edge of the
        // board stops it, so up, right, down and left take it to 1,0, then 2,0, 2,2 and 0,2.
        FDir->Write(QStringLiteral("Fase5.gme"), "      \n  B1  \n      \n");
        ChooseLevel(5);
        Key(Qt::Key_F2);
        Key(Qt::Key_Tab);
        // The same ball object moves through all four commands, so the pointer is taken once.
        TBall* ball = Game()->Selection()->Ball();
        Item("opo1")->trigger();
        QCOMPARE(QPoint(ball->X(), ball->Y()), QPoint(1, 0));
        Item("Direita1")->trigger();
        QCOMPARE(QPoint(ball->X(), ball->Y()), QPoint(2, 0));
        Item("Baixo1")->trigger();
        QCOMPARE(QPoint(ball->X(), ball->Y()), QPoint(2, 2));
        Item("Esquerda1")->trigger();
        QCOMPARE(QPoint(ball->X(), ball->Y()), QPoint(0, 2));
    }

    void aMissingImageAtStartLeavesAWindowWithoutABoard() {
        FDir->Remove(QStringLiteral("BackGround.sys"));
        TErrorLog errors;
        StartWindow();
        QCOMPARE(errors.Messages,
                 QStringList{QStringLiteral("Cannot open file \"%1\". No such file or directory")
                                 .arg(FDir->Path() + "/BackGround.sys")});
        QVERIFY(!Game());
        QCOMPARE(Status(), QStringLiteral("Pressione F2 para começar um novo jogo."));
        // The commands that need the board are greyed, and do nothing even when triggered.
        for (const char* name :
             {"ReiniciarJogo1", "opo1", "Direita1", "Esquerda1", "Baixo1", "Sobre1"}) {
            QVERIFY2(!Item(name)->isEnabled(), name);
            Item(name)->trigger();
        }
        for (const char* name : {"mnNovo", "Sair1", "Ajuda2"})
            QVERIFY2(Item(name)->isEnabled(), name);
        QCOMPARE(Status(), QStringLiteral("Pressione F2 para começar um novo jogo."));
        QCOMPARE(errors.Messages.size(), 1);
    }

    // Closing the main window in a pause of a slide: the slide ends there, with no further step
    // or pause, and the run ends with it.
    void closingDuringASlideEndsItAndTheRun() {
        StartWindow();
        // Forty empty cells after the ball make a slide far longer than the three steps it is
        // allowed.
        FDir->Write(QStringLiteral("Fase2.gme"), "B1" + QByteArray(2 * 40, ' ') + "\n");
        ChooseLevel(2);
        Key(Qt::Key_F2);
        Key(Qt::Key_Tab);
        const TBall* ball = Game()->Selection()->Ball();
        QVERIFY(ball);
        // Pauses are numbered from 1 and follow the steps, so the third comes with the ball at
        // cell 3. The handler runs inside the slide, and the close therefore happens in the middle
        // of the push.
        FPauses->OnPause = [&](int pause) {
            if (pause == 3)
                Window()->close();
        };
        // The key must be pressed from within the run, whose event loop starts only further down;
        // a timer of 0 ms fires as soon as it does.
        QTimer::singleShot(0, [&] { Key(Qt::Key_Right); });
        QTimer deadline; // should the run not end, the test does
        deadline.setSingleShot(true);
        // The exit code 1 makes the comparison with 0 fail, so a run that hangs is reported
        // instead of blocking the whole test.
        QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        deadline.start(10000);
        QCOMPARE(Application.Run(), 0);
        // A fourth pause would mean that the slide went on after the window was closed.
        QCOMPARE(FPauses->Count(), 3);
        QCOMPARE(ball->X(), 3);
        QVERIFY(!Window()->isVisible());
        QVERIFY(!Application.Terminated());
    }

    // Closing the main window in the pause of the step just before an absorption, a winning
    // one or not: the run ends and no dialog opens. The close is made in the pause, or waits
    // among the events as a window manager's close request does while the game sleeps.
    void closingBeforeAnAbsorptionEndsTheRunWithNoDialog_data() {
        QTest::addColumn<QByteArray>("level");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<int>("ballsLeft"); // -1: the board was cleared for the level choice
        // The ball is at 0 and the door at 3, two empty cells between them, so steps 1 and 2 are
        // plain and the third would absorb it.
        const QByteArray winning = "B1    D1\n";
        // The second ball, alone on its line, keeps the absorption of the first from winning the
        // level.
        const QByteArray notWinning = "B1    D1\nB1      \n";
        QTest::newRow("winning, closed in the pause") << winning << false << 1;
        // A close made in the pause stops the push before the absorption, so all balls remain. A
        // waiting one is handled only after it: the ball is gone, and a win has already cleared
        // the board.
        QTest::newRow("winning, close waiting") << winning << true << -1;
        QTest::newRow("not winning, closed in the pause") << notWinning << false << 2;
        QTest::newRow("not winning, close waiting") << notWinning << true << 1;
    }
    void closingBeforeAnAbsorptionEndsTheRunWithNoDialog() {
        QFETCH(QByteArray, level);
        QFETCH(bool, queued);
        QFETCH(int, ballsLeft);
        StartWindow();
        FDir->Write(QStringLiteral("Fase2.gme"), level);
        ChooseLevel(2);
        Key(Qt::Key_F2);
        Key(Qt::Key_Tab);
        QVERIFY(Game()->Selection()->Ball());

        // Created after the level was chosen, so the dialog of that choice is not in the list.
        TDialogsShown dialogs;
        FPauses->OnPause = [&](int pause) {
            if (pause != 3) // the third step is the door's
                return;
            // Posted to the native window's object, the event takes the way of a close request
            // from outside and waits until events are next handled. The event queue takes
            // ownership of it.
            if (queued)
                QCoreApplication::postEvent(Window()->windowHandle(), new QCloseEvent);
            else
                Window()->close();
        };
        QTimer::singleShot(0, [&] { Key(Qt::Key_Right); });
        QTimer deadline; // a dialog that holds the run up fails the test instead
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [] {
            // A modal dialog runs an event loop of its own inside the run, which could not return
            // while that loop goes on; so the dialog is closed before the exit is asked for.
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            QCoreApplication::exit(1);
        });
        deadline.start(5000);
        QCOMPARE(Application.Run(), 0);
        QCOMPARE(dialogs.Shown, QStringList());
        QCOMPARE(FPauses->Count(), 3);
        QVERIFY(!Window()->isVisible());
        // -1 compares all points on the board with 0, since a cleared board has no walls or doors
        // either; other values compare the number of balls alone.
        QCOMPARE(ballsLeft < 0 ? Game()->Points().Count() : Game()->BallCount(),
                 std::max(ballsLeft, 0));
    }

    // A wait for a window that never comes fails at its deadline and ends there: the window
    // that comes afterwards is not answered by it.
    void aWaitForAModalWindowEndsAtItsDeadline() {
        // Replaces the handler for missed windows with one that keeps the message, since here the
        // miss is the expected result.
        QStringList missed;
        const TModalMissHandler previous =
            SetModalMissHandler([&](const QString& message) { missed << message; });
        // The handler refers to a local list, so the former one must be back before the test
        // returns, even after a failed check.
        const auto restore = qScopeGuard([&] { SetModalMissHandler(previous); });
        bool answered = false;
        WhenModal([&](QWidget*) { answered = true; }, 50);
        // Well past the 50 ms deadline, with events handled meanwhile so that its timer can fire.
        QTest::qWait(200);
        QCOMPARE(missed, QStringList{QStringLiteral("no modal window came within 50 ms")});
        QDialog later;
        // Nobody answers this dialog, so it closes itself; the 100 ms give a wait that was still
        // alive time to answer it first and set the flag.
        QTimer::singleShot(100, &later, &QDialog::reject);
        later.exec();
        QVERIFY(!answered);
        // False means that there was no wait left to cancel.
        QVERIFY(!StopWaitingForModal());
    }

    void exitClosesTheWindow() {
        StartWindow();
        // No level is loaded and no answer registered, so the window has to close without asking
        // anything.
        Item("Sair1")->trigger();
        QVERIFY(!Window()->isVisible());
    }
};

QTEST_MAIN(TestWindows)
#include "test_windows.moc"
