// How the level tools get a level from a file: through the game's own level reader
// (levelsource_reader.cpp), so the checker reads levels the way the game does.
#pragma once

#include "solver.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace klevel {

// A level file the reader rejects. Line and Column count from 1, as an editor shows them:
// Column is a character of the line, not a cell. 0 means the error is not tied to a place in
// the text (e.g. the file cannot be opened).
class TLevelError : public std::runtime_error {
public:
    TLevelError(const std::string& message, int line, int column)
        : std::runtime_error(message), FLine(line), FColumn(column) {}

    int Line() const { return FLine; }
    int Column() const { return FColumn; }

private:
    int FLine;
    int FColumn;
};

// Throws TLevelError carrying the reader's own message.
TLevelDescription ReadLevel(const std::string& fileName);

// What a level's bytes hold that the game reads otherwise than its author may think: a UTF-8
// byte-order mark (skipped), UTF-16 text (an error: the game reads 8-bit text), a NUL byte (the
// text ends there). Line and Column as in TLevelError. None for a file that cannot be read,
// which ReadLevel reports.
struct TTextNote {
    bool Error;
    int Line;
    int Column;
    std::string Message;
};
std::vector<TTextNote> ExamineText(const std::string& fileName);

} // namespace klevel
