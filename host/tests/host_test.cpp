// The host layer: Windows names mapped to Linux paths, and the Windows file rules that the
// programs rely on (read-only attribute, folders, handles checked against their access).
#include "host/host.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct NameCase {
    const char* name;
    const char* expected;  // with {C} and {D} for the drive roots
};

TEST(WindowsNames, MapToDriveFoldersAndKeepRelativeNames) {
    setenv("QAVELOR_DRIVE_C", "/drives/c", 1);
    setenv("QAVELOR_DRIVE_D", "/drives/dee", 1);
    const NameCase cases[] = {
        {"C:\\QAVELOR\\IDEAL\\T.DAT", "/drives/c/QAVELOR/IDEAL/T.DAT"},
        {"c:\\QAVELOR\\VORTAN\\T1.DAT   ", "/drives/c/QAVELOR/VORTAN/T1.DAT"},  // either case, trailing blanks go
        {"D:\\data\\Mixed.Case", "/drives/dee/data/Mixed.Case"},              // no case folding
        {"C:X.DAT", "/drives/c/X.DAT"},
        {"BASE.DAT", "BASE.DAT"},                                              // relative stays relative
        {"sub\\BASE.DIR ", "sub/BASE.DIR"},
        {"name with blank ", "name with blank"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(host::to_host_path(c.name), c.expected) << c.name;
}

TEST(WindowsNames, DriveWithoutVariableLivesUnderHome) {
    unsetenv("QAVELOR_DRIVE_C");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(host::to_host_path("C:\\QAVELOR\\T.DAT"), "/home/someone/.qavelor/drive_c/QAVELOR/T.DAT");
}

class HostFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/host-test.XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    void TearDown() override {
        host::reset_syscalls();
        fs::permissions(folder_, fs::perms::owner_all);
        fs::remove_all(folder_);
    }
    std::string path(const char* name) const { return folder_ + "/" + name; }
    void make(const char* name, const std::string& content) const { std::ofstream(path(name)) << content; }
    std::string folder_;
};

TEST_F(HostFiles, ReadOnlyAttributeIsNoWriteBitEvenForRoot) {
    make("ro.dat", "abc");
    chmod(path("ro.dat").c_str(), 0444);
    EXPECT_TRUE(host::has_read_only_attribute(path("ro.dat")));
    EXPECT_EQ(host::delete_file(path("ro.dat")), EACCES);
    EXPECT_TRUE(fs::exists(path("ro.dat")));

    chmod(path("ro.dat").c_str(), 0400 | 0020);  // one write bit is enough to be writable
    EXPECT_FALSE(host::has_read_only_attribute(path("ro.dat")));
    EXPECT_EQ(host::delete_file(path("ro.dat")), 0);
    EXPECT_FALSE(fs::exists(path("ro.dat")));
}

TEST_F(HostFiles, NodeKinds) {
    make("plain", "");
    fs::create_directory(path("folder"));
    EXPECT_EQ(host::node_kind(path("plain")), host::NodeKind::regular);
    EXPECT_EQ(host::node_kind(path("folder")), host::NodeKind::folder);
    EXPECT_EQ(host::node_kind("/dev/null"), host::NodeKind::special);
    EXPECT_EQ(host::node_kind(path("none")), host::NodeKind::missing);
}

TEST_F(HostFiles, HandleRefusesWhatItWasNotOpenedFor) {
    make("f", "0123456789");
    host::File file;
    ASSERT_EQ(file.open(path("f"), host::Access::read_only), 0);
    std::size_t done = 7;
    EXPECT_EQ(file.write_at(0, "x", 1, done), EACCES);
    EXPECT_EQ(done, 0u);
    char data[16];
    std::size_t got = 0;
    EXPECT_EQ(file.read_at(8, data, sizeof data, got), 0);
    EXPECT_EQ(std::string(data, got), "89");
    file.close();

    ASSERT_EQ(file.open(path("f"), host::Access::write_only), 0);
    EXPECT_EQ(file.read_at(0, data, 1, got), EACCES);
}

TEST_F(HostFiles, ShortWritesAreCompletedAndRefusalsKeepWhatWasAccepted) {
    static int calls;
    calls = 0;
    // The system takes three bytes at a time, then says the disk is full on the third call.
    host::syscalls().pwrite = [](int fd, const void* data, std::size_t size, std::int64_t offset) -> long {
        if (++calls == 3) {
            errno = ENOSPC;
            return -1;
        }
        return ::pwrite(fd, data, size < 3 ? size : 3, offset);
    };
    host::File file;
    ASSERT_EQ(file.open(path("g"), host::Access::read_write), 0);
    std::size_t done = 0;
    EXPECT_EQ(file.write_at(0, "abcdefghij", 10, done), ENOSPC);
    EXPECT_EQ(done, 6u);
    file.close();
    std::ifstream in(path("g"));
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "abcdef");
}

// The creation of a missing file never empties one that is there by the time it runs.
TEST_F(HostFiles, CreationLeavesAFileThatIsThereUntouched) {
    struct Case {
        const char* name;
        const char* target;                  // the file that the creation makes or finds
        std::optional<std::string> before;   // its content before; nothing: missing
        bool dangling_link;                  // `name` is a symbolic link to `target`
        int error;
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {"new.dat", "new.dat", std::nullopt, false, 0, ""},
        {"there.dat", "there.dat", "old bytes\r\n", false, 0, "old bytes\r\n"},
        {"link.dat", "named.dat", std::nullopt, true, 0, ""},  // the file that the link names
        {"nowhere/x.dat", "nowhere/x.dat", std::nullopt, false, ENOENT, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) make(c.target, *c.before);
        if (c.dangling_link) fs::create_symlink(path(c.target), path(c.name));
        EXPECT_EQ(host::create_empty(path(c.name)), c.error);
        std::ifstream in(path(c.target), std::ios::binary);
        std::optional<std::string> after;
        if (in) after = std::string((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(after, c.after);
    }
}

// Descriptors 0 and 2 closed at the start: they are put on /dev/null (input for reading,
// error for writing), so the next file opened gets a number of its own.
TEST(StandardStreamsDeathTest, ClosedDescriptorsAreTakenBeforeAnyFile) {
    EXPECT_EXIT(
        {
            ::close(0);
            ::close(2);
            host::make_standard_descriptors_safe();
            const bool input_read_only = (::fcntl(0, F_GETFL) & O_ACCMODE) == O_RDONLY;
            const bool error_write_only = (::fcntl(2, F_GETFL) & O_ACCMODE) == O_WRONLY;
            const int file = ::open("/dev/null", O_RDONLY);
            std::_Exit(input_read_only && error_write_only && file > 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Standard error a pipe whose reader has gone: the report is lost, the process lives on to
// close its files, and SIGPIPE is back at its default action afterwards.
TEST(StandardStreamsDeathTest, ReportIntoABrokenPipeIsLostWithoutEndingTheProcess) {
    EXPECT_EXIT(
        {
            int ends[2];
            if (::pipe(ends) != 0) std::_Exit(2);
            ::close(ends[0]);
            ::dup2(ends[1], 2);
            ::signal(SIGPIPE, SIG_DFL);
            host::write_report_to_standard_error("Run-time error", {"a line that nobody reads"});
            struct sigaction now {};
            ::sigaction(SIGPIPE, nullptr, &now);
            std::_Exit(now.sa_handler == SIG_DFL ? 12 : 1);
        },
        ::testing::ExitedWithCode(12), "");
}

TEST(SystemMessages, AreTheCLocaleTextsWithoutLineEnd) {
    EXPECT_EQ(host::system_message(ENOENT), "No such file or directory");
    EXPECT_EQ(host::system_message(ENOSPC), "No space left on device");
    EXPECT_EQ(host::system_message(EACCES), "Permission denied");
}

}  // namespace
