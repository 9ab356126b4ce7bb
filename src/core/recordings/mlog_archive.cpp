#include "recordings/mlog_archive.h"

#include "recordings/archive_writer.h"
#include "recordings/file_io.h"
#include "recordings/text_encoding.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace md {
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

    void Count(std::size_t n) { out_.Count(n); }
    template <typename T>
    void Number(T value) {
        out_.Number<T>(value);
    }
    void Text(const std::string& utf8) { out_.Text(utf8); }

    void Point(const CObData& p) {
        if (!class_written_) {
            out_.Number<std::uint16_t>(kNewClassTag);
            out_.Number<std::uint16_t>(kSchema);
            out_.Number<std::uint16_t>(static_cast<std::uint16_t>(kClassName.size()));
            out_.Bytes(kClassName);
            class_written_ = true;
        } else {
            out_.Number<std::uint16_t>(kClassTag | 1);
        }
        out_.Number<double>(p.value);
        out_.Text(p.unit);
        out_.Number<double>(p.aux);
        out_.Number<std::int32_t>(p.index);
        out_.Text(p.time);
        out_.Text(p.function);
        out_.Number<float>(p.ol_value);
    }

    std::string Take() { return out_.Take(); }

  private:
    ArchiveWriter out_;
    bool class_written_ = false;
};

// ---------------------------------------------------------------- reading

class ArchiveReader {
  public:
    explicit ArchiveReader(std::string_view data)
        : data_(data), copy_budget_(8 * data.size() + (1u << 20)) {
        entries_.push_back({Entry::Kind::Null, 0, 0});  // number 0 is the null object
    }

    CMyZeripDoc ReadDocument() {
        CMyZeripDoc doc;
        for (std::size_t list = 0; list < doc.point_lists.size(); ++list) {
            ReadList(doc, list);
        }
        doc.average = Number<double>("average");
        doc.maximum = Number<double>("maximum");
        doc.maximum_time = Text("maximum_time");
        doc.minimum = Number<double>("minimum");
        doc.minimum_time = Text("minimum_time");
        doc.doc_aux = Number<double>("doc_aux");
        doc.sum = Number<double>("sum");
        doc.count = Number<std::int32_t>("count");
        doc.first_time = Text("first_time");
        doc.last_time = Text("last_time");
        doc.doc_function = Text("doc_function");
        doc.doc_live = false;
        return doc;
    }

  private:
    struct Entry {
        enum class Kind { Null, Class, Object } kind;
        std::size_t list;
        std::size_t position;
    };

    [[noreturn]] void Fail(const std::string& what, std::size_t at) const {
        throw MlogError("damaged recording file: " + what + " at byte " + std::to_string(at) +
                        " of " + std::to_string(data_.size()));
    }

    std::size_t Remaining() const { return data_.size() - pos_; }

    void Need(std::size_t size, const char* what) const {
        if (Remaining() < size) {
            Fail(std::string("the file ends early (reading ") + what + ")", pos_);
        }
    }

    template <typename T>
    T Number(const char* what) {
        Need(sizeof(T), what);
        T value;
        std::memcpy(&value, data_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    std::uint64_t Count(const char* what) {
        const std::size_t at = pos_;
        std::uint64_t n = Number<std::uint16_t>(what);
        if (n == 0xFFFF) {
            n = Number<std::uint32_t>(what);
        }
        // Every entry takes at least its two-byte tag.
        if (n > Remaining() / 2) {
            Fail(std::string(what) + " " + std::to_string(n) + " is more than the remaining " +
                     std::to_string(Remaining()) + " bytes can hold",
                 at);
        }
        return n;
    }

    std::string Text(const char* what) {
        const std::size_t at = pos_;
        bool wide = false;
        std::uint64_t length = Number<std::uint8_t>(what);
        if (length == 0xFF) {
            std::uint64_t word = Number<std::uint16_t>(what);
            if (word == 0xFFFE) {
                wide = true;
                length = Number<std::uint8_t>(what);
                if (length == 0xFF) {
                    word = Number<std::uint16_t>(what);
                }
            }
            if (length == 0xFF) {
                length = word;
                if (word == 0xFFFF) {
                    length = Number<std::uint32_t>(what);
                    if (length == 0xFFFFFFFF) {
                        length = Number<std::uint64_t>(what);
                    }
                }
            }
        }
        const std::uint64_t unit_size = wide ? 2 : 1;
        if (length > Remaining() / unit_size) {
            Fail(std::string("length ") + std::to_string(length) + " of text " + what +
                     " is more than the remaining " + std::to_string(Remaining()) + " bytes",
                 at);
        }
        const std::size_t size = static_cast<std::size_t>(length * unit_size);
        const std::string_view raw = data_.substr(pos_, size);
        pos_ += size;
        if (!wide) {
            return Windows1252ToUtf8(raw);
        }
        std::u16string text(static_cast<std::size_t>(length), u'\0');
        for (std::size_t i = 0; i < text.size(); ++i) {
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                            (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
        }
        return Utf16ToUtf8(text);
    }

    void ReadList(CMyZeripDoc& doc, std::size_t list) {
        const std::uint64_t n = Count("point count");
        // Reserve only what new points in the remaining bytes could fill.
        constexpr std::size_t kSmallestPoint = 2 + 8 + 1 + 8 + 4 + 1 + 1 + 4;
        doc.point_lists[list].reserve(
            static_cast<std::size_t>(std::min<std::uint64_t>(n, Remaining() / kSmallestPoint)));
        for (std::uint64_t i = 0; i < n; ++i) {
            ReadReference(doc, list);
        }
    }

    const Entry& Known(std::uint64_t number, std::size_t at) const {
        if (number >= entries_.size()) {
            Fail("tag " + std::to_string(number) + " refers to an object or class not yet read",
                 at);
        }
        return entries_[static_cast<std::size_t>(number)];
    }

    void ReadReference(CMyZeripDoc& doc, std::size_t list) {
        const std::size_t at = pos_;
        const std::uint16_t tag = Number<std::uint16_t>("object tag");
        if (tag == kNewClassTag) {
            ReadClass();
            ReadNewPoint(doc, list);
            return;
        }
        std::uint32_t wide_tag = tag;
        if (tag == kBigObjectTag) {
            wide_tag = Number<std::uint32_t>("large object tag");
        } else if ((tag & kClassTag) != 0) {
            wide_tag = kBigClassTag | (tag & ~kClassTag);
        }
        if ((wide_tag & kBigClassTag) != 0) {
            if (Known(wide_tag & ~kBigClassTag, at).kind != Entry::Kind::Class) {
                Fail("class tag " + std::to_string(wide_tag & ~kBigClassTag) +
                         " names no class read before",
                     at);
            }
            ReadNewPoint(doc, list);
            return;
        }
        if (wide_tag == kNullTag) {
            return;  // an empty slot: nothing to keep
        }
        const Entry entry = Known(wide_tag, at);
        if (entry.kind != Entry::Kind::Object) {
            Fail("object tag " + std::to_string(wide_tag) + " names a class, not a point", at);
        }
        // A back reference repeats a point already read. Copies are bounded so
        // that a small file cannot expand into an enormous document.
        const CObData copy = doc.point_lists[entry.list][entry.position];
        const std::size_t cost =
            sizeof(CObData) + copy.unit.size() + copy.time.size() + copy.function.size();
        if (cost > copy_budget_) {
            Fail("back references expand the recording beyond any real one", at);
        }
        copy_budget_ -= cost;
        doc.point_lists[list].push_back(copy);
    }

    void ReadClass() {
        const std::size_t at = pos_;
        const std::uint16_t schema = Number<std::uint16_t>("class schema");
        const std::uint16_t length = Number<std::uint16_t>("class name length");
        Need(length, "class name");
        const std::string_view name = data_.substr(pos_, length);
        pos_ += length;
        if (name != kClassName) {
            Fail("class \"" + std::string(name) + "\" is not a recorded point (CObData)", at);
        }
        if (schema != kSchema) {
            Fail("CObData schema " + std::to_string(schema) + " is not supported (only 1)", at);
        }
        entries_.push_back({Entry::Kind::Class, 0, 0});
    }

    void ReadNewPoint(CMyZeripDoc& doc, std::size_t list) {
        auto& points = doc.point_lists[list];
        // The object takes its number before its body is read, as the archive numbers it.
        entries_.push_back({Entry::Kind::Object, list, points.size()});
        CObData p;
        p.value = Number<double>("value");
        p.unit = Text("unit");
        p.aux = Number<double>("aux");
        p.index = Number<std::int32_t>("index");
        p.time = Text("time");
        p.function = Text("function");
        p.ol_value = Number<float>("ol_value");
        points.push_back(std::move(p));
    }

    std::string_view data_;
    std::size_t pos_ = 0;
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
        out.Count(points.size());
        for (const CObData& p : points) {
            out.Point(p);
        }
    }
    out.Number<double>(doc.average);
    out.Number<double>(doc.maximum);
    out.Text(doc.maximum_time);
    out.Number<double>(doc.minimum);
    out.Text(doc.minimum_time);
    out.Number<double>(doc.doc_aux);
    out.Number<double>(doc.sum);
    out.Number<std::int32_t>(doc.count);
    out.Text(doc.first_time);
    out.Text(doc.last_time);
    out.Text(doc.doc_function);
    return out.Take();
}

CMyZeripDoc ReadMlog(std::string_view bytes) {
    return ArchiveReader(bytes).ReadDocument();
}

void SaveMlogFile(const CMyZeripDoc& doc, const std::string& path) {
    ReplaceFile(path, WriteMlog(doc));
}

CMyZeripDoc LoadMlogFile(const std::string& path) {
    try {
        return ReadMlog(ReadWholeFile(path));
    } catch (const MlogError& error) {
        throw MlogError(path + ": " + error.what());
    }
}

}  // namespace md
