// What a level's bytes hold that the game reads otherwise than its author may think: the game
// reads 8-bit text, a byte a character, up to the first NUL, and skips one UTF-8 byte-order
// mark at the very start. An editor shows UTF-8, a tab or a byte-order mark otherwise, and a
// level saved as UTF-16 or UTF-32 is no level at all.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace klevel {

// Line and Column count from 1, as an editor shows them; Column counts the bytes of the line,
// the characters the game reads (after the leading byte-order mark on the first line).
struct TTextNote {
    bool Error;
    int Line;
    int Column;
    std::string Message;
};

// The bytes past the first NUL that tell UTF-16 or UTF-32 text by its first line.
constexpr std::size_t WideTextLookahead = 4096;

// Reports, in the order of the bytes, an error for UTF-16 or UTF-32 text (by its byte-order
// mark, or by NULs in every other byte, or in three of every four, over the first line; then
// nothing more), or else a warning for the leading byte-order mark, for every later one, every
// tab, every character or byte beyond ASCII, and the first NUL. `bytes` is the text up to its
// first NUL and what follows it, WideTextLookahead bytes or fewer.
void ExamineText(std::string_view bytes, const std::function<void(const TTextNote&)>& report);

} // namespace klevel
