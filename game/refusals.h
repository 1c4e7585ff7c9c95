#pragma once

// The game's own refusals, in the game's words: a file larger than the game reads, a board
// larger than it shows. The platform's errors (a file that cannot be opened, a colour digit
// that is no number) keep the platform's words.

#include "exceptions.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The largest level or picture file the game reads, 64 MiB; the file stream reads no more.
constexpr int64_t MaxGameFileSize = int64_t(64) * 1024 * 1024;

// A file beyond MaxGameFileSize, by its full path.
class EFileTooLarge : public Exception {
public:
    EFileTooLarge(const QString& Path, int64_t Limit);
};

// A board beyond what may be shown: more cells across or down than its widget holds, or more
// pieces than a load may make.
class EBoardTooLarge : public Exception {
public:
    enum class TMeasure { CellsAcross, CellsDown, Pieces };
    EBoardTooLarge(TMeasure Measure, int64_t Count, int64_t Limit);
};

// A level file's text, up to its first NUL byte, as the game reads it: the platform's
// file-open error when it cannot be opened, EFileTooLarge when it holds more than
// MaxGameFileSize bytes (before reading any when its size is known). With Beyond, up to that
// many bytes from the NUL on follow the text, for the level checker (TFileStream::ReadText).
QByteArray ReadLevelText(const QString& FileName, qsizetype Beyond = 0);
