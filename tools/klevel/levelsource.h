// How the level tools get a level from a file: through the game's own level reader
// (levelsource_reader.cpp), so the checker reads levels the way the game does.
#pragma once

#include "solver.h"

#include <stdexcept>
#include <string>

namespace klevel {

// A level file the reader rejects. Line and Column count from 1; 0 means the error is not
// tied to a place in the text (e.g. the file cannot be opened).
class TLevelError : public std::runtime_error {
public:
    TLevelError(const std::string& message, int line, int column)
        : std::runtime_error(message), Line_(line), Column_(column) {}

    int Line() const { return Line_; }
    int Column() const { return Column_; }

private:
    int Line_;
    int Column_;
};

// Throws TLevelError carrying the reader's own message.
TLevelDescription ReadLevel(const std::string& fileName);

} // namespace klevel
