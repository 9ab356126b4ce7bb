// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/temporary_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace md::base {
namespace {

// Hidden, beside the target, as short for a long target as for a short one,
// and never the same twice (nobody can plant a link at the next one).
TEST(TemporaryName, ShortHiddenBesideTheTargetAndNeverTheSame) {
    const std::string long_target = "/data/" + std::string(248, 'n') + ".mLog";
    std::set<std::string> names;
    for (int i = 0; i < 100; ++i) {
        const std::filesystem::path name = TemporaryNameBeside(long_target);
        EXPECT_EQ(name.parent_path(), "/data");
        EXPECT_EQ(name.filename().string().front(), '.');
        EXPECT_LT(name.filename().string().size(), 48u);
        names.insert(name.string());
    }
    EXPECT_EQ(names.size(), 100u);
    EXPECT_EQ(std::filesystem::path(TemporaryNameBeside("z.mLog")).parent_path(), "");
}

}  // namespace
}  // namespace md::base
