#include "kajuda.h"

#include "scalefactor.h"
#include "ui_kajuda.h"

#include <QLayout>

TfrmAjuda::TfrmAjuda(TComponent* AOwner)
    : TForm(AOwner, new QDialog(WindowFor(AOwner))), FUi(std::make_unique<Ui::TfrmAjuda>()) {
    auto* dialog = static_cast<QDialog*>(Handle());
    FUi->setupUi(dialog);
    FitTextToWholeScale(dialog);
    Created();
    // The text wraps, and a layout leaves a wrapping label's height to the window: the window
    // is made as tall as the text needs at its width, whatever size the desktop's text is.
    const int needed = dialog->layout()->totalHeightForWidth(dialog->width());
    if (needed > dialog->height())
        dialog->resize(dialog->width(), needed);
}

TfrmAjuda::~TfrmAjuda() = default;
