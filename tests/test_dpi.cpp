// The program's windows at the desktop's font DPI (QT_FONT_DPI, which stands for Xft.dpi on
// X): every text shows whole and meets no other control, and no window grows past the screen.
// Run once per DPI; each window is a row of the table.

#include "driver.h"

#include "dialogs.h"
#include "kajuda.h"
#include "kselfase.h"
#include "ksobre.h"
#include "scalefactor.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A control that shows text or a picture, and where in its window that is.
struct TShown {
    QWidget* Control;
    QRect Text; // in the window's coordinates
};

QRect InWindow(const QWidget* control, const QRect& rect) {
    return QRect(control->mapTo(control->window(), rect.topLeft()), rect.size());
}

QString Plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

// Where a label draws its text, found as QLabel lays it out.
QRect LabelText(const QLabel* label) {
    const QRect box = label->contentsRect();
    if (!label->pixmap().isNull())
        return QRect(box.topLeft(), label->pixmap().deviceIndependentSize().toSize());
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        if (label->wordWrap())
            document.setTextWidth(box.width());
        return QRect(box.topLeft(), document.size().toSize());
    }
    const QFontMetrics metrics = label->fontMetrics();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect lines = metrics.boundingRect(box, flags, label->text());
    if (label->wordWrap() || label->text().contains(QLatin1Char('\n')))
        return lines;
    // One line: the ink of its letters, as large letters (the About window's logo) leave much
    // of their line empty.
    return metrics.tightBoundingRect(label->text())
        .translated(lines.left(), lines.top() + metrics.ascent());
}

// Where a button's text goes: its caption, centred in the part the style leaves for it.
QRect ButtonText(const QPushButton* button, QRect* room) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    *room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    QRect text = button->fontMetrics().boundingRect(Plain(button->text()));
    text.moveCenter(room->center());
    return text;
}

// The texts and pictures a window shows, each checked to fit its own control on the way.
std::vector<TShown> Shown(QWidget* window) {
    std::vector<TShown> shown;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window))
            continue;
        const QString name = control->objectName();
        if (auto* label = qobject_cast<QLabel*>(control)) {
            if (label->text().isEmpty() && label->pixmap().isNull())
                continue;
            const QRect text = LabelText(label);
            if (!label->rect().contains(text))
                QTest::qFail(qPrintable(QStringLiteral("%1's text is cut: %2,%3 %4x%5 in %6x%7")
                                            .arg(name)
                                            .arg(text.x())
                                            .arg(text.y())
                                            .arg(text.width())
                                            .arg(text.height())
                                            .arg(label->width())
                                            .arg(label->height())),
                             __FILE__, __LINE__);
            shown.push_back({label, InWindow(label, text)});
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            QRect room;
            const QRect text = ButtonText(button, &room);
            if (!room.contains(text))
                QTest::qFail(qPrintable(QStringLiteral("%1's caption is cut").arg(name)), __FILE__,
                             __LINE__);
            shown.push_back({button, InWindow(button, button->rect())});
        } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            // The widest number it can hold, in its editing field.
            const auto* edit = spin->findChild<QLineEdit*>();
            const QFontMetrics metrics = spin->fontMetrics();
            const int widest =
                std::max(metrics.horizontalAdvance(spin->locale().toString(spin->maximum())),
                         metrics.horizontalAdvance(spin->locale().toString(spin->minimum())));
            if (!edit || widest > edit->width() - 2 || metrics.height() > edit->height())
                QTest::qFail(qPrintable(QStringLiteral("%1's number is cut").arg(name)), __FILE__,
                             __LINE__);
            shown.push_back({spin, InWindow(spin, spin->rect())});
        }
    }
    return shown;
}

// Every text inside the window and apart from every other control; `together` names pairs
// drawn over each other on purpose ("a+b").
void CheckApart(QWidget* window, const QStringList& together) {
    const std::vector<TShown> shown = Shown(window);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!shown.empty());
    const QRect inside = window->rect();
    for (const TShown& a : shown) {
        const QString aName = a.Control->objectName();
        QVERIFY2(inside.contains(a.Text), qPrintable(aName + " runs out of the window"));
        for (const TShown& b : shown) {
            if (a.Control == b.Control)
                continue;
            const QString bName = b.Control->objectName();
            if (together.contains(aName + "+" + bName) || together.contains(bName + "+" + aName))
                continue;
            const QRect bControl = InWindow(b.Control, b.Control->rect());
            QVERIFY2(
                !a.Text.intersects(bControl) && !a.Text.intersects(b.Text),
                qPrintable(QStringLiteral("%1 meets %2 at %3 dpi")
                               .arg(aName.isEmpty() ? a.Control->metaObject()->className() : aName,
                                    bName.isEmpty() ? b.Control->metaObject()->className() : bName)
                               .arg(qEnvironmentVariableIntValue("QT_FONT_DPI"))));
        }
    }
}

// However large the desktop's text, no window grows past the screen for it.
void CheckWithinScreen(QWidget* window) {
    const QSize screen = window->screen()->availableGeometry().size();
    QVERIFY2(window->width() <= screen.width() && window->height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2 on a screen of %3x%4")
                            .arg(window->width())
                            .arg(window->height())
                            .arg(screen.width())
                            .arg(screen.height())));
}

using TCheck = std::function<void(QWidget* window, const QStringList& together)>;

// A message box as the program shows them: the check runs while it is up.
void CheckBox(const TCheck& check, const std::function<void()>& show) {
    bool seen = false;
    WhenModal([&seen, &check](QWidget* box) {
        seen = true;
        check(box, {});
        KeyTo(box, Qt::Key_Escape);
        if (box->isVisible())
            KeyTo(box, Qt::Key_Return);
    });
    show();
    QVERIFY(seen);
}

template <class Form> void CheckForm(const TCheck& check, const QStringList& together) {
    Form form(nullptr);
    QWidget* window = form.Handle();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    check(window, together);
}

// The windows CheckWindow shows, a row each.
void WindowRows() {
    QTest::addColumn<int>("window");
    QTest::newRow("level choice") << 0;
    QTest::newRow("About") << 1;
    QTest::newRow("help") << 2;
    QTest::newRow("message") << 3;
    QTest::newRow("question") << 4;
    QTest::newRow("error") << 5;
}

// Each of the program's windows, shown as the program shows it, for the check.
void CheckWindow(int window, const TCheck& check) {
    switch (window) {
    case 0:
        CheckForm<TfrmSelFase>(check, {});
        break;
    case 1:
        // The logo is one letter drawn twice, a shadow under it.
        CheckForm<TfrmSobre>(check, {QStringLiteral("Label4+Label5")});
        break;
    case 2:
        CheckForm<TfrmAjuda>(check, {});
        break;
    case 3:
        CheckBox(check,
                 [] { ShowMessage(QStringLiteral("Pressione F2 para começar um novo jogo.")); });
        break;
    case 4:
        CheckBox(check, [] {
            MessageDlg(QStringLiteral("Deseja realmente reiniciar a partida?"),
                       TMsgDlgType::mtConfirmation, mbYes | mbNo, 0);
        });
        break;
    case 5:
        CheckBox(check, [] {
            Application.ShowException(EFOpenError(QStringLiteral("/home/player/k/Fase3.gme"),
                                                  QStringLiteral("No such file or directory")));
        });
        break;
    }
}

} // namespace

class TestDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Application.SetTitle(QStringLiteral("K"));
        qInfo("font DPI %g, scale factor %g", qApp->primaryScreen()->logicalDotsPerInchY(),
              qApp->devicePixelRatio());
    }

    void textsStayApart_data() { WindowRows(); }
    void textsStayApart() {
        QFETCH(int, window);
        CheckWindow(window, CheckApart);
    }

    void windowsStayWithinTheScreen_data() { WindowRows(); }
    void windowsStayWithinTheScreen() {
        QFETCH(int, window);
        CheckWindow(window, [](QWidget* shown, const QStringList&) { CheckWithinScreen(shown); });
    }
};

int main(int argc, char* argv[]) {
    const auto app = Application.Initialize(argc, argv);
    TestDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dpi.moc"
