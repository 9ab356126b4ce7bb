// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/min_max_pyramid.h"

#include <gtest/gtest.h>

#include <random>

namespace md::run {
namespace {

// The extremes of first..last by looking at every point.
Extremes BruteForce(const PointColumns& columns, std::size_t first, std::size_t last) {
    Extremes result;
    for (std::size_t i = first; i <= last; ++i) {
        if (columns.overload(i)) {
            result.overload = true;
            continue;
        }
        if (!result.hasValues()) {
            result.min_index = result.max_index = i;
            continue;
        }
        if (columns.value[i] < columns.value[result.min_index]) {
            result.min_index = i;
        }
        if (columns.value[i] > columns.value[result.max_index]) {
            result.max_index = i;
        }
    }
    return result;
}

// Values from a small set (so that equal values are common), one point in
// 40 an overload, and a stretch of overloads alone.
struct RandomPoints {
    explicit RandomPoints(std::size_t count) {
        std::mt19937 random(20250601);
        std::uniform_int_distribution<int> value(-50, 50);
        std::uniform_int_distribution<int> overload(0, 39);
        for (std::size_t i = 0; i < count; ++i) {
            const bool ol = overload(random) == 0 || (i >= 96 && i < 112);
            columns.time.append(static_cast<double>(i));
            columns.value.append(ol ? 500000.0 : value(random) / 4.0);
            columns.flags.append(ol ? kOverloadPoint : 0);
            pyramid.pointAppended(columns);
        }
    }
    PointColumns columns;
    MinMaxPyramid pyramid;
};

TEST(MinMaxPyramid, EveryBucketOfEveryLevelEqualsAScanOfItsPoints) {
    const RandomPoints points(5000);
    ASSERT_EQ(points.pyramid.levels(), 12u);  // 2^12 <= 5000 < 2^13
    for (std::size_t level = 1; level <= points.pyramid.levels(); ++level) {
        const std::size_t width = std::size_t{1} << level;
        ASSERT_EQ(points.pyramid.buckets(level), 5000 / width) << "level " << level;
        for (std::size_t b = 0; b < points.pyramid.buckets(level); ++b) {
            ASSERT_EQ(points.pyramid.bucket(level, b),
                      BruteForce(points.columns, b * width, (b + 1) * width - 1))
                << "level " << level << " bucket " << b;
        }
    }
    EXPECT_FALSE(points.pyramid.bucket(4, 6).hasValues()) << "points 96..111 are overloads";
    EXPECT_TRUE(points.pyramid.bucket(4, 6).overload);
}

TEST(MinMaxPyramid, ARangeOfAnyLengthEqualsAScan) {
    const RandomPoints points(5000);
    std::mt19937 random(7);
    std::vector<std::pair<std::size_t, std::size_t>> ranges = {
        {0, 0},    {0, 4999}, {4999, 4999}, {1, 4998},
        {96, 111}, {95, 112}, {4095, 4097}, {4096, 4999}};
    for (std::size_t length : {1u, 2u, 3u, 7u, 64u, 333u, 1024u, 2500u}) {
        for (int n = 0; n < 60; ++n) {
            const std::size_t first =
                std::uniform_int_distribution<std::size_t>(0, 5000 - length)(random);
            ranges.emplace_back(first, first + length - 1);
        }
    }
    for (const auto& [first, last] : ranges) {
        ASSERT_EQ(points.pyramid.extremes(points.columns, first, last),
                  BruteForce(points.columns, first, last))
            << first << ".." << last;
    }
}

TEST(MinMaxPyramid, HoldsAboutEightBytesAPoint) {
    const RandomPoints points(1 << 17);
    EXPECT_LE(points.pyramid.bytesUsed(), 8u * (1u << 17) + 4096u);
}

}  // namespace
}  // namespace md::run
