/*
 * Runs modal Qt message boxes over the active window, as plain text, so markup in a message shows
 * literally. MessageDlg works from two tables: one turns the type into icon and caption, the other
 * adds the requested buttons and, after exec returns, turns the clicked one back into an mr
 * result.
 */
#include "dialogs.h"

#include "application.h"
#include "forms.h"
#include "scalefactor.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void ShowMessage(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, Application.Title(), shown, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    FitTextToWholeScale(&box);
    box.exec();
}

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    // Indexed by the value of type, so the rows must keep the order of TMsgDlgType: mtConfirmation
    // is 3 and picks Question.
    static const struct {
        QMessageBox::Icon Icon;
        const char* Caption;
    } kinds[] = {{QMessageBox::Warning, "Warning"},
                 {QMessageBox::Critical, "Error"},
                 {QMessageBox::Information, "Information"},
                 {QMessageBox::Question, "Confirm"},
                 {QMessageBox::NoIcon, ""}};
    const auto& kind = kinds[static_cast<int>(type)];
    const QString caption =
        type == TMsgDlgType::mtCustom ? Application.Title() : QString::fromLatin1(kind.Caption);
    QMessageBox box(kind.Icon, caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);

    static const struct {
        TMsgDlgBtn Button;
        QMessageBox::StandardButton Standard;
        int Result;
    } order[] = {{mbYes, QMessageBox::Yes, mrYes},
                 {mbNo, QMessageBox::No, mrNo},
                 {mbOK, QMessageBox::Ok, mrOk},
                 {mbCancel, QMessageBox::Cancel, mrCancel}};
    QAbstractButton* first = nullptr;
    // The table, not the mask, sets the order: mask 12 (mbOK and mbCancel) adds OK first, which
    // becomes the default.
    for (const auto& b : order)
        if (buttons & b.Button) {
            QPushButton* button = box.addButton(b.Standard);
            if (!first) {
                first = button;
                box.setDefaultButton(button);
            }
        }
    if (buttons & mbCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    FitTextToWholeScale(&box);
    box.exec();
    // button() gives null for a button that was not added, so a null clickedButton must be ruled
    // out first or it would match such a row.
    for (const auto& b : order)
        if (box.clickedButton() && box.clickedButton() == box.button(b.Standard))
            return b.Result;
    return mrCancel;
}
