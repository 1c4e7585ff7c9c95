#include "amounts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <sys/resource.h>
#include <unistd.h>

namespace klevel {

namespace {

constexpr std::size_t KiB = 1024;

struct TUnit {
    std::string_view Letter;
    std::size_t Bytes;
};
constexpr std::array<TUnit, 4> Units = {
    {{"T", KiB* KiB* KiB* KiB}, {"G", KiB* KiB* KiB}, {"M", KiB* KiB}, {"K", KiB}}};

} // namespace

std::optional<std::size_t> ParseCount(std::string_view text) {
    std::size_t value = 0;
    const char* const end = text.data() + text.size();
    // from_chars takes no sign and no space for an unsigned number, and says when it overflows.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

std::optional<std::size_t> ParseMemorySize(std::string_view text) {
    const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    const std::optional<std::size_t> count = ParseCount(text.substr(0, digits));
    const std::string_view unit = text.substr(digits);
    if (!count)
        return std::nullopt;
    if (unit.empty())
        return count;
    for (const TUnit& known : Units) {
        if (!unit.starts_with(known.Letter) || (unit.size() > 1 && unit.substr(1) != "iB"))
            continue;
        if (*count > SIZE_MAX / known.Bytes)
            return std::nullopt;
        return *count * known.Bytes;
    }
    return std::nullopt;
}

std::string MemorySizeText(std::size_t bytes) {
    for (const TUnit& unit : Units)
        if (bytes != 0 && bytes % unit.Bytes == 0)
            return std::to_string(bytes / unit.Bytes) + ' ' + std::string(unit.Letter) + "iB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::size_t DefaultMemoryBudget() {
    std::size_t budget = 2 * KiB * KiB * KiB;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        budget = std::min(budget,
                          static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(pageSize));
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        budget = std::min<std::size_t>(budget, limit.rlim_cur / 2);
    // A whole number of MiB reads better in the budget's message.
    return std::max(budget / (KiB * KiB), std::size_t{1}) * KiB * KiB;
}

} // namespace klevel
