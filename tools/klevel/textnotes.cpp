#include "textnotes.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace klevel {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// Whether the first line reads as characters of `unit` bytes each, of which only the byte at
// `at` is not NUL: at least two of them (one NUL beside a character proves nothing), up to the
// first line end or the end of the bytes.
bool ReadsAsUnits(std::string_view bytes, std::size_t unit, std::size_t at) {
    int units = 0;
    for (std::size_t start = 0; start + unit <= bytes.size(); start += unit) {
        for (std::size_t i = 0; i < unit; ++i)
            if ((bytes[start + i] == '\0') == (i == at))
                return false;
        ++units;
        if (bytes[start + at] == '\n' || bytes[start + at] == '\r')
            break;
    }
    return units >= 2;
}

// "UTF-16" or "UTF-32" when the bytes are such text, by its byte-order mark or its NULs.
std::optional<std::string_view> WideEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE\0\0"sv) || bytes.starts_with("\0\0\xFE\xFF"sv) ||
        ReadsAsUnits(bytes, 4, 0) || ReadsAsUnits(bytes, 4, 3))
        return "UTF-32"sv;
    if (bytes.starts_with("\xFF\xFE"sv) || bytes.starts_with("\xFE\xFF"sv) ||
        ReadsAsUnits(bytes, 2, 0) || ReadsAsUnits(bytes, 2, 1))
        return "UTF-16"sv;
    return std::nullopt;
}

bool Continues(std::string_view bytes, std::size_t at, unsigned low = 0x80, unsigned high = 0xBF) {
    if (at >= bytes.size())
        return false;
    const auto byte = static_cast<unsigned char>(bytes[at]);
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 character at the start of `bytes` (its lead byte beyond
// ASCII), with its code point; 0 when the bytes are no such character.
std::size_t Utf8Character(std::string_view bytes, std::uint32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = Continues(bytes, 1) ? 2 : 0;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = Continues(bytes, 1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF) &&
                         Continues(bytes, 2)
                     ? 3
                     : 0;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = Continues(bytes, 1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF) &&
                         Continues(bytes, 2) && Continues(bytes, 3)
                     ? 4
                     : 0;
    if (length == 0)
        return 0;
    codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        codePoint = codePoint << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    return length;
}

std::string Hex(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Characters(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " character" : " characters");
}

} // namespace

void ExamineText(std::string_view bytes, const std::function<void(const TTextNote&)>& report) {
    if (const auto encoding = WideEncoding(bytes)) {
        report({true, 1, 1,
                std::string(*encoding) +
                    " text: the game reads a level as 8-bit text, which this is not; save it "
                    "as ASCII"});
        return;
    }
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    int line = 1;
    std::size_t lineStart = 0;
    std::size_t at = 0;
    if (text.starts_with(Utf8Mark)) {
        report({false, 1, 1, "a UTF-8 byte-order mark: the game skips it"});
        at = lineStart = Utf8Mark.size();
    }
    // The lines as the reader sees them: CR LF, a lone CR or a lone LF ends one.
    while (at < text.size()) {
        const char c = text[at];
        const int column = static_cast<int>(at - lineStart + 1);
        if (c == '\r' || c == '\n') {
            at += c == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
            ++line;
            lineStart = at;
            continue;
        }
        if (c == '\t')
            report({false, line, column,
                    "a tab: the game reads it as 1 character, however wide an editor shows it"});
        if (static_cast<unsigned char>(c) < 0x80) {
            ++at;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = Utf8Character(text.substr(at), codePoint);
        if (length == 0)
            report({false, line, column,
                    Hex("byte 0x%02X", static_cast<unsigned char>(c)) +
                        ", neither ASCII nor UTF-8: the game reads it as 1 character"});
        else if (codePoint == 0xFEFF)
            report({false, line, column,
                    "a UTF-8 byte-order mark not at the start of the file: the game reads its 3 "
                    "bytes as 3 characters of the line"});
        else
            report({false, line, column,
                    Hex("U+%04X", codePoint) + " in UTF-8: the game reads its " +
                        std::to_string(length) + " bytes as " + Characters(length) +
                        ", which moves the rest of the line " + Characters(length - 1) +
                        " to the right"});
        at += length == 0 ? 1 : length;
    }
    if (text.size() < bytes.size())
        report({false, line, static_cast<int>(text.size() - lineStart + 1),
                "a NUL byte: the game reads nothing from here on"});
}

} // namespace klevel
