// The level tools read a level with the game's own level reader, so that their verdict is the
// game's: the same cells, the same extent and the same errors, with no window or picture.

#include "levelsource.h"

#include "filestream.h"
#include "levelreader.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <optional>

namespace klevel {

namespace {

// The cells as the board would hold them: its extent starts at one cell, as after a Clear.
class TDescriptionBuilder : public TLevelBuilder {
public:
    TLevelDescription Level;

    TDescriptionBuilder() { Level.MaxX = Level.MaxY = 0; }
    void Extend(int32_t MaxX, int32_t MaxY) override {
        Level.MaxX = MaxX;
        Level.MaxY = MaxY;
    }
    void AddPiece(char Kind, int32_t X, int32_t Y, int32_t ColorIndex) override {
        Level.Pieces.push_back({Kind, X, Y, ColorIndex});
    }
};

QString PathOf(const std::string& fileName) {
    return QDir::current().absoluteFilePath(QFile::decodeName(fileName.c_str()));
}

// The line and column, from 1, of a byte of the text, with the lines the reader sees: CR LF, a
// lone CR or a lone LF ends one. The column counts the bytes of the line before it and one,
// after the byte-order mark on the first line, as the reader's cells do.
std::pair<int, int> PlaceOf(const QByteArray& text, qsizetype at, qsizetype markSize) {
    int line = 1;
    qsizetype lineStart = markSize;
    for (qsizetype i = 0; i < at; ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < at && text[i + 1] == '\n')
            ++i;
        if (c == '\r' || c == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, static_cast<int>(at - lineStart + 1)};
}

} // namespace

std::vector<TTextNote> ExamineText(const std::string& fileName) {
    QByteArray text;
    try {
        text = TFileStream(PathOf(fileName)).ReadAll();
    } catch (const Exception&) {
        return {};
    }
    std::vector<TTextNote> notes;
    // UTF-16 by its byte-order mark, or without one by the NUL beside the first character.
    const bool utf16 = text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF") ||
                       (text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0'));
    if (utf16) {
        notes.push_back({true, 1, 1,
                         "UTF-16 text: the game reads a level as 8-bit text, "
                         "which this is not; save it as ASCII"});
        return notes;
    }
    const qsizetype markSize = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (markSize > 0)
        notes.push_back({false, 1, 1, "a UTF-8 byte-order mark: the game skips it"});
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0) {
        const auto [line, column] = PlaceOf(text, nul, markSize);
        notes.push_back({false, line, column, "a NUL byte: the game reads nothing from here on"});
    }
    return notes;
}

TLevelDescription ReadLevel(const std::string& fileName) {
    const QString path = PathOf(fileName);
    std::optional<TLevelReader> reader;
    try {
        reader.emplace(path);
    } catch (const Exception& error) {
        throw TLevelError(error.Message().toStdString(), 0, 0);
    }
    TDescriptionBuilder builder;
    try {
        reader->ReadInto(builder);
    } catch (const EBoardTooLarge& error) {
        // The cell or piece that does not fit, by its first character.
        throw TLevelError(error.Message().toStdString(), reader->LineIndex() + 1,
                          2 * reader->CellIndex() + 1);
    } catch (const Exception& error) {
        // What fails inside a cell is its second character, the colour digit.
        throw TLevelError(error.Message().toStdString(), reader->LineIndex() + 1,
                          2 * reader->CellIndex() + 2);
    }
    return std::move(builder.Level);
}

} // namespace klevel
