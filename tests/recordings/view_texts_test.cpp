// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/view_texts.h"

#include <gtest/gtest.h>

namespace md {
namespace {

TEST(SummaryText, FollowsTheSummaryLayout) {
    recordings::CMyZeripDoc doc;
    doc.first_time = "1/2/25 3:4:5";
    doc.last_time = "1/2/25 3:4:9";
    doc.maximum = 2.5;
    doc.maximum_time = "1/2/25 3:4:6";
    doc.minimum = -1;
    doc.minimum_time = "1/2/25 3:4:7";
    doc.average = 0.75;
    doc.count = 4;
    doc.doc_function = "VDC";
    EXPECT_EQ(recordings::SummaryText(doc),
              "---------------------------Summary---------------------------\r\n\r\n"
              "StartTime: 1/2/25 3:4:5 \r\n\r\nEndTime: 1/2/25 3:4:9\r\n\r\n"
              "Maximum: 2.5000\r\n\r\nMaxinum Time: 1/2/25 3:4:6 \r\n\r\n"
              "Minimum: -1.0000\r\n\r\nMinimum Time: 1/2/25 3:4:7\r\n\r\n"
              "Average:0.7500\r\n\r\nDataNumber: 4\r\n\r\nType:VDC\r\n\r\n");
}

TEST(SummaryText, OverloadedExtremesShowAsOL) {
    recordings::CMyZeripDoc doc;
    doc.maximum = 500000;
    doc.minimum = 60000;
    std::string text = recordings::SummaryText(doc);
    EXPECT_NE(text.find("Maximum: OL\r\n"), std::string::npos);
    EXPECT_NE(text.find("Minimum: OL\r\n"), std::string::npos);
    doc.maximum = -700000;
    doc.minimum = -500000;  // only the untouched marker shows as OL for the minimum
    text = recordings::SummaryText(doc);
    EXPECT_NE(text.find("Maximum: OL\r\n"), std::string::npos);
    EXPECT_NE(text.find("Minimum: -500000.0000\r\n"), std::string::npos);
}

TEST(DataRows, OverloadRulesDifferBetweenLiveAndLoggerRows) {
    const recordings::CObData beyond{600000, "V", 0, 0, "t", "VDC", 1};
    EXPECT_EQ(recordings::MakeDataRow(3, beyond, recordings::OverloadRule::Exact).value,
              "600000.0000");
    EXPECT_EQ(recordings::MakeDataRow(3, beyond, recordings::OverloadRule::AtOrBeyond).value, "OL");
    const recordings::CObData negative{-500000, "V", 0, 0, "t", "VDC", 1};
    EXPECT_EQ(recordings::MakeDataRow(3, negative, recordings::OverloadRule::Exact),
              (recordings::DataRow{"3", "t", "V", "OL", "VDC"}));
}

}  // namespace
}  // namespace md
