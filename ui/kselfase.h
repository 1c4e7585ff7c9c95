#pragma once

#include "forms.h"

#include <memory>

namespace Ui {
class TfrmSelFase;
}

// Asks for the number of the level to play.
class TfrmSelFase : public TForm {
public:
    explicit TfrmSelFase(TComponent* AOwner);
    ~TfrmSelFase() override;

    // The spin edit's text read as a number in the spin edit's locale, kept to its range; any
    // other text gives 1.
    int NumFase() const;

protected:
    void FormActivate() override;
    void FormKeyUp(Word& Key, TShiftState Shift) override;

private:
    std::unique_ptr<Ui::TfrmSelFase> FUi;
};
