// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive_bytes.h"
#include "core/recordings/file_io.h"
#include "core/recordings/mlog_archive.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace md {
namespace {

using test::Bytes;

recordings::CObData point(double value, std::string unit, std::int32_t index, std::string time,
                          std::string function, float ol_value = 600) {
    return recordings::CObData{value,           std::move(unit),     0.0,     index,
                               std::move(time), std::move(function), ol_value};
}

TEST(MlogWriter, EmptyRecordingIsThreeZeroCountsAndTheInitialStatistics) {
    const std::string expected = Bytes{}.u16(0).u16(0).u16(0).initial_statistics().data;
    EXPECT_EQ(recordings::WriteMlog(recordings::CMyZeripDoc{}), expected);
    // Each empty text is FF FE FF 00.
    EXPECT_EQ(expected.substr(6 + 16, 4), std::string("\xFF\xFE\xFF\x00", 4));
}

TEST(MlogWriter, TextLengthFormsAndTagsOfASmallRecording) {
    recordings::CMyZeripDoc doc;
    doc.point_lists[0].push_back(point(1.5, "", 0, std::string(254, 'a'), std::string(255, 'b')));
    doc.point_lists[1].push_back(point(-2.25, std::string(300, 'c'), 0, "t", "Max"));
    doc.average = 1.5;
    doc.maximum = 1.5;
    doc.maximum_time = "x";
    doc.minimum = 1.5;
    doc.doc_aux = 2.0;
    doc.sum = 1.5;
    doc.count = 1;
    doc.doc_function = "VDC";

    Bytes expected;
    expected.u16(1).class_header().body(1.5, "", 0.0, 0, std::string(254, 'a'),
                                        std::string(255, 'b'), 600.0f);
    expected.u16(1).u16(0x8001).body(-2.25, std::string(300, 'c'), 0.0, 0, "t", "Max", 600.0f);
    expected.u16(0);
    expected.num(1.5).num(1.5).wide("x").num(1.5).empty_text().num(2.0).num(1.5);
    expected.num(std::int32_t{1}).empty_text().empty_text().wide("VDC");
    const std::string bytes = recordings::WriteMlog(doc);
    ASSERT_EQ(bytes, expected.data);

    // The three length forms, spelled out once by hand.
    EXPECT_NE(bytes.find(std::string("\xFF\xFE\xFF\xFE", 4)), std::string::npos);          // 254
    EXPECT_NE(bytes.find(std::string("\xFF\xFE\xFF\xFF\xFF\x00", 6)), std::string::npos);  // 255
    EXPECT_NE(bytes.find(std::string("\xFF\xFE\xFF\xFF\x2C\x01", 6)), std::string::npos);  // 300
}

TEST(MlogWriter, NonAsciiTextsAreUtf16) {
    recordings::CMyZeripDoc doc;
    doc.doc_function =
        "\xC2\xB5"
        "A\xCE\xA9";  // µAΩ
    const std::string bytes = recordings::WriteMlog(doc);
    EXPECT_EQ(bytes.substr(bytes.size() - 10),
              std::string("\xFF\xFE\xFF\x03\xB5\x00\x41\x00\xA9\x03", 10));
    EXPECT_EQ(recordings::ReadMlog(bytes).doc_function, doc.doc_function);
}

TEST(MlogWriter, SeventyThousandPointsUseTheLongCountAndShortTags) {
    recordings::CMyZeripDoc doc;
    for (int i = 0; i < 70000; ++i) {
        doc.point_lists[0].push_back(point(i, "V", i, "", "VDC"));
    }
    const std::string bytes = recordings::WriteMlog(doc);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\xFF\xFF\x70\x11\x01\x00\xFF\xFF", 8));
    // Every point after the first, the 70000th included, is tagged 0x8001.
    const std::size_t body = 8 + 6 + 8 + 4 + 4 + 10 + 4;  // value unit aux index time function ol
    const std::size_t last_tag = 6 + (2 + 2 + 2 + 7 + body) + 69998 * (2 + body);
    EXPECT_EQ(bytes.substr(last_tag, 2), std::string("\x01\x80", 2));
    EXPECT_EQ(recordings::ReadMlog(bytes).point_lists[0], doc.point_lists[0]);
}

TEST(MlogReader, ReadsBackEverythingItStores) {
    recordings::CMyZeripDoc doc;
    doc.point_lists[0] = {point(1.25, "mV", 0, "1/2/25 3:4:5", "mVDC", 60.0f),
                          point(500000, "mV", 1, "1/2/25 3:4:6", "mVDC", 60.0f)};
    doc.point_lists[1] = {point(7, "mV", 0, "01:02:03", "Max")};
    doc.point_lists[2] = {point(-1e-300, "", -5, "", "", -0.0f)};
    doc.point_lists[0][0].aux = 3.5;
    doc.average = 1.25;
    doc.maximum = 1.35;
    doc.maximum_time = "1/2/25 3:4:5";
    doc.minimum = 1.15;
    doc.minimum_time = "1/2/25 3:4:5";
    doc.doc_aux = 0.5;
    doc.sum = 1.25;
    doc.count = 2;
    doc.first_time = "a";
    doc.last_time = "b";
    doc.doc_function = "mVDC";
    doc.doc_live = false;  // neither of these is stored
    doc.included = 0;
    EXPECT_EQ(recordings::ReadMlog(recordings::WriteMlog(doc)), doc);
}

TEST(MlogReader, SingleByteTextsAreWindows1252) {
    Bytes file;
    file.u16(1).class_header();
    file.num(2.0).u8(2).raw("\xB5V").num(0.0).num(std::int32_t{4});
    file.u8(0xFF).u16(3).raw("\x80\x81\xE9");  // single-byte text in the u16 length form
    file.u8(0).num(5.0f);
    file.u16(0).u16(0).initial_statistics();
    const recordings::CMyZeripDoc doc = recordings::ReadMlog(file.data);
    ASSERT_EQ(doc.list0().size(), 1u);
    EXPECT_EQ(doc.list0()[0].unit, "\xC2\xB5V");                     // µV
    EXPECT_EQ(doc.list0()[0].time, "\xE2\x82\xAC\xC2\x81\xC3\xA9");  // € U+0081 é
    EXPECT_EQ(doc.list0()[0].function, "");
    EXPECT_EQ(doc.list0()[0].index, 4);
}

TEST(MlogReader, SingleByteFixtureOpensWithTheSameContent) {
    const recordings::CMyZeripDoc doc = recordings::LoadMlogFile(
        std::string(MD_RECORDINGS_FIXTURES) + "/recordings_single_byte.mLog");
    ASSERT_EQ(doc.list0().size(), 2u);
    EXPECT_EQ(doc.list0()[0], (recordings::CObData{1.5,
                                                   "\xC2\xB5"
                                                   "A",
                                                   0.0, 0, "5/6/25 7:8:9", "uADC", 600}));
    EXPECT_EQ(doc.list0()[1].value, 500000);
    ASSERT_EQ(doc.point_lists[1].size(), 1u);
    EXPECT_EQ(doc.point_lists[1][0].function, "Max");
    EXPECT_EQ(doc.maximum_time, "5/6/25 7:8:9");
    EXPECT_EQ(doc.doc_function, "uADC");
    EXPECT_EQ(doc.count, 2);
}

TEST(MlogReader, AcceptsNullEntriesBackReferencesAndLargeTags) {
    Bytes file;
    file.u16(5).class_header().body(1, "V", 0, 0, "t0", "VDC", 9);        // class 1, object 2
    file.u16(0x0000);                                                     // null: skipped
    file.u16(0x0002);                                                     // the same point again
    file.u16(0x7FFF).u32(0x80000001).body(2, "V", 0, 1, "t1", "VDC", 9);  // object 3
    file.u16(0x7FFF).u32(3);                                              // back to object 3
    file.u16(0).u16(0).initial_statistics();
    const recordings::CMyZeripDoc doc = recordings::ReadMlog(file.data);
    ASSERT_EQ(doc.list0().size(), 4u);
    EXPECT_EQ(doc.list0()[1], doc.list0()[0]);
    EXPECT_EQ(doc.list0()[2].time, "t1");
    EXPECT_EQ(doc.list0()[3], doc.list0()[2]);
}

TEST(MlogReader, EveryTruncationIsAnError) {
    recordings::CMyZeripDoc doc;
    doc.point_lists[0] = {point(1, "V", 0, "t", "VDC"), point(2, "V", 1, "u", "VDC")};
    doc.point_lists[1] = {point(3, "V", 0, "t", "Max")};
    const std::string bytes = recordings::WriteMlog(doc);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_THROW(recordings::ReadMlog(std::string_view(bytes).substr(0, size)),
                     recordings::MlogError)
            << size;
    }
}

struct Damage {
    const char* name;
    std::string bytes;
    const char* message;  // part of the error text
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class MlogDamage : public testing::TestWithParam<Damage> {};

TEST_P(MlogDamage, EndsWithAReadableError) {
    try {
        recordings::ReadMlog(GetParam().bytes);
        FAIL() << "no error";
    } catch (const recordings::MlogError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
}

Bytes OnePointWithClass(const std::string& name, std::uint16_t schema) {
    Bytes b;
    b.u16(1).u16(0xFFFF).u16(schema).u16(static_cast<std::uint16_t>(name.size())).raw(name);
    b.body(1, "V", 0, 0, "t", "VDC", 9).u16(0).u16(0).initial_statistics();
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MlogDamage,
    testing::Values(
        Damage{"OtherClass", OnePointWithClass("CObList", 1).data, "class \"CObList\""},
        Damage{"OtherSchema", OnePointWithClass("CObData", 2).data, "schema 2"},
        Damage{"UnknownObject", Bytes{}.u16(1).u16(0x0005).data, "not yet read"},
        Damage{"UnknownClass", Bytes{}.u16(1).u16(0x8001).data, "not yet read"},
        Damage{"ClassTagNamingAnObject",
               Bytes{}.u16(2).class_header().body(1, "", 0, 0, "", "", 1).u16(0x8002).data,
               "names no class"},
        Damage{"ObjectTagNamingAClass",
               Bytes{}.u16(2).class_header().body(1, "", 0, 0, "", "", 1).u16(0x0001).data,
               "names a class"},
        Damage{"LargeTagNamingNothing", Bytes{}.u16(1).u16(0x7FFF).u32(0x80000009).data,
               "not yet read"},
        Damage{"CountBeyondTheFile", Bytes{}.u16(0xFFFF).u32(0x7FFFFFFF).u16(0).data,
               "point count 2147483647"},
        Damage{"TextBeyondTheFile",
               Bytes{}
                   .u16(0)
                   .u16(0)
                   .u16(0)
                   .num(0.0)
                   .num(0.0)
                   .u8(0xFF)
                   .u16(0xFFFE)
                   .u8(0xFF)
                   .u16(0xFFFF)
                   .u32(0xFFFFFFFF)
                   .num(std::uint64_t{1} << 62)
                   .data,
               "length 4611686018427387904 of text maximum_time"},
        Damage{"SingleByteTextBeyondTheFile",
               Bytes{}.u16(0).u16(0).u16(0).num(0.0).num(0.0).u8(200).raw("abc").data,
               "length 200"},
        Damage{"EndsEarly", Bytes{}.u16(0).u16(0).u16(0).num(1.0).data, "ends early"},
        Damage{"AllZero", std::string(4096, '\0'), "all zero"},
        Damage{"DataAfterTheEnd", recordings::WriteMlog(recordings::CMyZeripDoc{}) + "\x01\x02",
               "2 bytes follow the end of the recording"}),
    [](const testing::TestParamInfo<Damage>& param_info) {
        return std::string(param_info.param.name);
    });

TEST(MlogReader, BackReferencesCannotBlowUpASmallFile) {
    Bytes file;
    file.u16(0xFFFF).u32(30001).class_header().body(1, std::string(60000, 'x'), 0, 0, "", "", 1);
    for (int i = 0; i < 30000; ++i) {
        file.u16(0x0002);
    }
    file.u16(0).u16(0).initial_statistics();
    EXPECT_THROW(recordings::ReadMlog(file.data), recordings::MlogError);
}

// A file that is no recording, or one that never ends, is refused before it
// fills the memory.
TEST(MlogFiles, AFileLargerThanItsKindCanBeIsRefusedUnread) {
    try {
        recordings::ReadWholeFile("/dev/zero", std::size_t{1} << 20);
        FAIL() << "read /dev/zero to its end";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/dev/zero"), std::string::npos) << error.what();
    }
}

TEST(MlogFiles, SaveReplacesAndLoadNamesTheFileInErrors) {
    const auto dir = std::filesystem::temp_directory_path() / "meterdesk-archive-test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "a.mLog").string();
    recordings::CMyZeripDoc doc;
    doc.point_lists[0].push_back(point(1, "V", 0, "t", "VDC"));
    recordings::ReplaceFile(path,
                            "old content that is longer than the new one ......................");
    recordings::SaveMlogFile(doc, path);
    EXPECT_EQ(recordings::ReadWholeFile(path, recordings::kLargestMlogBytes),
              recordings::WriteMlog(doc));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1)
        << "the temporary file is left";

    recordings::ReplaceFile(path, "\x01");
    try {
        recordings::LoadMlogFile(path);
        FAIL() << "no error";
    } catch (const recordings::MlogError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
    }
    EXPECT_THROW(recordings::LoadMlogFile((dir / "missing.mLog").string()), std::runtime_error);
    std::filesystem::remove_all(dir);
}

// Any name the file system takes can be saved (its temporary name is short),
// and a failure names the user's file.
TEST(MlogFiles, ALongNameIsSavedAndAFailureNamesTheUsersFile) {
    const auto dir = std::filesystem::temp_directory_path() / "meterdesk-long-name-test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / (std::string(248, 'n') + ".mLog")).string();
    recordings::CMyZeripDoc doc;
    doc.point_lists[0].push_back(point(1, "V", 0, "t", "VDC"));
    recordings::SaveMlogFile(doc, path);
    EXPECT_EQ(recordings::ReadWholeFile(path, recordings::kLargestMlogBytes),
              recordings::WriteMlog(doc));

    const std::string unwritable = (dir / "no-such-folder" / "z.mLog").string();
    try {
        recordings::SaveMlogFile(doc, unwritable);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("\"" + unwritable + "\""), std::string::npos) << message;
        EXPECT_EQ(message.find(".part"), std::string::npos) << message;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace md
