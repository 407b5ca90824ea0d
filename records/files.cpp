// The file layer: the open-file table, text record files, the program's end and the
// failure report with its catalogue of errors.
//
// Read `TextFile` for how records are cut from blocks of input and gathered into blocks of
// output, then `fail` for the report: message line from the catalogue, further lines, the
// location line, the close of every open file, and the exit with the highest severity.
#include "records/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

namespace records {

namespace {

// ---- The run's state ---------------------------------------------------------------------

struct Run {
    bool started = false;
    std::string program;
    ReportTo report_to = ReportTo::box;
    int highest_code = 0;
    bool report_shown = false;
    std::map<int, std::unique_ptr<Connection>> table;
};

Run& run() {
    static Run state;
    return state;
}

// Thrown by `fail` for an error met while the files are being closed after a report has
// already been shown: the close of the remaining files goes on.
struct LaterFailure {};

// ---- The catalogue -----------------------------------------------------------------------

enum class Insert { none, unit, record, text };

struct CatalogueEntry {
    int error;
    Severity severity;
    const char* pieces[3];
    Insert inserts[2];
};

// Each text is stored in upper case; words between two 0xFF bytes keep their case when
// shown. The inserts stand between the pieces, in order.
constexpr CatalogueEntry catalogue[] = {
    {21, Severity::s,
     {"AN ENDFILE RECORD WAS DETECTED IN A \xFFREAD\xFF STATEMENT (UNIT=", ").", nullptr},
     {Insert::unit, Insert::none}},
    {22, Severity::s, {"", ", UNIT=", ")."}, {Insert::text, Insert::unit}},
    {71, Severity::e,
     {"AN \xFFI/O\xFF STATEMENT CANNOT BE EXECUTED FOR A SPECIAL FILE (UNIT=", ").", nullptr},
     {Insert::unit, Insert::none}},
    {72, Severity::e,
     {"AN \xFFI/O\xFF STATEMENT CANNOT BE EXECUTED FOR A DIRECTORY (UNIT=", ").", nullptr},
     {Insert::unit, Insert::none}},
    {82, Severity::e,
     {"RECORD NUMBER ",
      " OF A DIRECT ACCESS \xFFI/O\xFF STATEMENT IS LESS THAN ONE OR GREATER THAN THE MAXIMUM RECORD "
      "NUMBER (UNIT=",
      ")."},
     {Insert::record, Insert::unit}},
    {132, Severity::e,
     {"THE OUTPUT DATA EXCEEDS THE LENGTH OF A DIRECT ACCESS LOGICAL RECORD (UNIT=", ").", nullptr},
     {Insert::unit, Insert::none}},
    {133, Severity::e,
     {"THE LENGTH OF AN OUTPUT LIST ITEM MUST NOT EXCEED THAT OF A LOGICAL RECORD (UNIT=", ").", nullptr},
     {Insert::unit, Insert::none}},
    // A count read from an input file that is larger than the storage it sizes; the text
    // insert is the count and its capacity.
    {901, Severity::e, {"COUNT ", " IS OUT OF RANGE (UNIT=", ")."},
     {Insert::text, Insert::unit}},
    {171, Severity::e, {"INTEGER*1, INTEGER*2 OR INTEGER*4 NUMBER (", ")IS OUT OF RANGE (UNIT=", ")."},
     {Insert::text, Insert::unit}},
    {173, Severity::w, {"INVALID DECIMAL CHARACTER \xFF", "\xFF WAS DETECTED (UNIT=", ")."},
     {Insert::text, Insert::unit}},
    {176, Severity::e, {"REAL NUMBER (", ")IS OUT OF RANGE (UNIT=", ")."}, {Insert::text, Insert::unit}},
    {182, Severity::w,
     {"A \xFFLIST-DIRECTED\xFF INPUT DATA ITEM FOR A NON-CHARACTER LIST ITEM IS A CHARACTER CONSTANT (UNIT=",
      ").", nullptr},
     {Insert::unit, Insert::none}},
    {184, Severity::e,
     {"AN INVALID COMPLEX CONSTANT WAS DETECTED IN \xFFLIST-DIRECTED\xFF OR \xFFNAMELIST\xFF INPUT DATA (UNIT=",
      ").", nullptr},
     {Insert::unit, Insert::none}},
    {185, Severity::e,
     {"THE INVALID \xFFREPEAT\xFF COUNT WAS DETECTED IN \xFFLIST-DIRECTED\xFF OR \xFFNAMELIST\xFF INPUT DATA "
      "(UNIT=",
      ").", nullptr},
     {Insert::unit, Insert::none}},
};

const CatalogueEntry& catalogue_entry(int error) {
    for (const CatalogueEntry& entry : catalogue)
        if (entry.error == error) return entry;
    throw std::logic_error("error " + std::to_string(error) + " is not in the catalogue");
}

// The file number: decimal, one blank before it when it is a single digit.
std::string unit_insert(int unit) {
    std::string digits = std::to_string(unit);
    return (unit >= 0 && unit < 10) ? " " + digits : digits;
}

// A direct record number, right-justified in 11 columns.
std::string record_insert(std::int64_t record) {
    std::string digits = std::to_string(record);
    return digits.size() < 11 ? std::string(11 - digits.size(), ' ') + digits : digits;
}

std::string location_line(int statement) {
    return " Error occurs at or near line " + std::to_string(statement) + " of " + run().program;
}

// Closes every open file as with keep. After a report has been shown, an error met here is
// not reported again; the other files are still closed.
void close_every_file(int statement) {
    Run& state = run();
    while (!state.table.empty()) {
        auto entry = state.table.begin();
        Connection* connection = entry->second.get();
        try {
            connection->close_keep(statement);
        } catch (const LaterFailure&) {
        }
        state.table.erase(connection->unit());
    }
}

// ---- Text record files -------------------------------------------------------------------

constexpr std::size_t input_block = 64 * 1024;
constexpr std::size_t output_block = 64 * 1024;

class TextFile final : public Connection {
public:
    using Connection::Connection;

    std::string_view read_record(int statement);
    void write_record(std::string_view chars, int statement);
    void close_keep(int statement) override;
    void close_remove(int statement) override;

private:
    void open_at_first_transfer(int statement);
    void hand_over(int statement);
    bool fill(int statement);

    std::uint64_t position_ = 0;  // byte offset of the next read or write

    std::string input_;             // bytes of the file from offset input_offset_ on
    std::uint64_t input_offset_ = 0;

    std::string output_;            // records not yet handed to the system
    std::uint64_t output_offset_ = 0;

    bool written_ = false;          // data handed to the system during this opening
    std::uint64_t written_end_ = 0; // just after the last data handed over
};

void TextFile::open_at_first_transfer(int statement) {
    if (file_.is_open()) return;
    open_for_transfer(true, statement);
    written_ = false;
    written_end_ = 0;
}

// Appends the next block of the file to the input; false at the end of the file.
bool TextFile::fill(int statement) {
    std::size_t old_size = input_.size();
    input_.resize(old_size + input_block);
    std::size_t got = 0;
    int error = file_.read_at(input_offset_ + old_size, input_.data() + old_size, input_block, got);
    input_.resize(old_size + got);
    if (error) fail_system_call("ReadFile", error, unit(), statement);
    return got > 0;
}

std::string_view TextFile::read_record(int statement) {
    open_at_first_transfer(statement);
    hand_over(statement);
    if (position_ < input_offset_ || position_ > input_offset_ + input_.size()) {
        input_.clear();
        input_offset_ = position_;
    }
    std::size_t start = static_cast<std::size_t>(position_ - input_offset_);
    std::size_t searched = start;
    std::size_t line_feed = std::string::npos;
    bool at_end = false;
    for (;;) {
        const void* found = std::memchr(input_.data() + searched, '\n', input_.size() - searched);
        if (found) {
            line_feed = static_cast<std::size_t>(static_cast<const char*>(found) - input_.data());
            break;
        }
        // Drop what earlier records used before reading on, so a long record keeps growing
        // the buffer only by itself.
        input_.erase(0, start);
        input_offset_ += start;
        searched = input_.size();
        start = 0;
        if (!fill(statement)) {
            at_end = true;
            break;
        }
    }
    if (at_end && input_.size() == start) {
        Failure failure;
        failure.error = 21;
        failure.unit = unit();
        fail(failure, statement);
    }
    std::size_t line_end = at_end ? input_.size() : line_feed;
    std::size_t next = at_end ? input_.size() : line_feed + 1;
    const char* record = input_.data() + start;
    const void* carriage_return = std::memchr(record, '\r', line_end - start);
    std::size_t length = carriage_return
                             ? static_cast<std::size_t>(static_cast<const char*>(carriage_return) - record)
                             : line_end - start;
    position_ = input_offset_ + next;
    return std::string_view(record, length);
}

void TextFile::write_record(std::string_view chars, int statement) {
    open_at_first_transfer(statement);
    if (output_.empty()) {
        output_offset_ = position_;
        input_.clear();
        input_offset_ = position_;
    }
    output_.append(chars);
    output_.append("\r\n", 2);
    position_ += chars.size() + 2;
    if (output_.size() >= output_block) hand_over(statement);
}

// Hands the gathered records to the system. A refusal keeps what the system accepted.
void TextFile::hand_over(int statement) {
    if (output_.empty()) return;
    std::size_t done = 0;
    int error = file_.write_at(output_offset_, output_.data(), output_.size(), done);
    if (done > 0 || !error) {
        written_ = true;
        written_end_ = std::max(written_end_, output_offset_ + done);
    }
    output_offset_ += output_.size();
    output_.clear();
    if (error) fail_system_call("WriteFile", error, unit(), statement);
}

void TextFile::close_keep(int statement) {
    if (file_.is_open()) {
        hand_over(statement);
        if (written_) {
            std::uint64_t size = 0;
            if (int error = file_.size(size)) fail_system_call("SetFilePointer", error, unit(), statement);
            if (size > written_end_) {
                if (int error = file_.shorten_to(written_end_))
                    fail_system_call("SetFilePointer", error, unit(), statement);
            }
            written_ = false;
        }
    }
    close_system_file(statement);
}

void TextFile::close_remove(int statement) {
    output_.clear();
    written_ = false;
    Connection::close_remove(statement);
}

TextFile& text_file(int unit) {
    Connection* open_file = connection(unit);
    auto* file = dynamic_cast<TextFile*>(open_file);
    if (!file) throw std::logic_error("file " + std::to_string(unit) + " is not an open text record file");
    return *file;
}

void open_text(int unit, std::string_view name, int statement, bool must_exist) {
    std::string path = path_of(name);
    if (must_exist && host::node_kind(path) == host::NodeKind::missing) fail_open(ENOENT, unit, statement);
    create_if_missing(path, unit, statement);
    connect(std::make_unique<TextFile>(unit, std::move(path)));
}

}  // namespace

// ---- The run -----------------------------------------------------------------------------

void start(std::string_view program, ReportTo report_to) {
    Run& state = run();
    if (state.started) return;
    state.started = true;
    state.program = std::string(program);
    state.report_to = report_to;
    host::make_standard_descriptors_safe();
    host::set_floating_point_environment();
}

void end(int statement) {
    close_every_file(statement);
    std::exit(run().highest_code);
}

// ---- Text record files -------------------------------------------------------------------

void open(int unit, std::string_view name, int statement) { open_text(unit, name, statement, false); }

void open_existing(int unit, std::string_view name, int statement) { open_text(unit, name, statement, true); }

void write_record(int unit, std::string_view chars, int statement) {
    text_file(unit).write_record(chars, statement);
}

std::string_view read_record(int unit, int statement) { return text_file(unit).read_record(statement); }

void close(int unit, int statement, Disposition disposition) {
    Connection* open_file = connection(unit);
    if (!open_file) return;
    // The entry stays in the table until its close is done, so that a failure report met
    // during the close still closes the file as at the end.
    if (disposition == Disposition::keep)
        open_file->close_keep(statement);
    else
        open_file->close_remove(statement);
    run().table.erase(unit);
}

// ---- Failure report ----------------------------------------------------------------------

int severity_code(Severity severity) {
    switch (severity) {
        case Severity::i: return 0;
        case Severity::w: return 4;
        case Severity::e: return 8;
        case Severity::s: return 12;
        case Severity::u: return 16;
    }
    return 16;
}

std::string message_line(const Failure& failure) {
    const CatalogueEntry& entry = catalogue_entry(failure.error);
    std::string line = entry.pieces[0];
    for (int k = 0; k < 2 && entry.inserts[k] != Insert::none; ++k) {
        switch (entry.inserts[k]) {
            case Insert::unit: line += unit_insert(failure.unit); break;
            case Insert::record: line += record_insert(failure.record); break;
            case Insert::text: line += failure.text; break;
            case Insert::none: break;
        }
        if (entry.pieces[k + 1]) line += entry.pieces[k + 1];
    }
    return line;
}

std::string shown(std::string_view line, bool capitalize_first) {
    std::string result;
    result.reserve(line.size());
    bool kept = false;  // between two 0xFF marks
    for (char c : line) {
        if (static_cast<unsigned char>(c) == 0xFF) {
            kept = !kept;
            continue;
        }
        if (!kept && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        result += c;
    }
    if (capitalize_first && !result.empty() && result[0] >= 'a' && result[0] <= 'z')
        result[0] = static_cast<char>(result[0] - 'a' + 'A');
    return result;
}

void fail(const Failure& failure, int statement) {
    Run& state = run();
    const CatalogueEntry& entry = catalogue_entry(failure.error);
    state.highest_code = std::max(state.highest_code, severity_code(entry.severity));
    if (state.report_shown) throw LaterFailure{};
    state.report_shown = true;

    std::vector<std::string> lines;
    lines.push_back(shown(message_line(failure)));
    lines.insert(lines.end(), failure.further_lines.begin(), failure.further_lines.end());
    lines.push_back(location_line(statement));
    const std::string title = "Run-time error";
    if (state.report_to == ReportTo::box)
        host::show_report_box(title, lines);
    else
        host::write_report_to_standard_error(title, lines);

    close_every_file(statement);
    std::exit(state.highest_code);
}

void fail_system_call(const char* call, int error_number, int unit, int statement) {
    Failure failure;
    failure.error = 22;
    failure.unit = unit;
    failure.text = std::string("Windows API=") + call + "," + " errno=" + std::to_string(error_number);
    std::string message = host::system_message(error_number);
    if (!message.empty()) failure.text += ", system message=\"" + message + "\"";
    fail(failure, statement);
}

void fail_open(int error_number, int unit, int statement) {
    Failure failure;
    failure.error = 22;
    failure.unit = unit;
    failure.text = "An \xFFI/O\xFF error was detected (system call=open, errno=" + std::to_string(error_number) +
                   ", system message=\"" + host::system_message(error_number) + "\"";
    fail(failure, statement);
}

// ---- The open-file table -----------------------------------------------------------------

void Connection::close_remove(int statement) {
    close_system_file(statement);
    if (int error = host::delete_file(path_)) fail_system_call("DeleteFile", error, unit_, statement);
}

void Connection::open_for_transfer(bool write_only_fallback, int statement) {
    if (host::node_kind(path_) == host::NodeKind::folder) {
        Failure failure;
        failure.error = 72;
        failure.unit = unit_;
        fail(failure, statement);
    }
    std::vector<host::Access> requests;
    if (!host::has_read_only_attribute(path_)) requests.push_back(host::Access::read_write);
    requests.push_back(host::Access::read_only);
    if (write_only_fallback) requests.push_back(host::Access::write_only);
    int error = 0;
    for (host::Access access : requests) {
        error = file_.open(path_, access);
        if (!error) return;
    }
    fail_system_call("CreateFile", error, unit_, statement);
}

void Connection::close_system_file(int statement) {
    if (int error = file_.close()) fail_system_call("CloseHandle", error, unit_, statement);
}

std::string path_of(std::string_view name) {
    return host::absolute_path(host::to_host_path(host::without_trailing_blanks(name)));
}

void create_if_missing(const std::string& path, int unit, int statement) {
    if (host::node_kind(path) != host::NodeKind::missing) return;
    if (int error = host::create_empty(path)) fail_open(error, unit, statement);
}

void connect(std::unique_ptr<Connection> connection) {
    Run& state = run();
    int unit = connection->unit();
    // A number opened again is first closed, as a program's close would.
    if (state.table.count(unit)) close(unit, 0);
    state.table[unit] = std::move(connection);
}

Connection* connection(int unit) {
    auto found = run().table.find(unit);
    return found == run().table.end() ? nullptr : found->second.get();
}

}  // namespace records
