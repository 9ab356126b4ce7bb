// meterdesk-cli recover: turns the journal of a recording that was never saved
// (the program or the machine stopped while recording) into a ".mLog" file.
#include "cli_common.h"
#include "recordings/file_io.h"
#include "recordings/journal.h"
#include "recordings/journal_keeper.h"
#include "recordings/mlog_archive.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace md::cli {
namespace {

struct RecoverOptions {
    std::vector<std::string> journals;
    std::string out;
    std::string list_dir;
    bool keep = false;
};

RecoveredJournal ReadJournalFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw InputError("cannot open the journal \"" + path + "\"");
    }
    try {
        return ReadJournal(in);
    } catch (const JournalError& error) {
        throw InputError(path + ": " + error.what());
    }
}

void ListJournals(const std::string& dir) {
    for (const auto& path : FindJournals(dir)) {
        const RecoveredJournal journal = ReadJournalFile(path.string());
        EmitJsonLine({{"journal", path.string()},
                      {"title", journal.title},
                      {"kind", journal.statistics ? "statistics" : "live"},
                      {"points", journal.points},
                      {"torn", journal.torn}});
    }
}

void Recover(const std::string& journal_path, std::string out, bool keep) {
    const RecoveredJournal journal = ReadJournalFile(journal_path);
    if (out.empty()) {
        out = std::filesystem::path(journal_path).replace_extension(".mLog").string();
    }
    try {
        SaveMlogFile(journal.doc, out);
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
    for (const std::string& journal : options.journals) {
        Recover(journal, options.out, options.keep);
    }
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
