// The host layer: what the suite's programs expect of the Windows platform, given on Linux.
//
// Windows file names become Linux paths (drive letters map to folders named by
// QAVELOR_DRIVE_<letter>), files are opened, read, written, shortened and deleted with
// Windows' rules (the read-only attribute, folders, shared access), and the report box
// shows a titled list of lines. Start with `to_host_path` and the `File` calls; the raw
// system calls sit in a table (`Syscalls`) that tests replace to inject failures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// ---- Names -------------------------------------------------------------------------------

// Removes the trailing blanks of a name as given by a program.
std::string_view without_trailing_blanks(std::string_view name);

// Maps a Windows name to a Linux path: "C:\QAVELOR\X.DAT" becomes the root of drive C
// ($QAVELOR_DRIVE_C, or $HOME/.qavelor/drive_c) followed by "/QAVELOR/X.DAT". A name
// without a drive letter keeps its place relative to the current folder; backslashes
// become slashes. No case folding.
std::string to_host_path(std::string_view windows_name);

// A relative path joined to the current folder of this moment; an absolute one unchanged.
std::string absolute_path(const std::string& path);

// ---- Files -------------------------------------------------------------------------------

// What a file name stands for on the disk.
enum class NodeKind { missing, regular, folder, special };
NodeKind node_kind(const std::string& path);

// Windows' read-only attribute: a file without any write permission bit.
bool has_read_only_attribute(const std::string& path);

// Creates a missing file empty, closed again; 0 or errno. The creation is exclusive, so a
// file that appears under the name meanwhile (another process, a stale answer of a network
// file system) is found there and left untouched, never emptied.
int create_empty(const std::string& path);

enum class Access { none, read_write, read_only, write_only };

// An open file handle of the host. Every call returns 0 or the errno of the refusal;
// short reads and writes and EINTR are dealt with here, never by callers.
class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    bool is_open() const { return fd_ >= 0; }
    Access access() const { return access_; }

    // Opens an existing file without emptying it, creating it empty if it vanished.
    // `want` is read_write, read_only or write_only.
    int open(const std::string& path, Access want);

    // Reads up to `size` bytes at `offset`; `got` is the count (0 at the end of the file).
    int read_at(std::uint64_t offset, char* data, std::size_t size, std::size_t& got);
    // Writes all of `size` bytes at `offset`. On a refusal `done` tells how many bytes
    // the system accepted first.
    int write_at(std::uint64_t offset, const char* data, std::size_t size, std::size_t& done);
    // One write of `size` bytes at `offset`, as the system takes it: `done` may be short.
    int write_once_at(std::uint64_t offset, const char* data, std::size_t size, std::size_t& done);
    int size(std::uint64_t& bytes);
    int shorten_to(std::uint64_t bytes);
    int close();

private:
    int fd_ = -1;
    Access access_ = Access::none;
};

// Deletes a file by its name; a file with the read-only attribute is refused (EACCES).
int delete_file(const std::string& path);

// The host's message text for an errno, in the C locale, without final period or line end.
std::string system_message(int error_number);

// ---- Fault injection ----------------------------------------------------------------------

// The raw system calls behind `File`, `create_empty` and `delete_file`. Tests replace
// entries to make a call fail; `reset_syscalls` puts the real ones back.
struct Syscalls {
    int (*open)(const char* path, int flags, unsigned mode);
    long (*pread)(int fd, void* data, std::size_t size, std::int64_t offset);
    long (*pwrite)(int fd, const void* data, std::size_t size, std::int64_t offset);
    int (*ftruncate)(int fd, std::int64_t length);
    int (*close)(int fd);
    int (*unlink)(const char* path);
};
Syscalls& syscalls();
void reset_syscalls();

// ---- Standard streams --------------------------------------------------------------------

// Opens /dev/null on each of descriptors 0, 1 and 2 that is not open (standard input for
// reading, the others for writing), so that no file of the run can get one of their numbers
// and receive the failure report. Called once, before the first file is opened.
void make_standard_descriptors_safe();

// Writes text to standard error with a broken pipe ignored for the duration: a reader that
// has gone loses the text (EPIPE) but does not end the process, which still has its files to
// close. Every line that the suite writes there at a failure goes through here.
void write_to_standard_error(std::string_view text);

// ---- Report box --------------------------------------------------------------------------

// Shows a title and report lines and returns when the user has dismissed them. Without a
// graphical box installed (or when it finds no display) the box goes to standard error:
// the title on a line of its own, then each line followed by LF.
using ReportBox = std::function<bool(const std::string& title, const std::vector<std::string>& lines)>;
void show_report_box(const std::string& title, const std::vector<std::string>& lines);
void write_report_to_standard_error(const std::string& title, const std::vector<std::string>& lines);
// Installs a graphical box; it returns false when it could not be shown (no display), and
// the standard-error form is used instead.
void install_report_box(ReportBox box);

// ---- Floating point ----------------------------------------------------------------------

// Round to nearest, every floating-point exception masked, 53-bit doubles.
void set_floating_point_environment();

}  // namespace host
