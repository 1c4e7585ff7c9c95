#pragma once

// The board of the main window. It stands apart from the unit's other boards because it alone
// opens windows of the user interface (the level choice and About), so only the main window
// and the tests of it link them.

#include "kgame.h"

// The board the main window uses: a new game asks for the level number, and About shows the
// About window.
class TExGameFile : public TGameFile {
public:
    using TGameFile::TGameFile;

    void About() override;
    void NewGame() override;
    virtual bool SelectLevel();
};
