#pragma once

#include "forms.h"

#include <memory>

namespace Ui {
class TfrmSobre;
}

// The About window: the logo and who made the game.
class TfrmSobre : public TForm {
public:
    explicit TfrmSobre(TComponent* AOwner);
    ~TfrmSobre() override;

private:
    std::unique_ptr<Ui::TfrmSobre> FUi;
};
