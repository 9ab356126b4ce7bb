// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/ob_data.h"
#include "core/recordings/zerip_doc.h"

#include <cstddef>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

namespace md::recordings {

// A recording journal keeps the points of a recording that has not been saved
// yet, so that a crash or a power cut loses at most the last point. It is a
// UTF-8 text file, one record per line, fields separated by tabs; in texts a
// backslash, tab, line feed and carriage return are written \\ \t \n \r.
//
//   meterdesk-journal<TAB>1                       first line
//   T<TAB>title<TAB>live|statistics               the recording's title and kind
//   P<TAB>list<TAB>index<TAB>value<TAB>aux<TAB>ol_value<TAB>unit<TAB>time<TAB>function
//   S<TAB>sum<TAB>average<TAB>maximum<TAB>minimum<TAB>included<TAB>count
//     <TAB>maximum_time<TAB>minimum_time<TAB>first_time<TAB>last_time<TAB>doc_function<TAB>stat_unit
//
// Each P record (a point appended to point list 0 or 1) is followed by the S
// record of the statistics after it; numbers are written in their shortest
// exact decimal form. Recovery takes every complete P record and the last S
// record; an unfinished last line (the crash) is ignored.

struct JournalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The records of a journal as text, each ending with a line feed.
// The first line and the title record that open a journal.
std::string JournalOpeningRecords(const std::string& title, bool statistics);
// A title record (the recording was renamed).
std::string JournalTitleRecord(const std::string& title, bool statistics);
// A point of list `list` and the statistics of `doc` after it.
std::string JournalPointRecords(int list, const CObData& point, const CMyZeripDoc& doc);

// Writes a journal to a stream.
class JournalWriter {
  public:
    // Writes the first line and the title record.
    JournalWriter(std::ostream& out, const std::string& title, bool statistics);

    // Appends a point and the statistics after it, then flushes the stream.
    void append(int list, const CObData& point, const CMyZeripDoc& doc);
    // Records a new title (the recording was renamed).
    void retitle(const std::string& title);

  private:
    std::ostream& out_;
    bool statistics_;
};

struct RecoveredJournal {
    std::string title;
    bool statistics = false;
    CMyZeripDoc doc;         // not live; statistics as of the last complete point
    std::size_t points = 0;  // point records recovered
    bool torn = false;       // the journal ended inside a record (ignored)
};

// Reads a journal. Throws JournalError when the stream is not a journal;
// anything after the first damaged line is ignored and reported as `torn`.
RecoveredJournal ReadJournal(std::istream& in);

}  // namespace md::recordings
