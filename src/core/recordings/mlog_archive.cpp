// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/mlog_archive.h"

#include "core/base/archive_reader.h"
#include "core/base/archive_writer.h"
#include "core/recordings/file_io.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace md::recordings {
namespace {

constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint32_t kBigClassTag = 0x80000000;
constexpr std::uint16_t kSchema = 1;
constexpr std::string_view kClassName = "CObData";

// ---------------------------------------------------------------- writing

// Writes a recording document: the archive primitives plus the object tags
// of its points.
class MlogWriter {
  public:
    explicit MlogWriter(std::size_t expected) : out_(expected) {}

    void count(std::size_t n) { out_.count(n); }
    template <typename T>
    void number(T value) {
        out_.number<T>(value);
    }
    void text(const std::string& utf8) { out_.text(utf8); }

    void point(const CObData& p) {
        if (!class_written_) {
            out_.number<std::uint16_t>(kNewClassTag);
            out_.number<std::uint16_t>(kSchema);
            out_.number<std::uint16_t>(static_cast<std::uint16_t>(kClassName.size()));
            out_.bytes(kClassName);
            class_written_ = true;
        } else {
            out_.number<std::uint16_t>(kClassTag | 1);
        }
        out_.number<double>(p.value);
        out_.text(p.unit);
        out_.number<double>(p.aux);
        out_.number<std::int32_t>(p.index);
        out_.text(p.time);
        out_.text(p.function);
        out_.number<float>(p.ol_value);
    }

    std::string take() { return out_.take(); }

  private:
    base::ArchiveWriter out_;
    bool class_written_ = false;
};

// ---------------------------------------------------------------- reading

// Reads a recording document: the archive primitives plus the object tags
// that number its classes and points.
class MlogReader {
  public:
    explicit MlogReader(std::string_view data)
        : in_(data), copy_budget_(8 * data.size() + (1u << 20)) {
        entries_.push_back({Entry::Kind::Null, 0, 0});  // number 0 is the null object
    }

    std::size_t remaining() const { return in_.remaining(); }

    CMyZeripDoc readDocument() {
        CMyZeripDoc doc;
        for (std::size_t list = 0; list < doc.point_lists.size(); ++list) {
            readList(doc, list);
        }
        doc.average = in_.number<double>("average");
        doc.maximum = in_.number<double>("maximum");
        doc.maximum_time = in_.text("maximum_time");
        doc.minimum = in_.number<double>("minimum");
        doc.minimum_time = in_.text("minimum_time");
        doc.doc_aux = in_.number<double>("doc_aux");
        doc.sum = in_.number<double>("sum");
        doc.count = in_.number<std::int32_t>("count");
        doc.first_time = in_.text("first_time");
        doc.last_time = in_.text("last_time");
        doc.doc_function = in_.text("doc_function");
        doc.doc_live = false;
        return doc;
    }

  private:
    struct Entry {
        enum class Kind { Null, Class, Object } kind;
        std::size_t list;
        std::size_t position;
    };

    std::uint64_t count(const char* what) {
        const std::size_t at = in_.offset();
        const std::uint64_t n = in_.count(what);
        // Every entry takes at least its two-byte tag.
        if (n > in_.remaining() / 2) {
            in_.fail(std::string(what) + " " + std::to_string(n) + " is more than the remaining " +
                         std::to_string(in_.remaining()) + " bytes can hold",
                     at);
        }
        return n;
    }

    void readList(CMyZeripDoc& doc, std::size_t list) {
        const std::uint64_t n = count("point count");
        // Reserve only what new points in the remaining bytes could fill.
        constexpr std::size_t kSmallestPoint = 2 + 8 + 1 + 8 + 4 + 1 + 1 + 4;
        doc.point_lists[list].reserve(
            static_cast<std::size_t>(std::min<std::uint64_t>(n, in_.remaining() / kSmallestPoint)));
        for (std::uint64_t i = 0; i < n; ++i) {
            readReference(doc, list);
        }
    }

    const Entry& known(std::uint64_t number, std::size_t at) const {
        if (number >= entries_.size()) {
            in_.fail("tag " + std::to_string(number) + " refers to an object or class not yet read",
                     at);
        }
        return entries_[static_cast<std::size_t>(number)];
    }

    void readReference(CMyZeripDoc& doc, std::size_t list) {
        const std::size_t at = in_.offset();
        const std::uint16_t tag = in_.number<std::uint16_t>("object tag");
        if (tag == kNewClassTag) {
            readClass();
            readNewPoint(doc, list);
            return;
        }
        std::uint32_t wide_tag = tag;
        if (tag == kBigObjectTag) {
            wide_tag = in_.number<std::uint32_t>("large object tag");
        } else if ((tag & kClassTag) != 0) {
            wide_tag = kBigClassTag | (tag & ~kClassTag);
        }
        if ((wide_tag & kBigClassTag) != 0) {
            if (known(wide_tag & ~kBigClassTag, at).kind != Entry::Kind::Class) {
                in_.fail("class tag " + std::to_string(wide_tag & ~kBigClassTag) +
                             " names no class read before",
                         at);
            }
            readNewPoint(doc, list);
            return;
        }
        if (wide_tag == kNullTag) {
            return;  // an empty slot: nothing to keep
        }
        const Entry entry = known(wide_tag, at);
        if (entry.kind != Entry::Kind::Object) {
            in_.fail("object tag " + std::to_string(wide_tag) + " names a class, not a point", at);
        }
        // A back reference repeats a point already read. Copies are bounded so
        // that a small file cannot expand into an enormous document.
        const CObData copy = doc.point_lists[entry.list][entry.position];
        const std::size_t cost =
            sizeof(CObData) + copy.unit.size() + copy.time.size() + copy.function.size();
        if (cost > copy_budget_) {
            in_.fail("back references expand the recording beyond any real one", at);
        }
        copy_budget_ -= cost;
        doc.point_lists[list].push_back(copy);
    }

    void readClass() {
        const std::size_t at = in_.offset();
        const std::uint16_t schema = in_.number<std::uint16_t>("class schema");
        const std::uint16_t length = in_.number<std::uint16_t>("class name length");
        const std::string_view name = in_.bytes(length, "class name");
        if (name != kClassName) {
            in_.fail("class \"" + std::string(name) + "\" is not a recorded point (CObData)", at);
        }
        if (schema != kSchema) {
            in_.fail("CObData schema " + std::to_string(schema) + " is not supported (only 1)", at);
        }
        entries_.push_back({Entry::Kind::Class, 0, 0});
    }

    void readNewPoint(CMyZeripDoc& doc, std::size_t list) {
        auto& points = doc.point_lists[list];
        // The object takes its number before its body is read, as the archive numbers it.
        entries_.push_back({Entry::Kind::Object, list, points.size()});
        CObData p;
        p.value = in_.number<double>("value");
        p.unit = in_.text("unit");
        p.aux = in_.number<double>("aux");
        p.index = in_.number<std::int32_t>("index");
        p.time = in_.text("time");
        p.function = in_.text("function");
        p.ol_value = in_.number<float>("ol_value");
        points.push_back(std::move(p));
    }

    base::ArchiveReader in_;
    std::size_t copy_budget_;
    std::vector<Entry> entries_;
};

}  // namespace

std::string WriteMlog(const CMyZeripDoc& doc) {
    std::size_t expected = 128;
    for (const auto& points : doc.point_lists) {
        expected += points.size() * 80;
    }
    MlogWriter out(expected);
    for (const auto& points : doc.point_lists) {
        out.count(points.size());
        for (const CObData& p : points) {
            out.point(p);
        }
    }
    out.number<double>(doc.average);
    out.number<double>(doc.maximum);
    out.text(doc.maximum_time);
    out.number<double>(doc.minimum);
    out.text(doc.minimum_time);
    out.number<double>(doc.doc_aux);
    out.number<double>(doc.sum);
    out.number<std::int32_t>(doc.count);
    out.text(doc.first_time);
    out.text(doc.last_time);
    out.text(doc.doc_function);
    return out.take();
}

CMyZeripDoc ReadMlog(std::string_view bytes) {
    // A file of zeros (a disk block never written, a preallocated file) reads
    // as an empty recording: it is damage, not a recording.
    if (!bytes.empty() && bytes.find_first_not_of('\0') == std::string_view::npos) {
        throw MlogError("damaged recording file: its " + std::to_string(bytes.size()) +
                        " bytes are all zero");
    }
    try {
        MlogReader reader(bytes);
        CMyZeripDoc doc = reader.readDocument();
        if (reader.remaining() != 0) {
            throw MlogError("damaged recording file: " + std::to_string(reader.remaining()) +
                            " bytes follow the end of the recording at byte " +
                            std::to_string(bytes.size() - reader.remaining()) + " of " +
                            std::to_string(bytes.size()));
        }
        return doc;
    } catch (const base::ArchiveReadError& error) {
        throw MlogError("damaged recording file: " + std::string(error.what()) + " at byte " +
                        std::to_string(error.at()) + " of " + std::to_string(bytes.size()));
    }
}

void SaveMlogFile(const CMyZeripDoc& doc, const std::string& path) {
    ReplaceFile(path, WriteMlog(doc));
}

CMyZeripDoc LoadMlogFile(const std::string& path) {
    try {
        return ReadMlog(ReadWholeFile(path, kLargestMlogBytes));
    } catch (const MlogError& error) {
        throw MlogError(path + ": " + error.what());
    }
}

}  // namespace md::recordings
