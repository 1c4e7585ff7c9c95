// How the level tools get a level from a file: through the game's own level reader
// (levelsource_reader.cpp), so the checker reads levels the way the game does.
#pragma once

#include "solver.h"
#include "textnotes.h"

#include <functional>
#include <stdexcept>
#include <string>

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

// A level file, read once as the game reads it: its notes and its board come from the same
// bytes, so that a FIFO, or a file that changes meanwhile, gives one answer.
class TLevelFile {
public:
    // Throws TLevelError, with no place, when the file cannot be read.
    explicit TLevelFile(const std::string& fileName);

    // The board, or TLevelError carrying the reader's own message.
    TLevelDescription Level() const;
    // What the text holds that the game reads otherwise than an author may think (textnotes.h).
    void ExamineText(const std::function<void(const TTextNote&)>& report) const;

private:
    std::string FBytes; // the text up to its first NUL, and a few bytes from the NUL on
};

// The board of a level file: TLevelFile's, for a caller that wants nothing else of it.
TLevelDescription ReadLevel(const std::string& fileName);

} // namespace klevel
