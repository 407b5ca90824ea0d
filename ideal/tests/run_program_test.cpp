// ideal run as its own process in a drive folder of its own. Without a display the window
// cannot open: the run ends there with exit code 0, leaving IDEAL.o, GI.OUT and PRE.SUM
// written, T.DAT as it was and IDEAL.out unwritten. On the test command's virtual display
// the window opens, a close request ends it, and T.DAT and IDEAL.out are written. Failures
// of the input end the run through the failure report with their exit codes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ideal/tests/report_examples.h"
#include "kit/tests/x_session.h"

namespace {

namespace fs = std::filesystem;
using ideal_test::records_of;

const std::string no_window = "Graphics Window\nFailed to create window - aborting.\n";
const std::string caption = "GRAFICA DE ENERGIA LIBRE DE GIBBS-COMPOSICION               Z*O*V*";

// The title record for a temperature text.
std::string title_record(const std::string& tempstr) {
    return " DIAGRAMA ENERGIA LIBRE-COMPOSICION DEL SISTEMA IDEAL Si-Ge A " + tempstr + "\r\n";
}

std::string joined(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r + "\r\n";
    return bytes;
}

// GI.OUT of the run at 1700 K and X = 0.3.
const std::vector<std::string> results_1700 = {" 1700.00",  "0.3000",   "  -80.826", "   -8.633", "  -89.459",
                                               "  -69.500", " -107.252", "  -74.541", " -124.268"};

// A drive C of its own, holding C:\QAVELOR\IDEAL\ unless told otherwise; removed afterwards.
class DriveC {
public:
    explicit DriveC(bool with_folder = true) {
        std::string pattern = (fs::temp_directory_path() / "ideal-run.XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
        if (with_folder) fs::create_directories(folder());
    }
    ~DriveC() { fs::remove_all(root_); }
    DriveC(const DriveC&) = delete;
    DriveC& operator=(const DriveC&) = delete;

    fs::path folder() const { return root_ / "QAVELOR" / "IDEAL"; }

    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder() / name, std::ios::binary) << bytes;
    }
    std::optional<std::string> get(const std::string& name) const {
        std::ifstream in(folder() / name, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::vector<std::string> file_names() const {
        std::vector<std::string> names;
        if (!fs::exists(folder())) return names;
        for (const auto& entry : fs::directory_iterator(folder())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Starts the program with this drive, on `display` (none when empty).
    std::unique_ptr<kit_test::Program> start(const std::string& display,
                                             host_test::StandardError errors = host_test::StandardError::file) const {
        setenv("QAVELOR_DRIVE_C", root_.c_str(), 1);
        return std::make_unique<kit_test::Program>(std::vector<std::string>{IDEAL_PROGRAM}, display,
                                                   (root_ / "ideal").string(), std::vector<std::string>{}, errors);
    }

private:
    fs::path root_;
};

// ---- Without a display ---------------------------------------------------------------------

struct HeadlessRun {
    const char* name;
    std::string t_dat;
    std::array<const char*, 9> results;  // GI.OUT record by record; nullptr: not looked at
    std::string tempstr;
};

const HeadlessRun headless_runs[] = {
    {"blanks between the values", "1700 0.3 0\r\n",
     {" 1700.00", "0.3000", "  -80.826", "   -8.633", "  -89.459", "  -69.500", " -107.252", "  -74.541", " -124.268"},
     "1700 K"},
    {"commas and three records, a print request", "1700,\r\n0.3,\r\n1\r\n",
     {" 1700.00", "0.3000", "  -80.826", "   -8.633", "  -89.459", "  -69.500", " -107.252", "  -74.541", " -124.268"},
     "1700 K"},
    {"T below 1000 K", "900.7 0.3 0", {"  900.70", "0.3000"}, " 900 K"},
    {"T of 10000 K", "10000 0.3 0", {"10000.00"}, "**** K"},
    {"X rounded to four decimals", "1700 0.12345 0", {" 1700.00", "0.1235"}, "1700 K"},
    {"X = 0: pure Si, minus infinity for Ge",
     "1700 0 0",
     {" 1700.00", "0.0000", "  -69.500", "    0.000", "  -69.500", "  -69.500", " -107.252", "  -69.500", "-Inf     "},
     "1700 K"},
    {"X = 1: pure Ge, minus infinity for Si",
     "1700 1 0",
     {" 1700.00", "1.0000", " -107.252", "    0.000", " -107.252", "  -69.500", " -107.252", "-Inf     ", " -107.252"},
     "1700 K"},
};

TEST(IdealWithoutDisplay, WritesResultsAndFirstReportThenStopsAtTheWindow) {
    for (const HeadlessRun& c : headless_runs) {
        SCOPED_TRACE(c.name);
        DriveC drive;
        drive.put("T.DAT", c.t_dat);
        auto run = drive.start("");
        ASSERT_TRUE(run->started());
        ASSERT_EQ(run->exit_code(30), 0);
        EXPECT_EQ(run->errors(), no_window);
        EXPECT_EQ(run->output(), "");

        EXPECT_EQ(drive.file_names(), (std::vector<std::string>{"GI.OUT", "IDEAL.o", "IDEAL.out", "PRE.SUM", "T.DAT"}))
            << "TEMP.DUM is removed";
        EXPECT_EQ(drive.get("T.DAT"), c.t_dat) << "T.DAT is rewritten only after the window";
        EXPECT_EQ(drive.get("IDEAL.out"), "") << "IDEAL.out is written only after the window";
        EXPECT_EQ(drive.get("PRE.SUM"), title_record(c.tempstr));
        EXPECT_EQ(records_of(drive.get("IDEAL.o").value_or("")).size(), 19u);

        const std::vector<std::string> results = records_of(drive.get("GI.OUT").value_or(""));
        ASSERT_EQ(results.size(), 9u);
        for (std::size_t i = 0; i < results.size(); ++i) {
            if (c.results[i] != nullptr) {
                EXPECT_EQ(results[i], c.results[i]) << "GI.OUT record " << i + 1;
            }
        }
    }
}

// The window that cannot open says so on standard error; a pipe there whose reader has gone
// loses the message, and the run still ends with exit code 0 and its files written.
TEST(IdealWithoutDisplay, StandardErrorWithoutReaderStillEndsTheRunNormally) {
    DriveC drive;
    drive.put("T.DAT", "1700 0.3 0\r\n");
    auto run = drive.start("", host_test::StandardError::pipe_without_reader);
    ASSERT_EQ(run->exit_code(30), 0);
    EXPECT_EQ(drive.get("T.DAT"), "1700 0.3 0\r\n");
    EXPECT_EQ(drive.get("IDEAL.o"), joined(ideal_test::equals_sign_report));
    EXPECT_EQ(drive.get("GI.OUT"), joined(results_1700));
    EXPECT_EQ(drive.get("PRE.SUM"), title_record("1700 K"));
}

// Old files of an earlier run: the scratch and result files are removed and written anew,
// a longer old IDEAL.o ends after its new last record, the unwritten IDEAL.out is untouched.
TEST(IdealWithoutDisplay, ReplacesWhatAnEarlierRunLeft) {
    DriveC drive;
    drive.put("T.DAT", "1700 0.3 0\r\n");
    std::string long_report;
    for (int i = 0; i < 40; ++i) long_report += "an older and longer report line\r\n";
    drive.put("IDEAL.o", long_report);
    drive.put("IDEAL.out", "the report of the run before\r\n");
    drive.put("GI.OUT", long_report);
    drive.put("PRE.SUM", long_report);
    drive.put("TEMP.DUM", "9999 K and more\r\n");
    auto run = drive.start("");
    ASSERT_EQ(run->exit_code(30), 0);
    EXPECT_EQ(run->errors(), no_window);

    EXPECT_EQ(drive.get("IDEAL.o"), joined(ideal_test::equals_sign_report));
    EXPECT_EQ(drive.get("IDEAL.out"), "the report of the run before\r\n");
    EXPECT_EQ(drive.get("GI.OUT"), joined(results_1700));
    EXPECT_EQ(drive.get("PRE.SUM"), title_record("1700 K"));
    EXPECT_EQ(drive.get("TEMP.DUM"), std::nullopt);
}

// ---- Failures --------------------------------------------------------------------------------

struct FailedRun {
    const char* name;
    std::optional<std::string> t_dat;  // nothing: no T.DAT
    int exit_code;
    std::vector<std::string> report;  // the lines after the title "Run-time error"
};

const FailedRun failed_runs[] = {
    {"no T.DAT", std::nullopt, 12,
     {"An endfile record was detected in a READ statement (unit=55).", " Error occurs at or near line 18 of ideal"}},
    {"two values only", "1700 0.3\r\n", 12,
     {"An endfile record was detected in a READ statement (unit=55).", " Error occurs at or near line 18 of ideal"}},
    {"a point in the print request", "1700 0.3 1.0\r\n", 4,
     {"Invalid decimal character . was detected (unit=55).",
      "(the relative position causing an error in a record = 10)", "1700 0.3 1.0", "          ?",
      " Error occurs at or near line 18 of ideal"}},
    {"asterisks for T, as a rewrite of T of 100000 K leaves it", " ********\r\n  0.3000\r\n 0\r\n", 8,
     {"The invalid REPEAT count was detected in LIST-DIRECTED or NAMELIST input data (unit=55).", " ********",
      " Error occurs at or near line 18 of ideal"}},
};

TEST(IdealFailure, BadInputEndsTheRunAtTheRead) {
    for (const FailedRun& c : failed_runs) {
        SCOPED_TRACE(c.name);
        DriveC drive;
        if (c.t_dat) drive.put("T.DAT", *c.t_dat);
        auto run = drive.start("");
        ASSERT_EQ(run->exit_code(30), c.exit_code);
        std::string report = "Run-time error\n";
        for (const std::string& line : c.report) report += line + "\n";
        EXPECT_EQ(run->errors(), report);
        EXPECT_EQ(run->output(), "");
        // The reports were opened (and so created), nothing else happened.
        EXPECT_EQ(drive.file_names(), (std::vector<std::string>{"IDEAL.o", "IDEAL.out", "T.DAT"}));
        EXPECT_EQ(drive.get("T.DAT"), c.t_dat.value_or(""));
        EXPECT_EQ(drive.get("IDEAL.o"), "");
        EXPECT_EQ(drive.get("IDEAL.out"), "");
    }
}

// Standard error closed or a pipe whose reader has gone: the report is lost, nothing else.
// T.DAT does not receive it, the reports stay as the open left them, and the exit code is
// the severity code, not a death by SIGPIPE.
TEST(IdealFailure, ReportThatCannotBeShownLeavesTheFilesAsAnyFailure) {
    using host_test::StandardError;
    for (StandardError errors : {StandardError::closed, StandardError::pipe_without_reader}) {
        for (const FailedRun& c : failed_runs) {
            SCOPED_TRACE(std::string(errors == StandardError::closed ? "standard error closed: " : "pipe without reader: ") +
                         c.name);
            DriveC drive;
            if (c.t_dat) drive.put("T.DAT", *c.t_dat);
            auto run = drive.start("", errors);
            ASSERT_EQ(run->exit_code(30), c.exit_code);
            EXPECT_EQ(run->output(), "");
            EXPECT_EQ(drive.file_names(), (std::vector<std::string>{"IDEAL.o", "IDEAL.out", "T.DAT"}));
            EXPECT_EQ(drive.get("T.DAT"), c.t_dat.value_or(""));
            EXPECT_EQ(drive.get("IDEAL.o"), "");
            EXPECT_EQ(drive.get("IDEAL.out"), "");
        }
    }
}

// A file of the folder that the run must delete or write is read-only: the report names the
// refused operation by its file and statement numbers, and the steps before it are done.
TEST(IdealFailure, ARefusedOperationNamesItsStep) {
    struct Case {
        const char* read_only;
        std::string message_line;
        int statement;
        std::vector<std::string> files;  // the folder afterwards
        bool results_written;            // GI.OUT holds the new results
    };
    const Case cases[] = {
        {"PRE.SUM", "Windows api=deletefile, errno=13, system message=\"permission denied\", unit= 2).", 22,
         {"IDEAL.o", "IDEAL.out", "PRE.SUM", "T.DAT"}, false},
        {"GI.OUT", "Windows api=deletefile, errno=13, system message=\"permission denied\", unit=94).", 120,
         {"GI.OUT", "IDEAL.o", "IDEAL.out", "PRE.SUM", "T.DAT"}, false},
        {"IDEAL.o", "Windows api=writefile, errno=13, system message=\"permission denied\", unit=16).", 151,
         {"GI.OUT", "IDEAL.o", "IDEAL.out", "PRE.SUM", "T.DAT"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read_only);
        DriveC drive;
        drive.put("T.DAT", "1700 0.3 0\r\n");
        drive.put(c.read_only, "kept as it was\r\n");
        // Windows' read-only attribute: no write permission for anyone.
        const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        fs::permissions(drive.folder() / c.read_only, write, fs::perm_options::remove);
        auto run = drive.start("");
        ASSERT_EQ(run->exit_code(30), 12);
        EXPECT_EQ(run->errors(), "Run-time error\n" + c.message_line + "\n Error occurs at or near line " +
                                     std::to_string(c.statement) + " of ideal\n");
        EXPECT_EQ(drive.file_names(), c.files);
        EXPECT_EQ(drive.get(c.read_only), "kept as it was\r\n");
        EXPECT_EQ(drive.get("T.DAT"), "1700 0.3 0\r\n");
        EXPECT_EQ(drive.get("IDEAL.out"), "");
        if (c.results_written) {
            EXPECT_EQ(drive.get("GI.OUT"), joined(results_1700));
        }
    }
}

TEST(IdealFailure, NoFolderEndsTheRunAtTheFirstOpen) {
    DriveC drive(false);
    auto run = drive.start("");
    ASSERT_EQ(run->exit_code(30), 12);
    EXPECT_EQ(run->errors(),
              "Run-time error\nAn I/O error was detected (system call=open, errno=2, system message=\"no such file or "
              "directory\", unit=15).\n Error occurs at or near line 13 of ideal\n");
    EXPECT_FALSE(fs::exists(drive.folder()));
}

// ---- On the test display -------------------------------------------------------------------

class IdealOnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = kit_test::test_display();
        if (display == nullptr) GTEST_SKIP() << "QAVELOR_TEST_DISPLAY is not set (scripts/run-tests sets it)";
        display_ = display;
        // The server resets when its last client leaves and refuses connections meanwhile.
        for (int attempt = 0; attempt < 100; ++attempt) {
            session_ = std::make_unique<kit_test::XSession>(display_);
            if (session_->connected()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(session_->connected());
    }

    // Sends the window the close request, as its close box would.
    void ask_to_close(Window window, const DriveC& drive) {
        kit_test::Program sender({KIT_SEND_CLOSE, std::to_string(window)}, display_,
                                 (drive.folder().parent_path() / "close").string());
        EXPECT_EQ(sender.exit_code(10), 0);
    }

    std::string display_;
    std::unique_ptr<kit_test::XSession> session_;
};

TEST_F(IdealOnDisplay, ClosingTheWindowFinishesTheRun) {
    struct Case {
        const char* name;
        std::string t_dat;
        std::vector<std::string> rewritten;
    };
    const Case cases[] = {
        {"no print request", "1700 0.3 0\r\n", {" 1700.00", "  0.3000", " 0"}},
        {"a print request, cleared for the next run", "1700\r\n0.3\r\n7\r\n", {" 1700.00", "  0.3000", " 0"}},
        {"T and X rounded to the rewrite's decimals", "900.7,0.12345,0", {"  900.70", "  0.1235", " 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveC drive;
        drive.put("T.DAT", c.t_dat);
        auto run = drive.start(display_);
        ASSERT_TRUE(run->started());
        const Window window = session_->find(caption);
        ASSERT_NE(window, 0u) << run->errors();

        // While the window is shown the run waits: IDEAL.out is open and unwritten.
        EXPECT_FALSE(run->exit_code(0.3).has_value());
        EXPECT_EQ(drive.get("T.DAT"), c.t_dat);
        EXPECT_EQ(drive.get("IDEAL.out"), "");
        EXPECT_EQ(records_of(drive.get("IDEAL.o").value_or("")).size(), 19u);
        EXPECT_EQ(drive.get("TEMP.DUM"), std::nullopt);

        ask_to_close(window, drive);
        ASSERT_EQ(run->exit_code(30), 0);
        EXPECT_EQ(run->errors(), "");
        EXPECT_EQ(drive.get("T.DAT"), joined(c.rewritten));
        EXPECT_EQ(records_of(drive.get("IDEAL.out").value_or("")).size(), 19u);
        EXPECT_EQ(drive.file_names(), (std::vector<std::string>{"GI.OUT", "IDEAL.o", "IDEAL.out", "PRE.SUM", "T.DAT"}));
    }
}

TEST_F(IdealOnDisplay, BothReportsOfTheWorkedExample) {
    DriveC drive;
    drive.put("T.DAT", "1700 0.3 0\r\n");
    auto run = drive.start(display_);
    const Window window = session_->find(caption);
    ASSERT_NE(window, 0u) << run->errors();
    ask_to_close(window, drive);
    ASSERT_EQ(run->exit_code(30), 0);
    EXPECT_EQ(drive.get("IDEAL.o"), joined(ideal_test::equals_sign_report));
    EXPECT_EQ(drive.get("IDEAL.out"), joined(ideal_test::block_report));
    EXPECT_EQ(drive.get("GI.OUT"), joined(results_1700));
}

// A pure liquid: the solution and mixing energies are numbers in all three result files,
// the absent component's partial energy minus infinity.
TEST_F(IdealOnDisplay, PureLiquidsInEveryResultFile) {
    struct Case {
        const char* t_dat;
        const char* gmez;  // F9.3: -7.63e-06 at pure Si, 0 at pure Ge
        const char* gsol;  // GI.OUT's F9.3, then the reports' F10.2
        const char* gsol_report;
    };
    const Case cases[] = {{"1700 0 0\r\n", "    0.000", "  -69.500", "    -69.50"},
                          {"1700 1 0\r\n", "    0.000", " -107.252", "   -107.25"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t_dat);
        DriveC drive;
        drive.put("T.DAT", c.t_dat);
        auto run = drive.start(display_);
        const Window window = session_->find(caption);
        ASSERT_NE(window, 0u) << run->errors();
        ask_to_close(window, drive);
        ASSERT_EQ(run->exit_code(30), 0);

        const std::vector<std::string> results = records_of(drive.get("GI.OUT").value_or(""));
        ASSERT_EQ(results.size(), 9u);
        EXPECT_EQ(results[3], c.gmez);
        EXPECT_EQ(results[4], c.gsol);
        // The energies table's value line: gmez and gsol where each frame puts them.
        struct Report {
            const char* name;
            std::size_t gmez_column, gsol_column;  // from 0
        };
        for (const Report& r : {Report{"IDEAL.o", 55, 72}, Report{"IDEAL.out", 36, 47}}) {
            const std::vector<std::string> records = records_of(drive.get(r.name).value_or(""));
            ASSERT_EQ(records.size(), 19u) << r.name;
            EXPECT_EQ(records[7].substr(r.gmez_column, 9), c.gmez) << r.name;
            EXPECT_EQ(records[7].substr(r.gsol_column, 10), c.gsol_report) << r.name;
            EXPECT_EQ(records[15].find("NaN"), std::string::npos) << r.name;
            EXPECT_NE(records[15].find("-Inf"), std::string::npos) << r.name;
        }
    }
}

// With a display the failure report is a message box, and the run waits for it.
TEST_F(IdealOnDisplay, FailureReportWaitsInItsBox) {
    DriveC drive;  // no T.DAT
    auto run = drive.start(display_);
    const Window box = session_->find("Run-time error");
    ASSERT_NE(box, 0u) << run->errors();
    EXPECT_FALSE(run->exit_code(0.3).has_value());
    session_->key(box, XK_Return);
    EXPECT_EQ(run->exit_code(10), 12);
    EXPECT_EQ(run->errors(), "");
    EXPECT_EQ(drive.get("T.DAT"), "");
}

}  // namespace
