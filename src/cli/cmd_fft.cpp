// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli fft: the FFT analysis of a stretch of a recording, as the
// analysis dialog computes it, printed as JSON so that it can be checked
// against any reference FFT.
#include "cli/cli_common.h"
#include "core/fft/fft_spectra.h"
#include "core/recordings/mlog_archive.h"

#include <CLI/CLI.hpp>

#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace md::cli {

namespace {

using fft::FftWindow;

const std::map<std::string, FftWindow> kWindows{
    {"none", FftWindow::None},         {"hamming", FftWindow::Hamming},
    {"hanning", FftWindow::Hanning},   {"triangle", FftWindow::Triangle},
    {"blackman", FftWindow::Blackman}, {"blackman-harris", FftWindow::BlackmanHarris},
};

struct FftOptions {
    std::string file;
    long long first = -1;
    long long last = -1;
    int size = 32;
    std::string window = "none";
    bool power = false;
    bool magnitude = false;
    int segments = 16;
};

recordings::CMyZeripDoc LoadRecording(const std::string& path) {
    try {
        return recordings::LoadMlogFile(path);
    } catch (const std::runtime_error& error) {
        throw InputError(error.what());
    }
}

void RunFftCommand(const FftOptions& options) {
    const recordings::CMyZeripDoc doc = LoadRecording(options.file);
    const std::vector<recordings::CObData>& points = doc.list0();
    const long long count = static_cast<long long>(points.size());
    if (options.first < 0 || options.first >= count || options.last < 0 || options.last >= count) {
        throw InputError("--first and --last must be point indexes 0.." +
                         std::to_string(count - 1) + " of the recording");
    }
    if (options.first >= options.last) {
        throw InputError("--first must come before --last");
    }
    const std::vector<double> selection =
        doc.values(static_cast<std::size_t>(options.first), static_cast<std::size_t>(options.last));
    const fft::SpectrumSettings settings{options.size, kWindows.at(options.window),
                                         !options.magnitude, options.segments};

    std::unique_ptr<fft::FftAnalysis> analysis;
    try {
        analysis = std::make_unique<fft::FftAnalysis>();
        analysis->run(selection, settings);
    } catch (const std::bad_alloc&) {
        throw Failure(fft::kAllocationFailedMessage);
    }

    const auto spectrum = settings.power ? analysis->powerSpectrum().first(settings.size / 2)
                                         : analysis->spectrum().first(settings.size);
    nlohmann::ordered_json out;
    out["kind"] = settings.power ? "power" : "magnitude";
    out["size"] = settings.size;
    out["window"] = std::string(fft::FilterText(settings.window));
    if (settings.power) {
        out["segments"] = settings.segments;
        out["overlap"] = fft::kOverlap;
    }
    out["first"] = options.first;
    out["last"] = options.last;
    out["start_time"] = points[static_cast<std::size_t>(options.first)].time;
    out["finish_time"] = points[static_cast<std::size_t>(options.last)].time;
    out["number"] = options.last - options.first + 1;
    out["input_maximum"] = analysis->inputMaximum();
    out["spectrum_maximum"] = analysis->spectrumMaximum();
    nlohmann::ordered_json bins = nlohmann::ordered_json::array();
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (std::size_t k = 0; k < spectrum.size(); ++k) {
        bins.push_back(k);
        values.push_back(spectrum[k]);
    }
    out["bins"] = std::move(bins);
    out["values"] = std::move(values);
    EmitOrderedJsonLine(out);
}

}  // namespace

void RegisterFftCommand(CLI::App& app) {
    auto options = std::make_shared<FftOptions>();
    CLI::App* cmd = app.add_subcommand(
        "fft", "FFT analysis of recorded points first..last of an .mLog recording, as JSON");
    cmd->add_option("FILE", options->file, "The .mLog recording")->required();
    cmd->add_option("--first", options->first, "Index of the first point (from 0)")->required();
    cmd->add_option("--last", options->last, "Index of the last point")->required();
    cmd->add_option("--size", options->size, "Transform size N")
        ->check(CLI::IsMember({32, 64, 128, 256, 512, 1024, 2048}))
        ->capture_default_str();
    std::vector<std::string> window_names;
    window_names.reserve(std::size(kWindows));
    for (const auto& [name, window] : kWindows)
        window_names.push_back(name);
    cmd->add_option("--window", options->window, "Window applied before each transform")
        ->check(CLI::IsMember(window_names))
        ->capture_default_str();
    CLI::Option* power =
        cmd->add_flag("--power", options->power, "Averaged power spectrum in dB (the default)");
    CLI::Option* magnitude =
        cmd->add_flag("--magnitude", options->magnitude, "Magnitude spectrum |X[k]|");
    power->excludes(magnitude);
    cmd->add_option("--segments", options->segments, "Segments S averaged by the power spectrum")
        ->check(CLI::Range(1, fft::kMaxSegments))
        ->capture_default_str();
    cmd->callback([options] { RunFftCommand(*options); });
}

}  // namespace md::cli
