#pragma once

#include "forms.h"

#include <memory>

namespace Ui {
class TfrmAjuda;
}

// A short help: the goal, the keys and the mouse.
class TfrmAjuda : public TForm {
public:
    explicit TfrmAjuda(TComponent* AOwner);
    ~TfrmAjuda() override;

private:
    std::unique_ptr<Ui::TfrmAjuda> FUi;
};
