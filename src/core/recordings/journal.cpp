// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/journal.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

namespace md::recordings {
namespace {

// Turns a recording's points and statistics into lines of tab-separated text and rebuilds them
// from such text. On the way out, texts pass through Escape and numbers through NumberText, so a
// tab or line feed in the data never looks like a separator. On the way back, ReadJournal takes
// lines from ReadRecordLine, cuts them with SplitTabs and hands the fields to ParsePoint and
// ParseStatistics. Both fill their target only once the whole record has proved good, so reading
// can stop at the first bad record and keep what came before.
constexpr std::string_view kMagic = "meterdesk-journal\t1";

// Working byte by byte leaves UTF-8 intact, because its multi-byte sequences hold no ASCII bytes.
// The backslash is doubled so that Unescape can tell an escaped tab from a backslash and a t that
// stood in the text.
std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// Undoes Escape, or returns nothing when an unknown letter follows a backslash or the text ends
// right after one.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
            case '\\':
                out.push_back('\\');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

template <typename T>
std::string NumberText(T value) {
    char text[64];
    // to_chars gives the shortest digits that read back as the same value of the same type, so
    // ol_value, a float, must be parsed as a float again. A double needs at most 24 characters,
    // well within the buffer.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole field: 12x stops at the x and is refused, as are an empty
    // field and a number too large for T.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The fields are views into the text of `line`, good only until it changes; ReadJournal is done
// with them before it reads the next line.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        // In the last round `tab` is npos, and substr cuts the oversized length to what is left.
        // Empty fields are kept, and even an empty line gives one field, which lets ReadJournal
        // look at fields[0] unchecked.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// Parses one P record into `point`; false when it is damaged.
bool ParsePoint(const std::vector<std::string_view>& f, int& list, CObData& point) {
    if (f.size() != 9) {
        return false;
    }
    auto list_number = ParseNumber<int>(f[1]);
    auto index = ParseNumber<std::int32_t>(f[2]);
    auto value = ParseNumber<double>(f[3]);
    auto aux = ParseNumber<double>(f[4]);
    auto ol_value = ParseNumber<float>(f[5]);
    auto unit = Unescape(f[6]);
    auto time = Unescape(f[7]);
    auto function = Unescape(f[8]);
    if (!list_number || *list_number < 0 || *list_number > 2 || !index || !value || !aux ||
        !ol_value || !unit || !time || !function) {
        return false;
    }
    list = *list_number;
    // The braces follow the member order of CObData, which is not the order of the record: there
    // the index comes before the value, and ol_value before the texts.
    point = CObData{*value, *unit, *aux, *index, *time, *function, *ol_value};
    return true;
}

// Parses one S record into the statistics of `doc`; false when it is damaged.
bool ParseStatistics(const std::vector<std::string_view>& f, CMyZeripDoc& doc) {
    // The letter S, six numbers and six texts; the texts are f[7] to f[12].
    if (f.size() != 13) {
        return false;
    }
    auto sum = ParseNumber<double>(f[1]);
    auto average = ParseNumber<double>(f[2]);
    auto maximum = ParseNumber<double>(f[3]);
    auto minimum = ParseNumber<double>(f[4]);
    auto included = ParseNumber<std::int32_t>(f[5]);
    auto count = ParseNumber<std::int32_t>(f[6]);
    std::string texts[6];
    for (std::size_t k = 0; k < 6; ++k) {
        std::optional<std::string> text = Unescape(f[7 + k]);
        if (!text) {
            return false;
        }
        texts[k] = std::move(*text);
    }
    if (!sum || !average || !maximum || !minimum || !included || !count) {
        return false;
    }
    // Nothing can fail from here on, so a damaged record leaves the previous statistics whole
    // instead of half replaced.
    doc.sum = *sum;
    doc.average = *average;
    doc.maximum = *maximum;
    doc.minimum = *minimum;
    doc.included = *included;
    doc.count = *count;
    doc.maximum_time = std::move(texts[0]);
    doc.minimum_time = std::move(texts[1]);
    doc.first_time = std::move(texts[2]);
    doc.last_time = std::move(texts[3]);
    doc.doc_function = std::move(texts[4]);
    doc.stat_unit = std::move(texts[5]);
    return true;
}

// The longest record read: far beyond any the program writes (a title of a
// file name's length, escaped), so that a file that is no journal, one long
// line of zeros, is refused without being read whole.
constexpr std::size_t kLongestRecordBytes = std::size_t{64} * 1024;

enum class LineEnd { Whole, End, Cut, TooLong };

// The next line of `in` without its line feed: Whole; End when nothing
// follows; Cut when the input ends inside it; TooLong past kLongestRecordBytes.
LineEnd ReadRecordLine(std::istream& in, std::string& line) {
    line.clear();
    char piece[4096];
    while (true) {
        in.getline(piece, sizeof piece);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (in.bad()) {
            return LineEnd::Cut;
        }
        if (!in.fail()) {  // the line feed was found (and counted)
            line.append(piece, got - 1);
            return line.size() > kLongestRecordBytes ? LineEnd::TooLong : LineEnd::Whole;
        }
        line.append(piece, got);
        if (in.eof()) {
            return line.empty() ? LineEnd::End : LineEnd::Cut;
        }
        // Checked after each full piece of 4095 bytes: 16 pieces make 65520, still within the
        // 65536 allowed, and the 17th makes 69615, so an endless line is given up there.
        if (line.size() > kLongestRecordBytes) {
            return LineEnd::TooLong;
        }
        in.clear();  // the piece was full: the line goes on
    }
}

}  // namespace

std::string JournalOpeningRecords(const std::string& title, bool statistics) {
    return std::string(kMagic) + '\n' + JournalTitleRecord(title, statistics);
}

std::string JournalTitleRecord(const std::string& title, bool statistics) {
    return "T\t" + Escape(title) + '\t' + (statistics ? "statistics" : "live") + '\n';
}

// Both records come back as one string, so that a caller can hand the point and its statistics
// over in a single append.
std::string JournalPointRecords(int list, const CObData& point, const CMyZeripDoc& doc) {
    std::string record = "P\t";
    record += NumberText(list) + '\t' + NumberText(point.index) + '\t' + NumberText(point.value) +
              '\t' + NumberText(point.aux) + '\t' + NumberText(point.ol_value) + '\t' +
              Escape(point.unit) + '\t' + Escape(point.time) + '\t' + Escape(point.function) + '\n';
    record += "S\t";
    record += NumberText(doc.sum) + '\t' + NumberText(doc.average) + '\t' +
              NumberText(doc.maximum) + '\t' + NumberText(doc.minimum) + '\t' +
              NumberText(doc.included) + '\t' + NumberText(doc.count) + '\t' +
              Escape(doc.maximum_time) + '\t' + Escape(doc.minimum_time) + '\t' +
              Escape(doc.first_time) + '\t' + Escape(doc.last_time) + '\t' +
              Escape(doc.doc_function) + '\t' + Escape(doc.stat_unit) + '\n';
    return record;
}

JournalWriter::JournalWriter(std::ostream& out, const std::string& title, bool statistics)
    : out_(out), statistics_(statistics) {
    out_ << JournalOpeningRecords(title, statistics);
    out_.flush();
}

// A title record also carries the kind, which is why the writer remembers `statistics_` from its
// construction.
void JournalWriter::retitle(const std::string& title) {
    out_ << JournalTitleRecord(title, statistics_);
    out_.flush();
}

void JournalWriter::append(int list, const CObData& point, const CMyZeripDoc& doc) {
    out_ << JournalPointRecords(list, point, doc);
    out_.flush();
}

RecoveredJournal ReadJournal(std::istream& in) {
    std::string line;
    if (ReadRecordLine(in, line) != LineEnd::Whole || line != kMagic) {
        throw JournalError(
            "not a recording journal (the first line is not \"meterdesk-journal 1\")");
    }
    RecoveredJournal recovered;
    recovered.doc.doc_live = false;
    for (LineEnd end = ReadRecordLine(in, line); end != LineEnd::End;
         end = ReadRecordLine(in, line)) {
        if (end != LineEnd::Whole) {
            recovered.torn = true;  // no line end: the write was cut short
            break;
        }
        const auto fields = SplitTabs(line);
        bool good = false;
        // A journal may hold several title records, one for each renaming; the last one read wins.
        if (fields[0] == "T" && fields.size() == 3) {
            if (auto title = Unescape(fields[1])) {
                recovered.title = *title;
                recovered.statistics = fields[2] == "statistics";
                good = true;
            }
        } else if (fields[0] == "P") {
            int list = 0;
            CObData point;
            good = ParsePoint(fields, list, point);
            if (good) {
                recovered.doc.point_lists[static_cast<std::size_t>(list)].push_back(
                    std::move(point));
                // Counts the points of every list, whereas doc.count below covers list 0 only: two
                // points in list 0 and one in list 1 give 3 here and 2 there.
                ++recovered.points;
            }
        } else if (fields[0] == "S") {
            good = ParseStatistics(fields, recovered.doc);
        }
        // An unknown record letter ends up here too. Reading stops instead of skipping the line,
        // so the result is an unbroken run from the start of the journal.
        if (!good) {
            recovered.torn = true;
            break;
        }
    }
    // Points are only ever added, so list 0's size is the count even when the
    // statistics record of the last point was lost.
    recovered.doc.count = static_cast<std::int32_t>(recovered.doc.list0().size());
    return recovered;
}

}  // namespace md::recordings
