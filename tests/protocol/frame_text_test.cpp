// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/hex_text.h"
#include "core/protocol/frame_fields.h"
#include "core/protocol/function_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace md {
namespace {

TEST(HexText, AppendsLowerCaseAndReadsEitherCase) {
    const std::uint8_t bytes[] = {0x00, 0xA0, 0x8F, 0xFF};
    EXPECT_EQ(base::ToHex(bytes, 4), "00a08fff");
    EXPECT_EQ(base::HexByteAt("A0fF", 0), 0xA0);
    EXPECT_EQ(base::HexByteAt("A0fF", 1), 0xFF);
    EXPECT_EQ(base::HexToBytes("a0Ab1"), (std::vector<std::uint8_t>{0xA0, 0xAB}));
}

TEST(HexText, NonDigitsAndReadsPastTheEndCountAsZero) {
    EXPECT_EQ(base::HexByteAt("zz1", 0), 0x00);
    EXPECT_EQ(base::HexByteAt("1z", 0), 0x10);
    EXPECT_EQ(base::HexByteAt("a0", 1), 0x00);
    EXPECT_EQ(base::HexByteAt("a", 0), 0xA0);
}

TEST(HexDump, IgnoresWhiteSpaceAndLineBreaks) {
    EXPECT_EQ(base::ParseHexDump(" A0 8\n0\r\n\tff "),
              (std::vector<std::uint8_t>{0xA0, 0x80, 0xFF}));
    EXPECT_TRUE(base::ParseHexDump("").empty());
}

TEST(HexDump, ReadInPiecesGivesTheSameBytesAsAtOnce) {
    const std::string dump = " A0 8\n0\r\n\tff 0";
    for (std::size_t cut = 0; cut <= dump.size(); ++cut) {
        base::HexDumpParser parser;
        std::vector<std::uint8_t> bytes;
        parser.feed(std::string_view(dump).substr(0, cut), bytes);
        parser.feed(std::string_view(dump).substr(cut), bytes);
        parser.feed("1", bytes);
        parser.finish();
        EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xA0, 0x80, 0xFF, 0x01})) << cut;
    }
}

TEST(HexDump, RejectsOtherCharactersAndAnOddDigitCount) {
    for (const char* bad : {"a0 8g", "a0:80", "0xa0", "a08", "\xff"}) {
        EXPECT_THROW(base::ParseHexDump(bad), std::invalid_argument) << bad;
    }
}

TEST(FunctionTable, CoversTheTableAndNothingBeyondIt) {
    EXPECT_EQ(protocol::FunctionText(0), "TEMP");
    EXPECT_EQ(protocol::FunctionText(2), "VDC");
    EXPECT_EQ(protocol::FunctionText(19), "");
    EXPECT_EQ(protocol::FunctionText(25), "DC+AC(uA)");
    EXPECT_EQ(protocol::FunctionText(31), "HZ");
    EXPECT_EQ(protocol::FunctionText(32), "");
    EXPECT_EQ(protocol::FunctionText(255), "");
}

struct BcdCase {
    const char* hex;
    int value;
};

class BcdByte : public testing::TestWithParam<BcdCase> {};

TEST_P(BcdByte, ReadsTheHexDigitsAsADecimalNumber) {
    EXPECT_EQ(protocol::FrameFields(GetParam().hex).bcdAt(0), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, BcdByte,
                         testing::Values(BcdCase{"25", 25}, BcdCase{"09", 9}, BcdCase{"59", 59},
                                         BcdCase{"2a", 2}, BcdCase{"2A", 2}, BcdCase{"a5", 0},
                                         BcdCase{"ff", 0}, BcdCase{"", 0}));

TEST(FrameFields, UnitTextEndsAtZeroAndIsTrimmed) {
    EXPECT_EQ(protocol::FrameFields("56444320").unitAt(0), "VDC");
    EXPECT_EQ(protocol::FrameFields("20564143").unitAt(0), "VAC");
    EXPECT_EQ(protocol::FrameFields("20202020").unitAt(0), "");
    EXPECT_EQ(protocol::FrameFields("6b6f0041").unitAt(0), "ko");
    EXPECT_EQ(protocol::FrameFields("485a2020").rawUnitAt(0), "HZ  ");
    // Character codes above 127 are Latin-1 characters, stored as UTF-8.
    EXPECT_EQ(protocol::FrameFields("b5410000").unitAt(0), "\u00b5A");
}

TEST(FrameFields, FloatsAreLittleEndianSingles) {
    EXPECT_FLOAT_EQ(protocol::FrameFields("b6f39d3f").floatAt(0), 1.234f);
    EXPECT_FLOAT_EQ(protocol::FrameFields("0000c0c0").floatAt(0), -6.0f);
}

TEST(FrameFields, TimeStampIsTheHexDigitsOfEachByte) {
    EXPECT_EQ(protocol::FrameFields("23590A").timeStampAt(0), "23:59:0a");
}

TEST(FrameFields, PackedDecimalsHoldFourCounts) {
    // Bit pairs 11 10 01 00 from the top.
    EXPECT_EQ(protocol::PackedDecimals(0xE4, 0), 5);
    EXPECT_EQ(protocol::PackedDecimals(0xE4, 1), 4);
    EXPECT_EQ(protocol::PackedDecimals(0xE4, 2), 3);
    EXPECT_EQ(protocol::PackedDecimals(0xE4, 3), 2);
}

}  // namespace
}  // namespace md
