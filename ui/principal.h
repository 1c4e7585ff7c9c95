#pragma once

#include "forms.h"

#include <memory>

class QLabel;
class TExGameFile;

namespace Ui {
class TfrmPrincipal;
}

// The main window: it owns the board, passes the menu commands to it and answers its events.
class TfrmPrincipal : public TForm {
public:
    explicit TfrmPrincipal(TComponent* AOwner);
    ~TfrmPrincipal() override;

    // None when the board could not be built at start.
    TExGameFile* Game() const { return FGame; }

protected:
    void FormCreate() override;
    void FormClose() override;
    void InsertWinControl(TWinControl* AChild) override;

private:
    void mnNovoClick();
    void ReiniciarJogo1Click();
    void Sair1Click();
    void opo1Click();
    void Direita1Click();
    void Esquerda1Click();
    void Baixo1Click();
    void Ajuda2Click();
    void Sobre1Click();

    void GameNewGame(TComponent* Sender);
    void GameGameWin(TComponent* Sender);

    void FitToBoard();
    void EnableBoardCommands();

    std::unique_ptr<Ui::TfrmPrincipal> FUi;
    QLabel* FPanel = nullptr; // the status bar's one panel
    TExGameFile* FGame = nullptr;
};
