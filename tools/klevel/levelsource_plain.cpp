// Stand-in reader until the checker is linked with the game's own one.
#include "levelsource.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace klevel {

TLevelDescription ReadLevel(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        throw TLevelError("cannot open the file", 0, 0);
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A NUL ends the text. With none, find returns npos and substr keeps everything.
    text = text.substr(0, text.find('\0'));

    TLevelDescription level;
    int row = 0;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        // Either CR or LF ends a line. The branch below steps over the LF of a CR LF pair, so the
        // pair counts as one row.
        std::size_t lineEnd = text.find_first_of("\r\n", lineStart);
        std::size_t next = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        else if (text[lineEnd] == '\r' && next < text.size() && text[next] == '\n')
            ++next;
        // The division drops an odd last character: five characters make two cells.
        const int cells = static_cast<int>((lineEnd - lineStart) / 2);
        for (int x = 0; x < cells; ++x) {
            const char kind = text[lineStart + 2 * x];
            const char color = text[lineStart + 2 * x + 1];
            // This test precedes the colour check, so the second character of a blank cell can be
            // anything.
            if (kind != 'B' && kind != 'D' && kind != 'W')
                continue;
            // Cell x = 3 fails at column 8, its second character counted from 1.
            if (color < '0' || color > '9')
                throw TLevelError(std::string("invalid colour digit '") + color + "'", row + 1,
                                  2 * x + 2);
            level.Pieces.push_back({kind, x, row, color - '0'});
        }
        // Lines without a full cell still advance row but leave the extent alone, so trailing
        // empty lines add no height.
        if (cells > 0) {
            level.MaxX = std::max(level.MaxX, cells - 1);
            level.MaxY = row;
        }
        ++row;
        lineStart = next;
    }
    return level;
}

} // namespace klevel
