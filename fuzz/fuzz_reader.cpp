// Any bytes as a level's text, read in memory by the level reader alone: its pieces, extent,
// error and the cell it stopped at must be those of a plain reading of the level format, made
// here on its own from the format's rules. No file, window or picture is involved, so this
// runs tens of thousands of inputs a second beside fuzz_level, which loads the whole board.

#include "exceptions.h"
#include "levelreader.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& expected, const std::string& got) {
    std::fprintf(stderr, "%s\n  the format: %s\n  the reader: %s\n", what, expected.c_str(),
                 got.c_str());
    __builtin_trap();
}

struct TPiece {
    char Kind;
    int32_t X, Y, ColorIndex;
    bool operator==(const TPiece&) const = default;
};

// What a reading gave: the pieces, the extent after the last whole cell and how many there
// were, the error and the cell it stopped at. Compared as it is, written out only on a failure.
struct TOutcome {
    std::vector<TPiece> Pieces;
    int32_t MaxX = 0;
    int32_t MaxY = 0;
    int64_t Extends = 0;
    std::string Error;
    int32_t StopLine = -1;
    int32_t StopCell = -1;

    bool operator==(const TOutcome&) const = default;
    std::string Text() const {
        std::string text;
        for (const TPiece& p : Pieces)
            text += p.Kind + std::to_string(p.ColorIndex) + "(" + std::to_string(p.X) + "," +
                    std::to_string(p.Y) + ") ";
        return text + "| " + std::to_string(MaxX) + "x" + std::to_string(MaxY) + " after " +
               std::to_string(Extends) + " cells | " + Error + " at " + std::to_string(StopLine) +
               ":" + std::to_string(StopCell);
    }
};

class TOutcomeBuilder : public TLevelBuilder {
public:
    TOutcome Outcome;
    void Extend(int32_t MaxX, int32_t MaxY) override {
        if (MaxX < Outcome.MaxX || MaxY < Outcome.MaxY)
            Fail("the extent shrank", Outcome.Text(),
                 std::to_string(MaxX) + "x" + std::to_string(MaxY));
        Outcome.MaxX = MaxX;
        Outcome.MaxY = MaxY;
        ++Outcome.Extends;
    }
    void AddPiece(char Kind, int32_t X, int32_t Y, int32_t ColorIndex) override {
        Outcome.Pieces.push_back({Kind, X, Y, ColorIndex});
    }
};

TOutcome ByReader(const QByteArray& text) {
    TOutcomeBuilder builder;
    TLevelReader reader = TLevelReader::FromText(text);
    try {
        reader.ReadInto(builder);
    } catch (const Exception& error) {
        builder.Outcome.Error = error.Message().toStdString();
        builder.Outcome.StopLine = reader.LineIndex();
        builder.Outcome.StopCell = reader.CellIndex();
    }
    return builder.Outcome;
}

// The lines of the text: it ends at its first NUL; a line ends at CR LF, a lone CR or a lone
// LF; a line end at the very end adds no empty line.
std::vector<std::string_view> Lines(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    std::vector<std::string_view> lines;
    size_t start = 0;
    bool open = false; // a line has begun that no line end has closed
    size_t i = 0;
    for (; i < size && data[i] != 0; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text + start, i - start);
            open = false;
            if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
                ++i;
            start = i + 1;
        } else {
            open = true;
        }
    }
    if (open)
        lines.emplace_back(text + start, i - start);
    return lines;
}

std::string TooLarge(int64_t count, const char* what, int64_t limit) {
    return "Tabuleiro grande demais: " + std::to_string(count) + " " + what + ", cabem no máximo " +
           std::to_string(limit);
}

// The level format read plainly: two characters a cell, B, D or W with a digit for a piece.
TOutcome ByFormat(const uint8_t* data, size_t size) {
    TOutcome outcome;
    const std::vector<std::string_view> lines = Lines(data, size);
    int64_t pieces = 0;
    for (size_t y = 0; y < lines.size(); ++y) {
        std::string_view line = lines[y];
        if (y == 0 && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        for (size_t x = 0; 2 * x + 1 < line.size(); ++x) {
            const auto stop = [&](std::string error) {
                outcome.Error = std::move(error);
                outcome.StopLine = int32_t(y);
                outcome.StopCell = int32_t(x);
                return outcome;
            };
            if (x >= size_t(MaxLevelCells))
                return stop(TooLarge(int64_t(x) + 1, "casas na horizontal", MaxLevelCells));
            if (y >= size_t(MaxLevelCells))
                return stop(TooLarge(int64_t(y) + 1, "casas na vertical", MaxLevelCells));
            outcome.MaxX = std::max(outcome.MaxX, int32_t(x));
            outcome.MaxY = std::max(outcome.MaxY, int32_t(y));
            ++outcome.Extends;
            const char kind = line[2 * x];
            if (kind != 'B' && kind != 'D' && kind != 'W')
                continue;
            if (pieces == MaxLevelPieces)
                return stop(TooLarge(pieces + 1, "peças", MaxLevelPieces));
            const char digit = line[2 * x + 1];
            if (digit < '0' || digit > '9')
                return stop("'" + QString(QLatin1Char(digit)).toStdString() +
                            "' is not a valid integer value");
            outcome.Pieces.push_back({kind, int32_t(x), int32_t(y), digit - '0'});
            ++pieces;
        }
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TOutcome expected = ByFormat(data, size);
    const TOutcome got = ByReader(text);
    if (!(got == expected))
        Fail("the reader differs from the format", expected.Text(), got.Text());
    return 0;
}
