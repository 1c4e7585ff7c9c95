// The level tools read a level with the game's own level reader, so that their verdict is the
// game's: the same cells, the same extent and the same errors, with no window or picture.

#include "levelsource.h"

#include "levelreader.h"
#include "refusals.h"

#include <QDir>
#include <QFile>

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

} // namespace

TLevelFile::TLevelFile(const std::string& fileName) {
    try {
        const QByteArray bytes = ReadLevelText(PathOf(fileName), WideTextLookahead);
        FBytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    } catch (const Exception& error) {
        throw TLevelError(error.Message().toStdString(), 0, 0);
    }
}

void TLevelFile::ExamineText(const std::function<void(const TTextNote&)>& report) const {
    klevel::ExamineText(FBytes, report);
}

TLevelDescription TLevelFile::Level() const {
    // The reader's string list ends the text at the NUL, as when it reads the file itself.
    TLevelReader reader =
        TLevelReader::FromText(QByteArray::fromRawData(FBytes.data(), qsizetype(FBytes.size())));
    TDescriptionBuilder builder;
    try {
        reader.ReadInto(builder);
    } catch (const EBoardTooLarge& error) {
        // The cell or piece that does not fit, by its first character.
        throw TLevelError(error.Message().toStdString(), reader.LineIndex() + 1,
                          2 * reader.CellIndex() + 1);
    } catch (const Exception& error) {
        // What fails inside a cell is its second character, the colour digit.
        throw TLevelError(error.Message().toStdString(), reader.LineIndex() + 1,
                          2 * reader.CellIndex() + 2);
    }
    return std::move(builder.Level);
}

TLevelDescription ReadLevel(const std::string& fileName) {
    return TLevelFile(fileName).Level();
}

} // namespace klevel
