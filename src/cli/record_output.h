// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/recording_set.h"

#include <filesystem>
#include <string>
#include <vector>

namespace md::cli {

// The files of one `record` run: --out for the first recording saved,
// "<stem>-2<ext>", "<stem>-3<ext>"... for the next ones, in the order they
// are saved. `join <stem>*<ext>` takes them back as one run, so a new run
// never mixes its files with an earlier run's.
class RecordOutput {
  public:
    explicit RecordOutput(std::filesystem::path out);

    // Before connecting: throws InputError when the folder of --out cannot
    // be written, or when a file of the run's name exists and `overwrite` is
    // false. With `overwrite`, the earlier run's files are replaced at the end.
    void check(bool overwrite);

    // Saves `recording` as the run's next file and returns its path; throws
    // std::runtime_error (naming the file) when it cannot be written.
    std::string save(const recordings::Recording& recording);

    // After the run: removes the earlier run's files that this run did not
    // replace, so that the name holds this run alone.
    void removeEarlierRun();

    int saved() const { return saved_; }
    std::filesystem::path folder() const;

  private:
    std::filesystem::path numbered(int number) const;
    // The files of the run's name that exist now: --out and its continuations.
    std::vector<std::filesystem::path> existingRun() const;

    std::filesystem::path out_;
    int saved_ = 0;
    std::vector<std::filesystem::path> earlier_run_;
};

}  // namespace md::cli
