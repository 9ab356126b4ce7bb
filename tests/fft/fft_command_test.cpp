// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli fft run as a process on a recording of two tones and an offset:
// x[i] = 5 + 2 sin(2 pi 8 i / 64) + 0.5 cos(2 pi 3 i / 64), i = 0 .. 599.
#include "../cli/cli_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>

namespace md::fft {
namespace {

using nlohmann::json;
using test::RunCli;

const std::string kRecording = std::string(MD_SHARED_FIXTURES) + "/fft_two_tones.mLog";

double Recorded(int i) {
    return 5.0 + 2.0 * std::sin(2 * std::numbers::pi * 8 * i / 64.0) +
           0.5 * std::cos(2 * std::numbers::pi * 3 * i / 64.0);
}

TEST(FftCommand, MagnitudeSpectrumAgreesWithADirectDft) {
    const test::CliResult result =
        RunCli("fft '" + kRecording + "' --first 10 --last 73 --size 64 --magnitude");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const json out = json::parse(result.out);
    EXPECT_EQ(out.at("kind"), "magnitude");
    EXPECT_EQ(out.at("number"), 64);
    ASSERT_EQ(out.at("values").size(), 64u);
    EXPECT_EQ(out.at("bins").back(), 63);
    for (int k = 0; k < 64; ++k) {
        std::complex<double> sum;
        for (int n = 0; n < 64; ++n) {
            sum += static_cast<double>(static_cast<float>(Recorded(10 + n))) *
                   std::polar(1.0, -2 * std::numbers::pi * n * k / 64);
        }
        EXPECT_NEAR(out.at("values")[k].get<double>(), std::abs(sum), 1e-3) << "bin " << k;
    }
}

TEST(FftCommand, PowerSpectrumPeaksAtTheTones) {
    const test::CliResult result =
        RunCli("fft '" + kRecording + "' --first 0 --last 599 --size 64 --window hanning");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const json out = json::parse(result.out);
    EXPECT_EQ(out.at("kind"), "power");
    EXPECT_EQ(out.at("window"), "Hanning");
    EXPECT_EQ(out.at("segments"), 16);
    const auto values = out.at("values").get<std::vector<double>>();
    ASSERT_EQ(values.size(), 32u);
    const auto loudest = std::max_element(values.begin() + 2, values.end());
    EXPECT_EQ(loudest - values.begin(), 8);
    EXPECT_GT(values[3], values[5]);  // the weaker tone stands out of the leakage
}

TEST(FftCommand, RefusesBadSelectionsAndOptions) {
    for (const char* arguments :
         {"--first 5 --last 5", "--first 0 --last 600", "--first -1 --last 3",
          "--first 0 --last 10 --size 100", "--first 0 --last 10 --window kaiser",
          "--first 0 --last 10 --power --magnitude", "--first 0 --last 10 --segments 513"}) {
        EXPECT_EQ(RunCli("fft '" + kRecording + "' " + std::string(arguments)).exit_code, 2)
            << arguments;
    }
    EXPECT_EQ(RunCli("fft /nonexistent.mLog --first 0 --last 1").exit_code, 2);
}

}  // namespace
}  // namespace md::fft
