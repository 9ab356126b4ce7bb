// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli recover: turns the journal of a recording that was never saved
// (the program or the machine stopped while recording) into a ".mLog" file.
#include "cli/cli_common.h"
#include "core/recordings/file_io.h"
#include "core/recordings/journal.h"
#include "core/recordings/journal_files.h"
#include "core/recordings/journal_keeper.h"
#include "core/recordings/mlog_archive.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace md::cli {
namespace {

struct RecoverOptions {
    std::vector<std::string> journals;
    std::string out;
    std::string list_dir;
    bool keep = false;
};

recordings::RecoveredJournal ReadJournalFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw InputError("cannot open the journal \"" + path + "\"");
    }
    try {
        return recordings::ReadJournal(in);
    } catch (const recordings::JournalError& error) {
        throw InputError(path + ": " + error.what());
    }
}

// Journals a running program still writes are not listed: they are not lost,
// and recovering one would take it from under its writer.
void ListJournals(const std::string& dir) {
    std::size_t running = 0;
    for (const auto& path : recordings::FindJournals(dir)) {
        if (recordings::JournalBeingWritten(path)) {
            ++running;
            continue;
        }
        try {
            const recordings::RecoveredJournal journal = ReadJournalFile(path.string());
            EmitJsonLine({{"journal", path.string()},
                          {"title", journal.title},
                          {"kind", journal.statistics ? "statistics" : "live"},
                          {"points", journal.points},
                          {"torn", journal.torn}});
        } catch (const InputError& error) {
            // One unreadable journal does not hide the others.
            EmitJsonLine({{"journal", path.string()}, {"error", error.what()}});
        }
    }
    if (running > 0) {
        std::cerr << "meterdesk-cli: " << running
                  << " journal(s) left out: a running program is still writing them\n";
    }
}

void Recover(const std::string& journal_path, std::string out, bool keep) {
    if (recordings::JournalBeingWritten(journal_path)) {
        const std::optional<long long> writer = recordings::JournalWriterProcess(journal_path);
        throw InputError(journal_path + ": a running program" +
                         (writer ? " (process " + std::to_string(*writer) + ")" : std::string()) +
                         " is still writing this journal; save the recording there");
    }
    const recordings::RecoveredJournal journal = ReadJournalFile(journal_path);
    if (out.empty()) {
        out = std::filesystem::path(journal_path).replace_extension(".mLog").string();
    }
    try {
        recordings::SaveMlogFile(journal.doc, out);
    } catch (const std::runtime_error& error) {
        throw Failure(error.what());
    }
    if (!keep) {
        std::filesystem::remove(journal_path);
    }
    EmitJsonLine({{"journal", journal_path},
                  {"title", journal.title},
                  {"points", journal.points},
                  {"torn", journal.torn},
                  {"saved", out}});
}

// Recovers every journal named, going on past those that cannot be recovered;
// the exit status then tells that some were not (2 if only input was at fault).
void RecoverAll(const std::vector<std::string>& journals, const std::string& out, bool keep) {
    int input_errors = 0;
    int failures = 0;
    for (const std::string& journal : journals) {
        try {
            Recover(journal, out, keep);
        } catch (const InputError& error) {
            std::cerr << "meterdesk-cli: " << error.what() << '\n';
            ++input_errors;
        } catch (const Failure& error) {
            std::cerr << "meterdesk-cli: " << error.what() << '\n';
            ++failures;
        }
    }
    const int missed = input_errors + failures;
    if (missed == 0) {
        return;
    }
    const std::string summary = std::to_string(missed) + " of " + std::to_string(journals.size()) +
                                " journal(s) not recovered";
    if (failures > 0) {
        throw Failure(summary);
    }
    throw InputError(summary);
}

void RunRecover(const RecoverOptions& options) {
    if (!options.list_dir.empty()) {
        ListJournals(options.list_dir);
        return;
    }
    if (options.journals.empty()) {
        throw InputError("name a journal to recover, or --list DIR to find them");
    }
    if (!options.out.empty() && options.journals.size() > 1) {
        throw InputError("--out names one file: recover one journal at a time with it");
    }
    RecoverAll(options.journals, options.out, options.keep);
}

}  // namespace

void RegisterRecoverCommand(CLI::App& app) {
    auto options = std::make_shared<RecoverOptions>();
    CLI::App* command = app.add_subcommand(
        "recover", "Save the journal of an unsaved recording as a .mLog file, or list journals");
    command->add_option("journal", options->journals, "Journal files (.journal)");
    command->add_option("--out", options->out,
                        "Recording file to write (default: the journal's name with .mLog)");
    command->add_option("--list", options->list_dir, "List the journals in this folder");
    command->add_flag("--keep", options->keep, "Keep the journal after saving the recording");
    command->callback([options] { RunRecover(*options); });
}

}  // namespace md::cli
