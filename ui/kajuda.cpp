#include "kajuda.h"

#include "ui_kajuda.h"

TfrmAjuda::TfrmAjuda(TComponent* AOwner)
    : TForm(AOwner, new QDialog(WindowFor(AOwner))), FUi(std::make_unique<Ui::TfrmAjuda>()) {
    FUi->setupUi(static_cast<QDialog*>(Handle()));
    Created();
}

TfrmAjuda::~TfrmAjuda() = default;
