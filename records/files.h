// The file layer: how every program of the suite starts, opens, reads, writes, deletes and
// closes its files, and how it ends, normally or through the failure report.
//
// Files are named by the file numbers ("units") that the programs choose; every operation
// carries the statement number that the failure report shows. No operation returns a
// status: the first error ends the run (`fail`). Text record files live here; other kinds
// of file (direct record files) plug into the open-file table as a `Connection`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace records {

// ---- The run -----------------------------------------------------------------------------

// Where the failure report goes: the report box of a window build, or standard error.
enum class ReportTo { box, standard_error };

// Sets the floating-point environment and an empty open-file table, and puts /dev/null on
// any standard descriptor that is not open, so that a run started with standard error
// closed never writes its report into one of its files. `program` names the routine in the
// report's location line. A second call does nothing.
void start(std::string_view program, ReportTo report_to = ReportTo::box);

// Closes every open file as with keep and ends the process with the highest severity
// code met (0 after a run without errors).
[[noreturn]] void end(int statement = 0);

// ---- Text record files -------------------------------------------------------------------

// Connects `unit` to the named file; a missing file is created empty at once, an existing
// one is left untouched until its first read or write.
void open(int unit, std::string_view name, int statement);
// The same for a file that must already exist: a missing one is refused at the open
// (error 22, second form) and nothing is created.
void open_existing(int unit, std::string_view name, int statement);

// Appends one record: its characters, then CR LF.
void write_record(int unit, std::string_view chars, int statement);

// Makes the next record current and returns its characters (without the line end); the
// rest of the record is skipped, so the next read starts at the next record. The view
// stays valid until the next operation on the file. No record left: error 21.
std::string_view read_record(int unit, int statement);

enum class Disposition { keep, remove };
// Disconnects the file. Keep: buffered output handed over, a file written during this
// opening shortened to just after its last record. Remove: output dropped, file deleted.
// Closing a number that is not open does nothing.
void close(int unit, int statement, Disposition disposition = Disposition::keep);

// ---- Failure report ----------------------------------------------------------------------

enum class Severity { i, w, e, s, u };
int severity_code(Severity severity);

// One error as met: its catalogue number and the inserts that its text needs.
struct Failure {
    int error = 0;
    int unit = 0;
    std::string text;                        // a text insert (system-call text, a value)
    std::int64_t record = 0;                 // the record number of a direct transfer
    std::vector<std::string> further_lines;  // lines after the message line, as shown
};

// The message line of a failure, as stored (before it is converted for showing).
std::string message_line(const Failure& failure);

// Converts a catalogue line for showing: A to Z to lower case except between two 0xFF
// bytes, the 0xFF bytes dropped, then (optionally) the first character to upper case.
std::string shown(std::string_view line, bool capitalize_first = true);

// The failure report: the message line, the further lines and the location line are
// shown, every open file is closed as at the end, and the process exits with the highest
// severity code met.
[[noreturn]] void fail(const Failure& failure, int statement);

// Error 22 in its first form: the system refused `call` (CreateFile, ReadFile, WriteFile,
// SetFilePointer, CloseHandle, DeleteFile) with `error_number`.
[[noreturn]] void fail_system_call(const char* call, int error_number, int unit, int statement);
// Error 22 in its second form: the creation of a missing file at the open was refused.
[[noreturn]] void fail_open(int error_number, int unit, int statement);

// ---- The open-file table -----------------------------------------------------------------

// One open file number: a kind of file that the layer closes at its close, its end and
// after a failure report. The system opens the file at the first transfer.
class Connection {
public:
    Connection(int unit, std::string path) : unit_(unit), path_(std::move(path)) {}
    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int unit() const { return unit_; }
    const std::string& path() const { return path_; }

    // Hands over what is buffered and closes the system file (keep). May fail.
    virtual void close_keep(int statement) = 0;
    // Drops what is buffered, closes the system file and deletes the file by its name.
    virtual void close_remove(int statement);

protected:
    // Opens the system file at the first transfer: a folder is error 72; a file with the
    // read-only attribute is opened for reading only; otherwise reading and writing, then
    // reading only, then (when `write_only_fallback`) writing only. Every request refused:
    // error 22 with "CreateFile".
    void open_for_transfer(bool write_only_fallback, int statement);
    // Closes the system file if it is open; a refusal is error 22 with "CloseHandle".
    void close_system_file(int statement);

    host::File file_;

private:
    int unit_;
    std::string path_;
};

// The host path of a name as a program gives it: trailing blanks removed, the drive
// mapped, a relative name joined to the current folder of this moment.
std::string path_of(std::string_view name);

// Creates the file empty when it is missing (error 22, second form, when refused).
void create_if_missing(const std::string& path, int unit, int statement);

// Enters an opened file into the table under its number.
void connect(std::unique_ptr<Connection> connection);
// The open file of a number, or nullptr.
Connection* connection(int unit);

}  // namespace records
