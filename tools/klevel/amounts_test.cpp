#include "amounts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace klevel;

constexpr std::size_t Most = SIZE_MAX;

// A sign, a space, a stray character or a number too large is no count, never some other one.
TEST(Amounts, CountsAreDigitsAloneThatFit) {
    EXPECT_EQ(ParseCount("30000000"), 30'000'000u);
    EXPECT_EQ(ParseCount("0"), 0u);
    EXPECT_EQ(ParseCount("18446744073709551615"), Most);
    for (const char* text : {"", "-1", "+5", " 5", "5 ", "5x", "0x10", "1e9",
                             "18446744073709551616", "99999999999999999999999"})
        EXPECT_EQ(ParseCount(text), std::nullopt) << '"' << text << '"';
}

TEST(Amounts, SizesTakeABinaryUnitByItsLetter) {
    EXPECT_EQ(ParseMemorySize("1000"), 1000u);
    EXPECT_EQ(ParseMemorySize("3K"), 3u << 10);
    EXPECT_EQ(ParseMemorySize("512M"), 512u << 20);
    EXPECT_EQ(ParseMemorySize("512MiB"), 512u << 20);
    EXPECT_EQ(ParseMemorySize("2G"), std::size_t{2} << 30);
    EXPECT_EQ(ParseMemorySize("16777215T"), std::size_t{16777215} << 40);
    for (const char* text : {"", "G", "2g", "2GB", "2Gi", "2 G", "-2G", "2GiBx", "1.5G",
                             "16777216T", "18446744073709551616"})
        EXPECT_EQ(ParseMemorySize(text), std::nullopt) << '"' << text << '"';
}

TEST(Amounts, SizesAreWrittenInTheLargestUnitThatHoldsThemWhole) {
    EXPECT_EQ(MemorySizeText(std::size_t{2} << 30), "2 GiB");
    EXPECT_EQ(MemorySizeText(1536u << 10), "1536 KiB");
    EXPECT_EQ(MemorySizeText(std::size_t{3} << 40), "3 TiB");
    EXPECT_EQ(MemorySizeText(1000), "1000 bytes");
    EXPECT_EQ(MemorySizeText(1), "1 byte");
    EXPECT_EQ(MemorySizeText(Most), "18446744073709551615 bytes");
}

} // namespace
