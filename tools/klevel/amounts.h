// Counts and sizes of memory as klevel's options take them: read strictly, so that a sign, a
// stray character or a number too large is an error and never some other bound; and sizes
// written back in the unit they were most likely given in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace klevel {

// Decimal digits alone, no sign and no space, at most SIZE_MAX; nothing otherwise.
std::optional<std::size_t> ParseCount(std::string_view text);

// A count of bytes, or of KiB, MiB, GiB or TiB by the unit's letter after it, alone or with
// "iB" ("2G", "512MiB", "100000"); nothing otherwise, or when the bytes pass SIZE_MAX.
std::optional<std::size_t> ParseMemorySize(std::string_view text);

// In the largest unit that holds the size whole: "2 GiB", "1536 KiB", "1000 bytes".
std::string MemorySizeText(std::size_t bytes);

// What klevel's searches may take when not told: 2 GiB, or less on a machine or under an
// address-space limit (ulimit -v) that leaves less than twice that, half of what it leaves.
std::size_t DefaultMemoryBudget();

} // namespace klevel
