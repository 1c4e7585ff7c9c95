// The board of the main window: a new game asks which level to play.

#include "exgamefile.h"

#include "application.h"
#include "kselfase.h"
#include "ksobre.h"

#include <memory>

void TExGameFile::NewGame() {
    TGameFile::NewGame();
    SelectLevel();
}

// The dialog is freed also when the level it chose cannot be read.
//
// A close of the main window asked for in the last pause of a winning slide still waits among
// the events when the win comes; were the dialog up first, the window manager's close would
// reach a window blocked by it, and be dropped. So the waiting events are let in before, the
// player's input dropped as the dialog would drop it, and a close among them ends the run
// with no level choice.
bool TExGameFile::SelectLevel() {
    Application.ProcessMessagesWithoutInput();
    if (Application.Terminated())
        return false;
    const auto dialog = std::make_unique<TfrmSelFase>(this);
    const bool chosen = dialog->ShowModal() == mrOk;
    if (chosen)
        LoadFromFile(QStringLiteral("Fase%1.gme").arg(dialog->NumFase()));
    return chosen;
}

void TExGameFile::About() {
    const auto dialog = std::make_unique<TfrmSobre>(this);
    dialog->ShowModal();
}
