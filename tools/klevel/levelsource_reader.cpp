// The level tools read a level with the game's own level reader, so that their verdict is the
// game's: the same cells, the same extent and the same errors, with no window or picture.

#include "levelsource.h"

#include "levelreader.h"

#include <QDir>
#include <QFile>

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

} // namespace

TLevelDescription ReadLevel(const std::string& fileName) {
    const QString path = QDir::current().absoluteFilePath(QFile::decodeName(fileName.c_str()));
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
