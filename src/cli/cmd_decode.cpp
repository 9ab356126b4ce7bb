// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli decode: feeds a captured meter byte stream through the engine
// the desktop program uses and prints every event it raises.
#include "cli/cli_common.h"
#include "cli/event_printer.h"
#include "cli/logger_json.h"
#include "cli/waveform_json.h"
#include "core/base/hex_text.h"
#include "core/base/json_numbers.h"
#include "core/session/meter_session.h"

#include <CLI/CLI.hpp>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <span>
#include <sstream>

namespace md::cli {

namespace {

struct DecodeOptions {
    std::string input = "notify";
    bool hex = false;
    std::size_t chunk = 20;
    bool recording = false;
    std::string format = "json";
    std::string file = "-";
    bool download_logger = false;
};

// ---- Input side: file or standard input, read piece by piece ------------------

// The input's bytes in the pieces it is read in, so that a capture of any
// length, or a stream that never ends, is decoded in constant memory.
class InputBytes {
  public:
    explicit InputBytes(const DecodeOptions& options) : options_(options) {
        if (options.file != "-") {
            file_.open(options.file, std::ios::binary);
            if (!file_)
                throw InputError("cannot read " + options.file + ": " + std::strerror(errno));
        }
    }

    // Appends the next piece's bytes to `bytes`; false at the end.
    bool appendNext(std::vector<std::uint8_t>& bytes) {
        std::istream& in = options_.file == "-" ? std::cin : file_;
        const std::size_t before = bytes.size();
        while (bytes.size() == before) {
            in.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            if (in.bad())
                throw InputError("cannot read " + name());
            if (got == 0) {
                finish();
                return false;
            }
            append(std::string_view(buffer_.data(), got), bytes);
        }
        return true;
    }

  private:
    std::string name() const { return options_.file == "-" ? "standard input" : options_.file; }

    void append(std::string_view piece, std::vector<std::uint8_t>& bytes) {
        if (!options_.hex) {
            bytes.insert(bytes.end(), piece.begin(), piece.end());
            return;
        }
        try {
            hex_.feed(piece, bytes);
        } catch (const std::invalid_argument& error) {
            throw InputError(options_.file + ": " + error.what());
        }
    }

    void finish() const {
        try {
            if (options_.hex)
                hex_.finish();
        } catch (const std::invalid_argument& error) {
            throw InputError(options_.file + ": " + error.what());
        }
    }

    const DecodeOptions& options_;
    std::ifstream file_;
    std::array<char, 65536> buffer_{};
    base::HexDumpParser hex_;
};

// ---- Output side: engine events as JSON Lines or as a table ------------------

using OrderedJson = nlohmann::ordered_json;

OrderedJson Float(float value) {
    return OrderedJson(base::JsonNumber(value));
}

// Every field of the Reading under its own name, in declaration order, but
// `peak_date`: its numbers are those of `peak_date_text`.
OrderedJson ReadingToJson(const protocol::Reading& r) {
    OrderedJson j;
    j["function"] = r.function;
    j["flag_a"] = r.flag_a;
    j["flag_b"] = r.flag_b;
    j["ol_value"] = Float(r.ol_value);
    j["value"] = Float(r.value);
    j["unit"] = r.unit;
    j["decimals"] = r.decimals;
    j["sub1_value"] = Float(r.sub1_value);
    j["sub1_unit"] = r.sub1_unit;
    j["sub1_decimals"] = r.sub1_decimals;
    j["sub1_time"] = r.sub1_time;
    j["sub2_value"] = Float(r.sub2_value);
    j["sub2_unit"] = r.sub2_unit;
    j["sub2_decimals"] = r.sub2_decimals;
    j["sub2_time"] = r.sub2_time;
    j["sub3_value"] = Float(r.sub3_value);
    j["sub3_unit"] = r.sub3_unit;
    j["sub3_decimals"] = r.sub3_decimals;
    j["sub3_time"] = r.sub3_time;
    j["peak_date_text"] = r.peak_date_text;
    j["rel_reference"] = Float(r.rel_reference);
    j["rel_value"] = Float(r.rel_value);
    j["dcac_first"] = Float(r.dcac_first);
    j["dcac_first_unit"] = r.dcac_first_unit;
    j["dcac_second"] = Float(r.dcac_second);
    j["dcac_second_unit"] = r.dcac_second_unit;
    j["dcac_kind"] = r.dcac_kind;
    j["second_value"] = Float(r.second_value);
    j["second_unit"] = r.second_unit;
    j["duty"] = Float(r.duty);
    j["flag_c"] = r.flag_c;
    j["flag_d"] = r.flag_d;
    j["flag_e"] = r.flag_e;
    j["year"] = r.year;
    j["month"] = r.month;
    j["day"] = r.day;
    j["hour"] = r.hour;
    j["minute"] = r.minute;
    j["second"] = r.second;
    j["clock_24h"] = r.clock_24h;
    j["date_order"] = r.date_order;
    j["sub3_hour"] = r.sub3_hour;
    j["sub3_minute"] = r.sub3_minute;
    j["sub3_second"] = r.sub3_second;
    return j;
}

class JsonLinesPrinter : public EventPrinter {
  public:
    void print(const events::EngineEvent& event) override {
        std::visit(
            events::Overloaded{
                [](const protocol::ReadingEvent& e) { onReading(e); },
                [](const events::MessageEvent& e) {
                    EmitOrderedJsonLine({{"event", "message"}, {"text", e.text}});
                },
                [](const events::ScopeModeEvent&) {
                    EmitOrderedJsonLine({{"event", "scope_mode"}});
                },
                [this](const events::WaveformBlockEvent& e) {
                    EmitOrderedJsonLine({{"event", "waveform_frame"}, {"text", e.text}});
                    waveforms_.onFrame(e.text);
                },
                [](const events::MeterCommandEvent& e) {
                    EmitOrderedJsonLine({{"event", "command"},
                                         {"bytes", base::ToHex(e.bytes.data(), e.bytes.size())}});
                },
                [](const logger::LoggerDirectoryEvent& e) {
                    EmitOrderedJsonLine(
                        {{"event", "logger_directory"}, {"entries", DirectoryJson(e.entries)}});
                },
                [](const protocol::LoggerProgress& p) {
                    EmitOrderedJsonLine({{"event", "logger_progress"},
                                         {"bar", static_cast<int>(p.bar)},
                                         {"position", p.position},
                                         {"range", p.range}});
                },
                [](const logger::LoggerGroupEvent& e) {
                    EmitOrderedJsonLine({{"event", "logger_group"},
                                         {"record_address", e.record_address},
                                         {"points", PointsJson(e.points)}});
                },
                [](const events::LoggerDoneEvent&) {
                    EmitOrderedJsonLine({{"event", "logger_done"}});
                },
                [](const logger::LoggerTransferEvent& e) {
                    EmitOrderedJsonLine(
                        {{"event", "logger_transfer"}, {"points", PointsJson(e.points)}});
                },
                [](const logger::LoggerStoppedEvent& e) { EmitOrderedJsonLine(StoppedJson(e)); },
                // The download's start and `recording` print nothing: a
                // reading's "append" tells what recording did.
                [](const events::LoggerStartedEvent&) {},
                [](const protocol::RecordingStateEvent&) {},
            },
            event);
    }

  private:
    static void onReading(const protocol::ReadingEvent& e) {
        OrderedJson j;
        j["event"] = "reading";
        j["mode"] = protocol::DisplayModeName(e.mode);
        j["live"] = e.live;
        j["time_text"] = e.time_text;
        j["display_mode"] = e.display_mode;
        j["dial_position"] = e.dial_position;
        j["append"] = e.append;
        j["saved_kind"] = e.saved_kind ? OrderedJson(*e.saved_kind) : OrderedJson(nullptr);
        j["reading"] = ReadingToJson(e.reading);
        EmitOrderedJsonLine(j);
    }

    WaveformEventWriter waveforms_;  // decodes each block as the main window does
};

// Pads to `width` columns, counting UTF-8 code points rather than bytes.
std::string PadRight(const std::string& text, std::size_t width) {
    std::size_t columns = 0;
    for (const char c : text)
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return columns >= width ? text + ' ' : text + std::string(width - columns + 1, ' ');
}

// The main value as the meter's screen shows it: "OL" / "-OL" over range,
// otherwise with the reading's decimals (Frequency frames carry none).
std::string ValueText(const protocol::ReadingEvent& e) {
    const protocol::Reading& r = e.reading;
    char text[64];
    if (e.mode == protocol::DisplayMode::Frequency) {
        std::snprintf(text, sizeof text,
                      r.value > 100  ? "%.2f"
                      : r.value > 10 ? "%.3f"
                                     : "%.4f",
                      static_cast<double>(r.value));
        return text;
    }
    if (r.value > r.ol_value)
        return "OL";
    if (r.value < -r.ol_value)
        return "-OL";
    std::snprintf(text, sizeof text, "%.*f", std::clamp(r.decimals, 0, 9),
                  static_cast<double>(r.value));
    return text;
}

class TablePrinter : public EventPrinter {
  public:
    TablePrinter() {
        std::cout << PadRight("time", 20) << PadRight("mode", 10) << PadRight("frame", 9)
                  << PadRight("function", 10) << PadRight("value", 12) << "unit\n";
    }
    // The table shows the measurement stream; the logger download's steps are
    // left to the JSON lines.
    void print(const events::EngineEvent& event) override {
        std::visit(events::Overloaded{
                       [](const protocol::ReadingEvent& e) { onReading(e); },
                       [](const events::MessageEvent& e) {
                           std::cout << "-- message: " << e.text << '\n';
                       },
                       [](const events::ScopeModeEvent& e) {
                           std::cout << "-- oscilloscope mode (dial " << e.dial_position << ")\n";
                       },
                       [](const events::WaveformBlockEvent& e) {
                           std::cout << "-- waveform block (" << e.text.size() / 2 << " bytes)\n";
                       },
                       [](const events::MeterCommandEvent& e) {
                           std::cout << "-- command " << base::ToHex(e.bytes.data(), e.bytes.size())
                                     << '\n';
                       },
                       [](const protocol::LoggerProgress&) {},
                       [](const events::LoggerStartedEvent&) {},
                       [](const logger::LoggerDirectoryEvent&) {},
                       [](const logger::LoggerGroupEvent&) {},
                       [](const events::LoggerDoneEvent&) {},
                       [](const logger::LoggerTransferEvent&) {},
                       [](const logger::LoggerStoppedEvent&) {},
                       [](const protocol::RecordingStateEvent&) {},
                   },
                   event);
    }

  private:
    static void onReading(const protocol::ReadingEvent& e) {
        const std::string frame = e.live         ? "live"
                                  : e.saved_kind ? "saved " + std::to_string(*e.saved_kind)
                                                 : "saved";
        std::cout << PadRight(e.time_text, 20) << PadRight(protocol::DisplayModeName(e.mode), 10)
                  << PadRight(frame, 9) << PadRight(e.reading.function, 10)
                  << PadRight(ValueText(e), 12) << e.reading.unit
                  << (e.append ? "  (recorded)" : "") << '\n';
    }
};

// The session's output: the engine's events to the printer; a capture cannot
// answer the bytes the session writes, and it has no link events of note.
class PrintingSink final : public session::SessionSink {
  public:
    explicit PrintingSink(EventPrinter& printer) : printer_(printer) {}
    void writeToLink(std::span<const std::uint8_t>) override {}
    void onEngineEvent(events::EngineEvent event) override { printer_.print(event); }
    void onLinkEvent(events::LinkEvent) override {}

  private:
    EventPrinter& printer_;
};

// The input goes through the session the desktop program uses: the meter's
// own bytes as notifications of --chunk bytes, or the dongle's serial stream
// in reads of --chunk bytes through the link in its Connected state.
void RunDecode(const DecodeOptions& options) {
    InputBytes input(options);
    const std::unique_ptr<EventPrinter> printer = MakeEventPrinter(options.format);
    PrintingSink sink(*printer);
    session::MeterSession session(
        sink, options.input == "hci" ? session::LinkKind::Dongle : session::LinkKind::Gatt);
    session.replayCapture();
    if (options.recording)
        session.requestRecording(true);
    // --download-logger: the download command runs before the first byte, as
    // if readings were arriving. The captured bytes are the meter's answers to
    // the commands written before them, so a step that waits (the next group
    // request, the end command) runs before the next bytes are delivered.
    std::int64_t now_ms = 0;
    const auto run_waiting_step = [&] {
        if (const std::optional<std::int64_t> due = session.logger().nextStepDue()) {
            now_ms = std::max(now_ms, *due);
            session.tick(now_ms);
        }
    };
    if (options.download_logger)
        session.downloadLogger();
    // Whole chunks as they come; a piece's last bytes wait for the next piece,
    // so the chunks are those of the input read at once.
    std::vector<std::uint8_t> waiting;
    const auto deliver = [&](std::span<const std::uint8_t> chunk) {
        run_waiting_step();
        session.receive(chunk, now_ms);
    };
    while (input.appendNext(waiting)) {
        std::size_t at = 0;
        for (; waiting.size() - at >= options.chunk; at += options.chunk) {
            deliver(std::span<const std::uint8_t>(waiting).subspan(at, options.chunk));
        }
        waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (!waiting.empty()) {
        deliver(waiting);
    }
    run_waiting_step();
    std::cout.flush();
}

}  // namespace

std::unique_ptr<EventPrinter> MakeEventPrinter(const std::string& format) {
    if (format == "table")
        return std::make_unique<TablePrinter>();
    return std::make_unique<JsonLinesPrinter>();
}

void RegisterDecodeCommand(CLI::App& app) {
    auto options = std::make_shared<DecodeOptions>();
    CLI::App* decode = app.add_subcommand(
        "decode", "Decode a captured meter byte stream and print the engine's events");
    decode
        ->add_option("--input", options->input,
                     "What the input holds: notify = the meter's own byte stream; hci = the "
                     "dongle's serial stream (--chunk bytes per read)")
        ->check(CLI::IsMember({"notify", "hci"}))
        ->capture_default_str();
    decode->add_flag("--hex", options->hex,
                     "The input is hexadecimal text (white space and line breaks ignored)");
    decode->add_option("--chunk", options->chunk, "Bytes per BLE notification")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    decode->add_flag("--recording", options->recording, "Run as if live recording were on");
    decode->add_flag("--download-logger", options->download_logger,
                     "Run the logger download command before the first byte");
    decode->add_option("--format", options->format, "json: JSON Lines; table: readable table")
        ->check(CLI::IsMember({"json", "table"}))
        ->capture_default_str();
    decode->add_option("FILE", options->file, "Input file, - for standard input")
        ->capture_default_str();
    decode->callback([options] { RunDecode(*options); });
}

}  // namespace md::cli
