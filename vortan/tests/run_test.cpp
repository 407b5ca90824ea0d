// vortan run as its own process on a chemical system in a fresh drive folder: the report
// and the counts file byte for byte, the edge cases of the input, the rank and the
// reaction lines, and the failure ends (end of an input file, counts beyond capacity)
// with their exit codes, report lines and the files they leave behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/standard_error.h"
#include "records/files.h"
#include "vortan/input.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using host_test::StandardError;

using Files = std::map<std::string, std::string>;  // T1.DAT, T2.DAT, T3.DAT by name

// Records as the report shows them: each followed by CR LF; a middle dot stands for a
// blank, so that trailing blanks can be seen.
// Species name number i: "S1", "S2", ...
std::string species_name(int i) {
    std::string name = "S";
    name += std::to_string(i);
    return name;
}

std::string records_of(const std::vector<std::string>& records) {
    std::string out;
    for (const std::string& record : records) {
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (record.compare(i, 2, "\xC2\xB7") == 0) {
                out += ' ';
                ++i;
            } else {
                out += record[i];
            }
        }
        out += "\r\n";
    }
    return out;
}

std::optional<std::string> contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Outcome {
    int exit_code = -1;
    std::string standard_output;
    std::string standard_error;
    std::optional<std::string> report;  // VORTAN.OUT, when it exists
    std::optional<std::string> counts;  // T4.DAT, when it exists
};

// A drive C of its own, with C:\QAVELOR\VORTAN\ in it, removed afterwards.
class DriveC {
public:
    DriveC() {
        std::string pattern = (fs::temp_directory_path() / "vortan-test.XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directories(folder());
    }
    ~DriveC() { fs::remove_all(root_); }

    fs::path folder() const { return root_ / "QAVELOR" / "VORTAN"; }
    void put_file(const std::string& name, const std::string& bytes) const { put(folder() / name, bytes); }

    // Runs the program with its drive here and no display, and checks that the input
    // files are left as they were.
    Outcome run(const Files& inputs, StandardError errors = StandardError::file) const {
        for (const auto& [name, bytes] : inputs) put_file(name, bytes);
        Outcome run;
        run.exit_code = spawn(errors);
        run.standard_output = contents(root_ / "stdout").value_or("");
        run.standard_error = contents(root_ / "stderr").value_or("");
        run.report = contents(folder() / "VORTAN.OUT");
        run.counts = contents(folder() / "T4.DAT");
        for (const auto& [name, bytes] : inputs) EXPECT_EQ(contents(folder() / name), bytes) << name << " changed";
        return run;
    }

private:
    int spawn(StandardError errors) const {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("QAVELOR_DRIVE_C=", 0) == 0) continue;
            environment.push_back(entry);
        }
        environment.push_back("QAVELOR_DRIVE_C=" + root_.string());
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        const std::string out = (root_ / "stdout").string(), err = (root_ / "stderr").string();
        const host_test::SpawnedStandardError standard_error(errors, err);
        standard_error.add_to(&actions, &attributes);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string program = QAVELOR_BINARY_DIR "/vortan/vortan";
        char* argv[] = {program.data(), nullptr};
        pid_t pid = 0;
        const int refused = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (refused != 0) {
            ADD_FAILURE() << "cannot start " << program;
            return -1;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    fs::path root_;
};

// A run that ended normally: exit code 0, nothing on the console.
void expect_normal_end(const Outcome& run, const std::string& report, const std::string& counts) {
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.standard_output, "");
    EXPECT_EQ(run.standard_error, "");
    EXPECT_EQ(run.report, report);
    EXPECT_EQ(run.counts, counts);
}

// A run that ended through the failure report: the exit code, the report lines on
// standard error, an empty report file and no counts file.
void expect_failure_end(const Outcome& run, int exit_code, const std::string& message_line, int statement) {
    EXPECT_EQ(run.exit_code, exit_code);
    EXPECT_EQ(run.standard_output, "");
    EXPECT_EQ(run.standard_error, "Run-time error\n" + message_line + "\n Error occurs at or near line " +
                                      std::to_string(statement) + " of vortan\n");
    EXPECT_EQ(run.report, "");
    EXPECT_EQ(run.counts, std::nullopt);
}

const std::string title = "************** DATOS INICIALES **************";
const std::string equals60(60, '=');
const std::string equals50(50, '=');
const std::string banner_title = "===== CONJUNTO DE REACCIONES LINEALMENTE INDEPENDIENTES ====";
const std::string reactions_title = "===== REACCIONES LINEALMENTE INDEPENDIENTES ======";
const std::string no_reactions_message = "     \xAD\xAD NO HAY REACCIONES LINEALMENTE INDEP.!!";

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> banner = {"", "", equals60, banner_title, equals60, ""};

std::vector<std::string> summary(const std::string& counts_line, const std::string& rank_line) {
    return {"", counts_line, rank_line, "", equals50, reactions_title, ""};
}

std::vector<std::string> no_reactions(const std::string& counts_line) { return {"", counts_line, no_reactions_message, ""}; }

const Files carbon_hydrogen_oxygen = {
    {"T1.DAT", "3\r\nC\r\nH\r\nO\r\n"},
    {"T2.DAT", "6\r\nCH4\r\nH2O\r\nCO\r\nCO2\r\nH2\r\nO2\r\n"},
    {"T3.DAT", "1 4 0 0 0\r\n0 2 1 0 0\r\n1 0 1 0 0\r\n1 0 2 0 0\r\n0 2 0 0 0\r\n0 0 2 0 0\r\n"},
};

const std::string carbon_hydrogen_oxygen_report = records_of({
    "",
    title,
    "",
    "=>·············C······H·····O·",
    "=>·CH4·········1.0···4.0···0.0",
    "=>·H2O·········0.0···2.0···1.0",
    "=>·CO··········1.0···0.0···1.0",
    "=>·CO2·········1.0···0.0···2.0",
    "=>·H2··········0.0···2.0···0.0",
    "=>·O2··········0.0···0.0···2.0",
    "",
    "=>··ESPECIES·:··6···ELEMENTOS·:··3······REACCIONES·:··3",
    "=>··RANGO·DE·LA·MATRIZ·DE·COEFICIENTES·:···3",
    "",
    equals50,
    reactions_title,
    "",
    "=>·CO2······+·0.33··CH4······=·+·0.67··H2O·····+·1.33··CO·····",
    "=>·H2·······+·0.33··CO·······=·+·0.33··CH4·····+·0.33··H2O····",
    "=>·O2·······+·0.67··CH4······=·+·1.33··H2O·····+·0.67··CO·····",
});

TEST(VortanWorkedSystems, CarbonHydrogenOxygenOfRankThree) {
    DriveC drive;
    expect_normal_end(drive.run(carbon_hydrogen_oxygen), carbon_hydrogen_oxygen_report, records_of({"·6", "·3"}));
}

TEST(VortanWorkedSystems, FullRankWithOneReaction) {
    DriveC drive;
    const Outcome run = drive.run({
        {"T1.DAT", "5\nC\nH\nO\nN\nS\n"},
        {"T2.DAT", "6\nCH4\nH2O\nNH3\nH2S\nCO2\nSO2\n"},
        {"T3.DAT", "1 4 0 0 0\n0 2 1 0 0\n0 3 0 1 0\n0 2 0 0 1\n1 0 2 0 0\n0 0 2 0 1\n"},
    });
    expect_normal_end(run,
                      records_of(std::vector<std::string>{
                                     "",
                                     title,
                                     "",
                                     "=>·············C······H·····O·····N·····S·",
                                     "=>·CH4·········1.0···4.0···0.0···0.0···0.0",
                                     "=>·H2O·········0.0···2.0···1.0···0.0···0.0",
                                     "=>·NH3·········0.0···3.0···0.0···1.0···0.0",
                                     "=>·H2S·········0.0···2.0···0.0···0.0···1.0",
                                     "=>·CO2·········1.0···0.0···2.0···0.0···0.0",
                                     "=>·SO2·········0.0···0.0···2.0···0.0···1.0",
                                 } +
                                 banner +
                                 summary("=>··ESPECIES·:··6···ELEMENTOS·:··5······REACCIONES·:··1",
                                         "=>··RANGO·DE·LA·MATRIZ·DE·COEFICIENTES·:···5") +
                                 std::vector<std::string>{
                                     "=>·SO2······+·0.75··CH4······=·+·0.50··H2O·····+·0.00··NH3·····+·1.00··H2S·····+·0.75··"
                                     "CO2····"}),
                      records_of({"·6", "·1"}));
}

// A report and a counts file longer than this run's leave nothing of their old content.
TEST(VortanWorkedSystems, OldLongerFilesEndAfterThisRunsLastRecord) {
    DriveC drive;
    std::string old;
    for (int i = 0; i < 40; ++i) old += "AN OLD RECORD THAT IS LONGER THAN ANY OF THIS RUN'S, NUMBER " + std::to_string(i) + "\r\n";
    drive.put_file("VORTAN.OUT", old);
    drive.put_file("T4.DAT", old);
    expect_normal_end(drive.run(carbon_hydrogen_oxygen), carbon_hydrogen_oxygen_report, records_of({"·6", "·3"}));
}

struct SystemCase {
    const char* what;
    Files inputs;
    std::vector<std::string> report;
    std::vector<std::string> counts;
};

void PrintTo(const SystemCase& c, std::ostream* os) { *os << c.what; }

const SystemCase system_cases[] = {
    {"five species of full rank",
     {{"T1.DAT", "5\nC\nH\nO\nN\nS\n"},
      {"T2.DAT", "5\nCH4\nH2O\nNH3\nH2S\nCO2\n"},
      {"T3.DAT", "1 4 0 0 0\n0 2 1 0 0\n0 3 0 1 0\n0 2 0 0 1\n1 0 2 0 0\n"}},
     std::vector<std::string>{"", title, "", "=>·············C······H·····O·····N·····S·",
                              "=>·CH4·········1.0···4.0···0.0···0.0···0.0", "=>·H2O·········0.0···2.0···1.0···0.0···0.0",
                              "=>·NH3·········0.0···3.0···0.0···1.0···0.0", "=>·H2S·········0.0···2.0···0.0···0.0···1.0",
                              "=>·CO2·········1.0···0.0···2.0···0.0···0.0"} +
         banner + no_reactions("=>·····5·ESPECIES·····5·ELEMENTOS·"),
     {"·5", "·0"}},
    {"three independent species",
     {{"T1.DAT", "3\nC\nH\nO\n"}, {"T2.DAT", "3\nCH4\nH2O\nCO\n"}, {"T3.DAT", "1 4 0 0 0\n0 2 1 0 0\n1 0 1 0 0\n"}},
     std::vector<std::string>{"", title, "", "=>·············C······H·····O·", "=>·CH4·········1.0···4.0···0.0",
                              "=>·H2O·········0.0···2.0···1.0", "=>·CO··········1.0···0.0···1.0"} +
         no_reactions("=>·····3·ESPECIES·····3·ELEMENTOS·"),
     {"·3", "·0"}},
    // T3.DAT is missing: with no species it is never read.
    {"no species",
     {{"T1.DAT", "2\nC\nH\n"}, {"T2.DAT", "0\nCH4\n"}},
     std::vector<std::string>{"", title, "", "=>·············C······H·"} +
         no_reactions("=>·····0·ESPECIES·····0·ELEMENTOS·"),
     {"·0", "·0"}},
    {"negative counts",
     {{"T1.DAT", "-2\nC\n"}, {"T2.DAT", "-1\nCH4\n"}},
     std::vector<std::string>{"", title, "", "=>··"} + no_reactions("=>····-1·ESPECIES·····0·ELEMENTOS·"),
     {"-1", "·0"}},
    {"every value zero",
     {{"T1.DAT", "1\nC\n"}, {"T2.DAT", "2\nA\nB\n"}, {"T3.DAT", "0 0 0 0 0\n0 0 0 0 0\n"}},
     std::vector<std::string>{"", title, "", "=>·············C·", "=>·A···········0.0", "=>·B···········0.0"} +
         summary("=>··ESPECIES·:··2···ELEMENTOS·:··0······REACCIONES·:··2",
                 "=>··RANGO·DE·LA·MATRIZ·DE·COEFICIENTES·:···0") +
         std::vector<std::string>{"=>·A········=", "=>·B········="},
     {"·2", "·2"}},
    // No species holds H: the element rows are dependent and the counts show the rank.
    // C2O2 gives way to CO2 and ends with a zero coefficient on the right side.
    {"element rows of rank two",
     {{"T1.DAT", "3\nC\nH\nO\n"}, {"T2.DAT", "3\nCO\nC2O2\nCO2\n"}, {"T3.DAT", "1 0 1 0 0\n2 0 2 0 0\n1 0 2 0 0\n"}},
     std::vector<std::string>{"", title, "", "=>·············C······H·····O·", "=>·CO··········1.0···0.0···1.0",
                              "=>·C2O2········2.0···0.0···2.0", "=>·CO2·········1.0···0.0···2.0"} +
         summary("=>··ESPECIES·:··3···ELEMENTOS·:··2······REACCIONES·:··1",
                 "=>··RANGO·DE·LA·MATRIZ·DE·COEFICIENTES·:···2") +
         std::vector<std::string>{"=>·C2O2·····=·+·2.00··CO······+·0.00··CO2····"},
     {"·3", "·1"}},
    {"no element symbols",
     {{"T1.DAT", "0\nC\n"}, {"T2.DAT", "2\nA\nB\n"}, {"T3.DAT", "1 0 0 0 0\n0 1 0 0 0\n"}},
     std::vector<std::string>{"", title, "", "=>··", "=>·A······", "=>·B······"} +
         no_reactions("=>·····2·ESPECIES·····2·ELEMENTOS·"),
     {"·2", "·0"}},
    // The sixth to eighth symbols and the eighth value go to further records.
    {"eight element symbols",
     {{"T1.DAT", "8\nC\nH\nO\nN\nS\nP\nK\nF\n"}, {"T2.DAT", "1\nCH4\n"}, {"T3.DAT", "1 4 0 0 0\n"}},
     std::vector<std::string>{"", title, "", "=>·············C······H·····O·····N·····S·", "",
                              "=>·············P······K·····F·",
                              "=>·CH4·········1.0···4.0···0.0···0.0···0.0···0.0···0.0", "···0.0"} +
         no_reactions("=>·····1·ESPECIES·····1·ELEMENTOS·"),
     {"·1", "·0"}},
    // A count followed by text, a long symbol, a one-letter symbol, a long name, values
    // over two records, a slash and a sixth value.
    {"input forms",
     {{"T1.DAT", "2 C\r\nCAX\r\nH\r\n"},
      {"T2.DAT", "\r\n3\r\nCH3CH2OH\r\nH2\r\nC2H6\r\n"},
      {"T3.DAT", "2 6\r\n0 0 0\r\n0,2 /\r\n2 6 0 0 0 9\r\n"}},
     std::vector<std::string>{"", title, "", "=>·············CA·····H·", "=>·CH3CH2O·····2.0···6.0",
                              "=>·H2··········0.0···2.0", "=>·C2H6········2.0···6.0"} +
         summary("=>··ESPECIES·:··3···ELEMENTOS·:··2······REACCIONES·:··1",
                 "=>··RANGO·DE·LA·MATRIZ·DE·COEFICIENTES·:···2") +
         std::vector<std::string>{"=>·C2H6·····=·+·1.00··CH3CH2O·+·0.00··H2·····"},
     {"·3", "·1"}},
    // Counts at their capacities are taken: 25 species over 8 symbols.
    {"counts at the capacities",
     {{"T1.DAT", "8\nA\nB\nC\nD\nE\nF\nG\nH\n"},
      {"T2.DAT", "25\n" + [] {
                     std::string names;
                     for (int i = 1; i <= 25; ++i) names += species_name(i) + "\n";
                     return names;
                 }()},
      {"T3.DAT", [] {
           std::string vectors;
           for (int i = 1; i <= 25; ++i) {
               std::string vector = i <= 5 ? "0 0 0 0 0\n" : "1 1 1 1 1\n";
               if (i <= 5) vector[2 * (i - 1)] = '1';
               vectors += vector;
           }
           return vectors;
       }()}},
     [] {
         std::vector<std::string> report = {"", title, "", "=>·············A······B·····C·····D·····E·", "",
                                            "=>·············F······G·····H·"};
         for (int i = 1; i <= 25; ++i) {
             std::string values;
             for (int k = 1; k <= 7; ++k) values += (k <= 5 && (i > 5 || k == i)) ? "···1.0" : "···0.0";
             const std::string name = species_name(i);
             report.push_back("=>·" + name + std::string(7 - name.size(), ' ') + "··" + values);
             report.push_back("···0.0");
         }
         report = report + banner +
                  summary("=>··ESPECIES·:·25···ELEMENTOS·:··5······REACCIONES·:·20",
                          "=>··RANGO·DE·LA·MATRIZ·DE·COEFICIENTES·:···5");
         for (int i = 6; i <= 25; ++i) {
             const std::string name = species_name(i);
             report.push_back("=>·" + name + std::string(7 - name.size(), ' ') +
                              "··=·+·1.00··S1······+·1.00··S2······+·1.00··S3······+·1.00··S4······+·1.00··S5·····");
         }
         return report;
     }(),
     {"25", "20"}},
};

class SystemReport : public ::testing::TestWithParam<SystemCase> {};

TEST_P(SystemReport, ReportAndCounts) {
    const SystemCase& c = GetParam();
    DriveC drive;
    expect_normal_end(drive.run(c.inputs), records_of(c.report), records_of(c.counts));
}

std::string case_name(const char* what) {
    std::string name = what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Vortan, SystemReport, ::testing::ValuesIn(system_cases),
                         [](const ::testing::TestParamInfo<SystemCase>& info) { return case_name(info.param.what); });

// One basis species X and a species Y = v X: the reaction line of Y shows on which side
// the coefficient v lands and how it is printed.
struct ReactionLineCase {
    const char* what;
    const char* value;
    const char* line;
};

void PrintTo(const ReactionLineCase& c, std::ostream* os) { *os << c.what; }

const ReactionLineCase reaction_line_cases[] = {
    {"positive on the right", "0.5", "=>·Y········=·+·0.50··X······"},
    {"too wide for its field", "12.5", "=>·Y········=·+·****··X······"},
    {"just above the sign threshold on the right", "-0.000001", "=>·Y········=·+·0.00··X······"},
    // -0.0000099999997473787516 reads as the threshold itself: no term at all.
    {"exactly the sign threshold on neither side", "-0.0000099999997473787516", "=>·Y········="},
    {"below the sign threshold on the left", "-0.00002", "=>·Y········+·0.00··X········="},
    {"negative on the left", "-0.75", "=>·Y········+·0.75··X········="},
    {"not a number on the left", "nan", "=>·Y········+·-NaN··X········="},
};

class ReactionLine : public ::testing::TestWithParam<ReactionLineCase> {};

TEST_P(ReactionLine, SideAndCoefficient) {
    const ReactionLineCase& c = GetParam();
    DriveC drive;
    const Outcome run = drive.run({{"T1.DAT", "0\n"}, {"T2.DAT", "2\nX\nY\n"}, {"T3.DAT", std::string("1 0 0 0 0\n") + c.value + " 0 0 0 0\n"}});
    expect_normal_end(run,
                      records_of(std::vector<std::string>{"", title, "", "=>··", "=>·X······", "=>·Y······"} +
                                 summary("=>··ESPECIES·:··2···ELEMENTOS·:··1······REACCIONES·:··1",
                                         "=>··RANGO·DE·LA·MATRIZ·DE·COEFICIENTES·:···1") +
                                 std::vector<std::string>{c.line}),
                      records_of({"·2", "·1"}));
}

INSTANTIATE_TEST_SUITE_P(Vortan, ReactionLine, ::testing::ValuesIn(reaction_line_cases),
                         [](const ::testing::TestParamInfo<ReactionLineCase>& info) { return case_name(info.param.what); });

// A species made of the negatives of all five basis species has its five terms on the
// left; its line is written and ends with the equals sign, and it counts among the
// reactions like every other.
TEST(VortanReactions, FiveLeftTermsAreWritten) {
    DriveC drive;
    const Outcome run = drive.run({{"T1.DAT", "0\n"},
                               {"T2.DAT", "7\nE1\nE2\nE3\nE4\nE5\nS\nT\n"},
                               {"T3.DAT", "1 0 0 0 0\n0 1 0 0 0\n0 0 1 0 0\n0 0 0 1 0\n0 0 0 0 1\n"
                                          "-1 -1 -1 -1 -1\n1 2 0 0 0\n"}});
    expect_normal_end(
        run,
        records_of(std::vector<std::string>{"", title, "", "=>··", "=>·E1·····", "=>·E2·····", "=>·E3·····",
                                            "=>·E4·····", "=>·E5·····", "=>·S······", "=>·T······"} +
                   banner +
                   summary("=>··ESPECIES·:··7···ELEMENTOS·:··5······REACCIONES·:··2",
                           "=>··RANGO·DE·LA·MATRIZ·DE·COEFICIENTES·:···5") +
                   std::vector<std::string>{
                       "=>·S········+·1.00··E1·······+·1.00··E2·······+·1.00··E3·······+·1.00··E4·······+·1.00··E5·······=",
                       "=>·T········=·+·1.00··E1······+·2.00··E2······+·0.00··E3······+·0.00··E4······+·0.00··E5·····"}),
        records_of({"·7", "·2"}));
}

struct FailureCase {
    const char* what;
    Files inputs;
    int error;
    int exit_code;
    std::string message_line;
    int statement;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

std::string end_of_file(int unit) {
    return "An endfile record was detected in a READ statement (unit=" + std::to_string(unit) + ").";
}

std::string many_names(int count) {
    std::string names = std::to_string(count) + "\n";
    for (int i = 1; i <= count; ++i) names += species_name(i) + "\n";
    return names;
}

std::string repeated(const std::string& record, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += record;
    return out;
}

const FailureCase failure_cases[] = {
    {"no input files", {}, 21, 12, end_of_file(65), 46},
    {"no symbols file", {{"T2.DAT", "1\nCH4\n"}, {"T3.DAT", "1 4 0 0 0\n"}}, 21, 12, end_of_file(55), 50},
    {"fewer symbols than counted", {{"T1.DAT", "3\nC\nH\n"}, {"T2.DAT", "1\nCH4\n"}, {"T3.DAT", "1 4 0 0 0\n"}}, 21, 12,
     end_of_file(55), 53},
    {"fewer names than counted", {{"T1.DAT", "1\nC\n"}, {"T2.DAT", "2\nCH4\n"}, {"T3.DAT", "1 4 0 0 0\n1 0 0 0 0\n"}}, 21, 12,
     end_of_file(65), 64},
    {"fewer values than five for the last species",
     {{"T1.DAT", "1\nC\n"}, {"T2.DAT", "2\nCH4\nCO\n"}, {"T3.DAT", "1 4 0 0 0\n1 0 1\n"}}, 21, 12, end_of_file(75), 70},
    {"more species than the storage holds",
     {{"T1.DAT", "1\nC\n"}, {"T2.DAT", many_names(26)}, {"T3.DAT", repeated("1 0 0 0 0\n", 26)}}, vortan::count_beyond_capacity, 8,
     "Count 26 (capacity 25) is out of range (unit=65).", 46},
    {"more symbols than the storage holds",
     {{"T1.DAT", "9\nA\nB\nC\nD\nE\nF\nG\nH\nI\n"}, {"T2.DAT", "1\nCH4\n"}, {"T3.DAT", "1 4 0 0 0\n"}}, vortan::count_beyond_capacity, 8,
     "Count 9 (capacity 8) is out of range (unit=55).", 50},
};

class FailureEnd : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureEnd, ReportLinesAndFilesLeft) {
    const FailureCase& c = GetParam();
    DriveC drive;
    expect_failure_end(drive.run(c.inputs), c.exit_code, c.message_line, c.statement);
}

INSTANTIATE_TEST_SUITE_P(Vortan, FailureEnd, ::testing::ValuesIn(failure_cases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return case_name(info.param.what); });

// Started with standard error closed, the run's first file would take its number and the
// report with it: each failure still leaves the input files as they were (checked by `run`)
// and ends with its severity code.
TEST_P(FailureEnd, StandardErrorClosedLosesOnlyTheReport) {
    const FailureCase& c = GetParam();
    DriveC drive;
    const Outcome run = drive.run(c.inputs, StandardError::closed);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.report, "");
    EXPECT_EQ(run.counts, std::nullopt);
}

// T4.DAT a folder: the counts fail after the whole report has been written to VORTAN.OUT.
// Whether standard error takes the failure report or is a pipe whose reader has gone, the
// report file is closed as at the end and holds this run's report, not the older one.
TEST(VortanFailure, CountsRefusedAfterTheReportLeaveTheWholeReport) {
    for (StandardError errors : {StandardError::file, StandardError::pipe_without_reader}) {
        SCOPED_TRACE(errors == StandardError::file ? "standard error a file" : "pipe without reader");
        DriveC drive;
        drive.put_file("VORTAN.OUT", "the report of an earlier run\r\n");
        fs::create_directory(drive.folder() / "T4.DAT");
        const Outcome run = drive.run(carbon_hydrogen_oxygen, errors);
        EXPECT_EQ(run.exit_code, 8);
        EXPECT_EQ(run.report, carbon_hydrogen_oxygen_report);
        if (errors == StandardError::file) {
            EXPECT_EQ(run.standard_error, "Run-time error\nAn I/O statement cannot be executed for a directory "
                                          "(unit=85).\n Error occurs at or near line 245 of vortan\n");
        }
    }
}

// Opening a missing input file creates it empty; the first read then meets its end.
TEST(VortanFailure, MissingInputFilesAreCreatedEmpty) {
    DriveC drive;
    drive.run({});
    for (const char* name : {"T1.DAT", "T2.DAT", "T3.DAT"}) {
        EXPECT_EQ(contents(drive.folder() / name), "") << name;
    }
}

}  // namespace
