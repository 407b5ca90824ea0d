// The host layer on Linux: Windows names mapped to paths, Windows file behaviour on POSIX
// calls, the standard descriptors kept away from the run's files, the report box's
// standard-error form and the floating-point environment.
//
// This is the only file of the suite that talks to POSIX directly. The raw calls go
// through the `Syscalls` table so that tests can make any of them fail.
#include "host/host.h"

#include <cerrno>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

// ---- Names -------------------------------------------------------------------------------

std::string_view without_trailing_blanks(std::string_view name) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

namespace {

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The folder that stands for the root of a drive.
std::string drive_root(char letter) {
    char upper = static_cast<char>(letter & ~0x20);
    char lower = static_cast<char>(letter | 0x20);
    std::string variable = std::string("QAVELOR_DRIVE_") + upper;
    if (const char* root = std::getenv(variable.c_str())) return root;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.qavelor/drive_" + lower;
}

std::string with_slashes(std::string_view name) {
    std::string path(name);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace

std::string to_host_path(std::string_view windows_name) {
    std::string_view name = without_trailing_blanks(windows_name);
    if (name.size() >= 2 && is_drive_letter(name[0]) && name[1] == ':') {
        std::string rest = with_slashes(name.substr(2));
        if (rest.empty() || rest.front() != '/') rest.insert(rest.begin(), '/');
        return drive_root(name[0]) + rest;
    }
    return with_slashes(name);
}

std::string absolute_path(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    std::string folder(4096, '\0');
    while (getcwd(folder.data(), folder.size()) == nullptr && errno == ERANGE) folder.resize(folder.size() * 2);
    folder.resize(std::strlen(folder.c_str()));
    return folder + "/" + path;
}

// ---- Raw calls ---------------------------------------------------------------------------

namespace {

int real_open(const char* path, int flags, unsigned mode) { return ::open(path, flags, mode); }
long real_pread(int fd, void* data, std::size_t size, std::int64_t offset) {
    return ::pread(fd, data, size, static_cast<off_t>(offset));
}
long real_pwrite(int fd, const void* data, std::size_t size, std::int64_t offset) {
    return ::pwrite(fd, data, size, static_cast<off_t>(offset));
}
int real_ftruncate(int fd, std::int64_t length) { return ::ftruncate(fd, static_cast<off_t>(length)); }
int real_close(int fd) { return ::close(fd); }
int real_unlink(const char* path) { return ::unlink(path); }

constexpr Syscalls real_syscalls{real_open, real_pread, real_pwrite, real_ftruncate, real_close, real_unlink};
Syscalls table = real_syscalls;

}  // namespace

Syscalls& syscalls() { return table; }
void reset_syscalls() { table = real_syscalls; }

// ---- Files -------------------------------------------------------------------------------

NodeKind node_kind(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return NodeKind::missing;
    if (S_ISREG(status.st_mode)) return NodeKind::regular;
    if (S_ISDIR(status.st_mode)) return NodeKind::folder;
    return NodeKind::special;
}

bool has_read_only_attribute(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

namespace {

int open_retrying(const std::string& path, int flags) {
    int fd;
    do {
        fd = table.open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

// The existence test and the creation are one step: an exclusive creation answers "already
// exists" for a file that appeared since the caller looked. Only a symbolic link to a
// missing file exists without naming a file; the file it names is created without O_TRUNC,
// so that nothing can be emptied there either.
int create_empty(const std::string& path) {
    int fd = open_retrying(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
    if (fd < 0 && errno == EEXIST) {
        if (node_kind(path) != NodeKind::missing) return 0;
        fd = open_retrying(path, O_WRONLY | O_CREAT | O_CLOEXEC);
    }
    if (fd < 0) return errno;
    table.close(fd);
    return 0;
}

File::File(File&& other) noexcept : fd_(other.fd_), access_(other.access_) {
    other.fd_ = -1;
    other.access_ = Access::none;
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        access_ = other.access_;
        other.fd_ = -1;
        other.access_ = Access::none;
    }
    return *this;
}

File::~File() { close(); }

int File::open(const std::string& path, Access want) {
    close();
    int flags = O_CREAT | O_CLOEXEC;
    switch (want) {
        case Access::read_write: flags |= O_RDWR; break;
        case Access::read_only: flags |= O_RDONLY; break;
        case Access::write_only: flags |= O_WRONLY; break;
        case Access::none: return EINVAL;
    }
    int fd;
    do {
        fd = table.open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    fd_ = fd;
    access_ = want;
    return 0;
}

// A handle is checked against what it was opened for, as Windows does: a write through a
// handle opened for reading only is refused with "access denied" before it reaches the disk.
int File::read_at(std::uint64_t offset, char* data, std::size_t size, std::size_t& got) {
    got = 0;
    if (fd_ < 0) return EBADF;
    if (access_ == Access::write_only) return EACCES;
    while (got < size) {
        long n = table.pread(fd_, data + got, size - got, static_cast<std::int64_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

int File::write_once_at(std::uint64_t offset, const char* data, std::size_t size, std::size_t& done) {
    done = 0;
    if (fd_ < 0) return EBADF;
    if (access_ == Access::read_only) return EACCES;
    long n;
    do {
        n = table.pwrite(fd_, data, size, static_cast<std::int64_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno;
    done = static_cast<std::size_t>(n);
    return 0;
}

int File::write_at(std::uint64_t offset, const char* data, std::size_t size, std::size_t& done) {
    done = 0;
    while (done < size) {
        std::size_t part = 0;
        if (int error = write_once_at(offset + done, data + done, size - done, part)) return error;
        if (part == 0) return ENOSPC;  // the system took nothing and said nothing: the disk is full
        done += part;
    }
    return 0;
}

int File::size(std::uint64_t& bytes) {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return errno;
    bytes = static_cast<std::uint64_t>(status.st_size);
    return 0;
}

int File::shorten_to(std::uint64_t bytes) {
    if (table.ftruncate(fd_, static_cast<std::int64_t>(bytes)) != 0) return errno;
    return 0;
}

int File::close() {
    if (fd_ < 0) return 0;
    int fd = fd_;
    fd_ = -1;
    access_ = Access::none;
    if (table.close(fd) != 0 && errno != EINTR) return errno;
    return 0;
}

int delete_file(const std::string& path) {
    if (has_read_only_attribute(path)) return EACCES;
    if (table.unlink(path.c_str()) != 0) return errno;
    return 0;
}

std::string system_message(int error_number) {
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    std::string text = strerror_l(error_number, c_locale);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// ---- Standard streams --------------------------------------------------------------------

namespace {

bool is_open_descriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

// Puts a descriptor on `fd`: /dev/null, or where even that is missing, the root folder,
// which refuses every write and so still keeps the number away from the run's files.
void occupy_descriptor(int fd) {
    const int flags = fd == STDIN_FILENO ? O_RDONLY : O_WRONLY;
    int opened = ::open("/dev/null", flags);
    if (opened < 0) opened = ::open("/", O_RDONLY | O_DIRECTORY);
    if (opened < 0 || opened == fd) return;
    ::dup2(opened, fd);
    ::close(opened);
}

}  // namespace

void make_standard_descriptors_safe() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (!is_open_descriptor(fd)) occupy_descriptor(fd);
}

void write_to_standard_error(std::string_view text) {
    std::fflush(stderr);
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous);
    while (!text.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // closed or gone: the text is lost
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
}

// ---- Report box --------------------------------------------------------------------------

namespace {
ReportBox& installed_box() {
    static ReportBox box;
    return box;
}
}  // namespace

void install_report_box(ReportBox box) { installed_box() = std::move(box); }

void write_report_to_standard_error(const std::string& title, const std::vector<std::string>& lines) {
    std::string text = title + "\n";
    for (const std::string& line : lines) text += line + "\n";
    write_to_standard_error(text);
}

void show_report_box(const std::string& title, const std::vector<std::string>& lines) {
    if (installed_box() && installed_box()(title, lines)) return;
    write_report_to_standard_error(title, lines);
}

// ---- Floating point ----------------------------------------------------------------------

// x86-64 computes doubles in SSE2 registers with 53-bit significands; the start only has to
// make sure that nothing traps and that rounding is to nearest.
void set_floating_point_environment() {
    std::fesetround(FE_TONEAREST);
    fedisableexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace host
