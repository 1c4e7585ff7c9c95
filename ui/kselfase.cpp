#include "kselfase.h"

#include "ui_kselfase.h"

TfrmSelFase::TfrmSelFase(TComponent* AOwner)
    : TForm(AOwner, new QDialog(WindowFor(AOwner))), FUi(std::make_unique<Ui::TfrmSelFase>()) {
    auto* dialog = static_cast<QDialog*>(Handle());
    FUi->setupUi(dialog);
    // The labels take the width their text needs in the window's font, so that "Fase:" and
    // "(1-99)" show whole whatever the desktop's fonts are.
    FUi->Label1->adjustSize();
    FUi->Label2->adjustSize();
    dialog->setFixedSize(dialog->size());
    SetKeyPreview(true);
    FUi->edtNumFase->setFocus();
    Created();
}

TfrmSelFase::~TfrmSelFase() = default;

int TfrmSelFase::NumFase() const {
    const QSpinBox* edit = FUi->edtNumFase;
    bool ok = false;
    // The box writes its number in its locale's digits ("٩" in Arabic), and reads it so.
    const int value = edit->locale().toInt(edit->cleanText(), &ok);
    return ok ? std::clamp(value, edit->minimum(), edit->maximum()) : edit->minimum();
}

void TfrmSelFase::FormActivate() {
    FUi->edtNumFase->setFocus();
}

void TfrmSelFase::FormKeyUp(Word& Key, TShiftState) {
    if (Key == VK_ESCAPE)
        Close();
}
