// The board of the main window: a new game asks which level to play.

#include "exgamefile.h"

#include "kselfase.h"
#include "ksobre.h"

#include <memory>

void TExGameFile::NewGame() {
    TGameFile::NewGame();
    SelectLevel();
}

// The dialog is freed also when the level it chose cannot be read.
bool TExGameFile::SelectLevel() {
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
