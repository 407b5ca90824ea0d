// Whole runs of both converter builds as separate processes: BASE.DAT of database lines in,
// BASE.DIR of 128-character records out, and the failure report, exit code and files left
// when BASE.DAT is short or missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/host.h"
#include "host/tests/standard_error.h"
#include "pembrix/tests/support.h"
#include "records/files.h"

extern char** environ;

namespace {

using host_test::StandardError;
using pembrix_test::blank_filled;
using pembrix_test::read_file;
using pembrix_test::ScratchFolder;
using pembrix_test::write_file;

constexpr std::size_t record_length = 128;

// ---- BASE.DAT --------------------------------------------------------------------------

// Lines with their line ends, as a database in text form holds them.
std::vector<std::string> awkward_lines() {
    std::string high_bytes = "Fe2O3(s) \xF8" "C \xFE \xAD";
    for (int b = 0x80; b <= 0xFF; b += 7) high_bytes += static_cast<char>(b);
    return {
        std::string(128, 'E') + "\r\n",                       // exactly a record
        "\r\n",                                               // empty
        "H2O(l)\n",                                           // short, LF alone
        std::string(120, 'L') + std::string(80, 'T') + "\r\n",// 200 bytes: T's are cut off
        "CH4(g)\t-74873.0\t186.25\t35.69\r\n",                // tabs are characters
        high_bytes + "\r\n",                                  // bytes of 0x80 and above
        "SiO2(s) quartz \x1A end of line\r\n",                // 0x1A is an ordinary byte
        "AB\rC\n",                                            // the record ends at the CR
        "\n",                                                 // empty, LF alone
    };
}

// A line of thermochemical data: name, phase, formation enthalpy, entropy and heat
// capacity coefficients, in the columns such a database uses; lengths vary around 128.
std::string database_line(std::uint32_t k) {
    static const char* const species[] = {"Si(l)", "Ge(l)", "SiO2(s)", "GeO2(s)", "CO2(g)",
                                          "H2O(g)", "N2(g)", "Al2O3(s)", "MgSiO3(s)", "SiCl4(g)"};
    std::uint32_t state = k * 2654435761u + 12345u;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    char line[256];
    int n = std::snprintf(line, sizeof line,
                          "%-12s%5u  %c %13.3f %10.4f %10.4f %12.5E %12.5E %8.2f %8.2f",
                          species[k % 10], k, "SLG"[k % 3],
                          -static_cast<double>(next() % 1000000000) / 1000.0,
                          static_cast<double>(next() % 3000000) / 10000.0,
                          static_cast<double>(next() % 1000000) / 10000.0,
                          static_cast<double>(next() % 100000) * 1e-9,
                          -static_cast<double>(next() % 100000) * 10.0, 298.15,
                          static_cast<double>(1000 + next() % 3000));
    std::string text(line, static_cast<std::size_t>(n));
    text.resize(100 + next() % 60, ' ');  // some lines end early, some run past column 128
    if (k % 4 == 0) text.back() = '|';
    return text + (k % 5 == 0 ? "\n" : "\r\n");
}

// The awkward lines first, then database lines; `count` lines in all.
std::vector<std::string> base_dat_lines(std::size_t count) {
    std::vector<std::string> lines = awkward_lines();
    lines.resize(std::min(lines.size(), count));
    for (std::uint32_t k = static_cast<std::uint32_t>(lines.size()); lines.size() < count; ++k) {
        lines.push_back(database_line(k));
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line;
    return bytes;
}

// The record that a line gives: its data before the first CR or LF, cut or blank-filled.
std::string record_of(const std::string& line) {
    return blank_filled(line.substr(0, line.find_first_of("\r\n")), record_length);
}

std::string records_of(const std::vector<std::string>& lines, std::size_t count) {
    std::string bytes;
    for (std::size_t k = 0; k < count; ++k) bytes += record_of(lines[k]);
    return bytes;
}

// ---- The two builds ----------------------------------------------------------------------

struct Build {
    const char* name;
    const char* program;
    std::size_t records;
    std::uintmax_t full_size;  // BASE.DIR after a full run on a new file
    bool console;
};
void PrintTo(const Build& b, std::ostream* out) { *out << b.program; }

struct Outcome {
    int exit_code;
    std::string standard_error;
    std::string standard_output;
};

class Converter : public ::testing::TestWithParam<Build> {
protected:
    Converter() {
        std::filesystem::create_directories(folder_.path() / "run");
        std::filesystem::create_directories(folder_.path() / "drive/QAVELOR/BASEDAT");
    }

    // The window build works in its current folder; the console build under C:\ mapped
    // into the scratch folder.
    std::string base_dat() const { return data_folder() + "/BASE.DAT"; }
    std::string base_dir() const { return data_folder() + "/BASE.DIR"; }

    Outcome run(StandardError errors = StandardError::file) const {
        const std::string program = std::string(QAVELOR_BINARY_DIR) + "/pembrix/" + GetParam().program;
        const std::string err = folder_ / "stderr", out = folder_ / "stdout";
        const std::string drive = "QAVELOR_DRIVE_C=" + (folder_ / "drive");
        std::vector<std::string> env_text{drive};
        for (char** e = environ; *e; ++e) {
            std::string_view entry(*e);
            if (!entry.starts_with("DISPLAY=") && !entry.starts_with("QAVELOR_DRIVE_C=")) {
                env_text.emplace_back(entry);
            }
        }
        std::vector<char*> env;
        for (std::string& e : env_text) env.push_back(e.data());
        env.push_back(nullptr);
        const std::string cwd = folder_ / "run";
        const host_test::SpawnedStandardError standard_error(errors, err);

        const pid_t child = fork();
        if (child == 0) {
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (o < 0 || dup2(o, 1) < 0 || !standard_error.apply_in_child() || chdir(cwd.c_str()) != 0) _exit(127);
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            execve(program.c_str(), argv, env.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        const int exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return {exit_code, errors == StandardError::file ? read_file(err) : "", read_file(out)};
    }

    std::size_t records() const { return GetParam().records; }

private:
    std::string data_folder() const {
        return GetParam().console ? folder_ / "drive/QAVELOR/BASEDAT" : folder_ / "run";
    }

    ScratchFolder folder_;
};

// The failure report as standard error shows it: the title, then each line.
std::string report_of(const std::vector<std::string>& lines) {
    std::string report = "Run-time error\n";
    for (const std::string& line : lines) report += line + "\n";
    return report;
}

// The location line names the program that failed.
std::string location(int statement, const Build& build) {
    return " Error occurs at or near line " + std::to_string(statement) + " of " + build.program;
}

const std::string end_of_base_dat = "An endfile record was detected in a READ statement (unit=15).";

TEST_P(Converter, FullRunOnANewFileCopiesTheFirstLines) {
    const auto lines = base_dat_lines(records() + 5);
    write_file(base_dat(), joined(lines));

    const Outcome first = run();
    ASSERT_EQ(first.exit_code, 0) << first.standard_error;
    EXPECT_EQ(first.standard_error, "");
    EXPECT_EQ(first.standard_output, "");
    EXPECT_EQ(std::filesystem::file_size(base_dir()), GetParam().full_size);
    const std::string converted = read_file(base_dir());
    EXPECT_TRUE(converted == records_of(lines, records())) << "BASE.DIR differs from the lines";
    EXPECT_TRUE(read_file(base_dat()) == joined(lines)) << "BASE.DAT was changed";

    ASSERT_EQ(run().exit_code, 0);
    EXPECT_TRUE(read_file(base_dir()) == converted) << "a second run gives another BASE.DIR";
}

TEST_P(Converter, LongerOldFileKeepsItsRecordsBeyondTheConvertedOnes) {
    const auto lines = base_dat_lines(records());
    write_file(base_dat(), joined(lines));
    std::string old(record_length * (records() + 100) + 50, '\0');
    for (std::size_t k = 0; k < old.size(); ++k) old[k] = static_cast<char>('a' + k % 23);
    write_file(base_dir(), old);

    ASSERT_EQ(run().exit_code, 0);
    const std::string converted = records_of(lines, records());
    EXPECT_TRUE(read_file(base_dir()) == converted + old.substr(converted.size()));
}

TEST_P(Converter, ShorterOldFileIsReplacedAndGrows) {
    const auto lines = base_dat_lines(records());
    write_file(base_dat(), joined(lines));
    write_file(base_dir(), std::string(record_length * 1000 + 17, '#'));

    ASSERT_EQ(run().exit_code, 0);
    EXPECT_TRUE(read_file(base_dir()) == records_of(lines, records()));
}

TEST_P(Converter, ShortBaseDatEndsTheRunAfterItsLastLine) {
    const auto lines = base_dat_lines(10);
    write_file(base_dat(), joined(lines));

    const Outcome result = run();
    EXPECT_EQ(result.exit_code, 12);
    EXPECT_EQ(result.standard_error, report_of({end_of_base_dat, location(9, GetParam())}));
    EXPECT_TRUE(read_file(base_dir()) == records_of(lines, 10));
}

TEST_P(Converter, MissingBaseDat) {
    const Outcome result = run();
    EXPECT_EQ(result.exit_code, 12);
    if (GetParam().console) {
        // The open with the status code 4 refuses a missing file and creates nothing.
        const std::string refused = records::shown(
            "An \xFFI/O\xFF error was detected (system call=open, errno=" + std::to_string(ENOENT) +
            ", system message=\"" + host::system_message(ENOENT) + "\", UNIT=15).");
        EXPECT_EQ(result.standard_error, report_of({refused, location(4, GetParam())}));
        EXPECT_FALSE(std::filesystem::exists(base_dat()));
        EXPECT_FALSE(std::filesystem::exists(base_dir()));
    } else {
        // The open creates BASE.DAT empty; its first read finds no line.
        EXPECT_EQ(result.standard_error, report_of({end_of_base_dat, location(9, GetParam())}));
        EXPECT_EQ(read_file(base_dat()), "");
        EXPECT_EQ(read_file(base_dir()), "");
    }
}

// Standard error closed or a pipe with no reader: the report is lost, but the run ends as
// after any failure. BASE.DAT is not the file that receives the report, BASE.DIR holds the
// records written before, and the exit code is the severity code, not a death by SIGPIPE.
TEST_P(Converter, ReportThatCannotBeShownLeavesTheFilesAsAnyFailure) {
    const auto lines = base_dat_lines(2);
    for (StandardError errors : {StandardError::closed, StandardError::pipe_without_reader}) {
        SCOPED_TRACE(errors == StandardError::closed ? "standard error closed" : "pipe without reader");
        write_file(base_dat(), joined(lines));
        std::filesystem::remove(base_dir());

        const Outcome result = run(errors);
        EXPECT_EQ(result.exit_code, 12);
        EXPECT_EQ(result.standard_output, "");
        EXPECT_TRUE(read_file(base_dat()) == joined(lines)) << "BASE.DAT was changed";
        EXPECT_TRUE(read_file(base_dir()) == records_of(lines, 2)) << "BASE.DIR lacks records 1 and 2";
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, Converter,
                         ::testing::Values(Build{"Window", "pembrix", 24454, 3130112, false},
                                           Build{"Console", "pembrix-console", 43082, 5514496, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
