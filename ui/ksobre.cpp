#include "ksobre.h"

#include "credits.h"
#include "scalefactor.h"
#include "ui_ksobre.h"

#include <QShortcut>

namespace {

void SetTextColor(QLabel* label, QColor color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// The logo letters: large Courier, a little lighter than normal.
void SetLogoFont(QLabel* label, QColor color) {
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(107);
    font.setWeight(QFont::Weight(360));
    label->setFont(font);
    SetTextColor(label, color);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

TfrmSobre::TfrmSobre(TComponent* AOwner)
    : TForm(AOwner, new QDialog(WindowFor(AOwner))), FUi(std::make_unique<Ui::TfrmSobre>()) {
    auto* dialog = static_cast<QDialog*>(Handle());
    FUi->setupUi(dialog);
    FitTextToWholeScale(dialog);
    dialog->setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                           Qt::WindowCloseButtonHint);

    QFont nameFont = FUi->Label1->font();
    nameFont.setPixelSize(11);
    FUi->Label1->setFont(nameFont);
    SetTextColor(FUi->Label1, Qt::black);
    FUi->Label1->setText(QStringLiteral(K_AUTHOR));
    FUi->Label2->setText(QStringLiteral("e-mail: " K_EMAIL));
    FUi->Label3->setText(QStringLiteral("site: " K_SITE));
    // The credits are set at build time: their labels, and if need be the window, grow to
    // show them whole.
    for (QLabel* credit : {FUi->Label2, FUi->Label3}) {
        credit->adjustSize();
        if (credit->geometry().right() + 8 > dialog->width())
            dialog->resize(credit->geometry().right() + 8, dialog->height());
    }
    SetLogoFont(FUi->Label4, Qt::black);
    SetLogoFont(FUi->Label5, QColor(0, 128, 128));

    // Escape presses OK as well as Enter does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), dialog);
    QObject::connect(escape, &QShortcut::activated, FUi->btnOK, &QPushButton::click);
    FUi->btnOK->setFocus();
    Created();
}

TfrmSobre::~TfrmSobre() = default;
