// ideal: the Gibbs-energy/composition diagram of the ideal Si-Ge liquid. One run reads T, X
// and the print request from T.DAT, computes the energies, writes the result file GI.OUT and
// the report IDEAL.o, shows the diagram until the user closes its window, rewrites T.DAT with
// the print request cleared and writes the report IDEAL.out. The temperature text and the
// title line are made by writing a record to a scratch file and reading it back. Each step
// carries its file number and statement number, which the failure report shows.
#include <cstdint>

#include "ideal/gibbs.h"
#include "ideal/graph.h"
#include "ideal/report.h"
#include "kit/kit.h"
#include "records/files.h"
#include "records/freeform.h"
#include "records/layout.h"

namespace {

using records::Disposition;
using records::item;
using records::text;

constexpr const char* t_dat = "C:\\QAVELOR\\IDEAL\\T.DAT";
constexpr const char* ideal_out = "C:\\QAVELOR\\IDEAL\\IDEAL.out";
constexpr const char* ideal_o = "C:\\QAVELOR\\IDEAL\\IDEAL.o";
constexpr const char* gi_out = "C:\\QAVELOR\\IDEAL\\GI.OUT";
constexpr const char* pre_sum = "C:\\QAVELOR\\IDEAL\\PRE.SUM";
constexpr const char* temp_dum = "C:\\QAVELOR\\IDEAL\\TEMP.DUM";

const records::Layout temperature_text("I4 \" K\"");
const records::Layout temperature_text_back("A6");
const records::Layout title_line("\" DIAGRAMA ENERGIA LIBRE-COMPOSICION DEL SISTEMA IDEAL Si-Ge A \" A6");
const records::Layout title_line_back("A70");
const records::Layout results("F8.2 / F6.4 / F9.3 / F9.3 / F9.3 / F9.3 / F9.3 / F9.3 / F9.3");
const records::Layout input_rewritten("F8.2 / F8.4 / I2");

// The run's data, in fixed storage for its whole life.
float temp = 0;
float xge = 0;
std::int32_t ihcopy = 0;
std::int32_t itemp = 0;
char tempstr[6] = {};
char titulo[70] = {};
ideal::GibbsEnergies g;
float ytmin = 0, ytmax = 0, yming = 0, ymaxg = 0;  // filled by the drawing, read by no one here
const std::int32_t print_request_cleared = 0;

void read_input() {
    records::open(55, t_dat, 17);
    records::read_list(55, {item(temp), item(xge), item(ihcopy)}, 18);
    records::close(55, 19);
}

// Removes a file whether or not it exists: the open creates a missing one.
void remove_file(int unit, const char* name, int open_statement, int close_statement) {
    records::open(unit, name, open_statement);
    records::close(unit, close_statement, Disposition::remove);
}

// `itemp` in four columns and " K", through TEMP.DUM.
void make_temperature_text() {
    records::open(25, temp_dum, 24);
    itemp = ideal::integer_part(temp);
    records::write(25, temperature_text, {item(itemp)}, 26);
    records::close(25, 28);
    records::open(26, temp_dum, 29);
    records::read(26, temperature_text_back, {text(tempstr, sizeof tempstr)}, 30);
    records::close(26, 32, Disposition::remove);
}

// The graph title, through PRE.SUM, which keeps the title record after the run.
void make_title() {
    records::open(7901, pre_sum, 109);
    records::write(7901, title_line, {text(tempstr, sizeof tempstr)}, 110);
    records::close(7901, 112);
    records::open(81, pre_sum, 114);
    records::read(81, title_line_back, {text(titulo, sizeof titulo)}, 115);
    records::close(81, 117);
}

void write_results() {
    remove_file(94, gi_out, 119, 120);
    records::open(95, gi_out, 122);
    records::write(95, results,
                   {item(temp), item(xge), item(g.greac), item(g.gmez), item(g.gsol), item(g.gsi0), item(g.gge0),
                    item(g.gsip), item(g.ggep)},
                   123);
    records::close(95, 126);
}

void write_report(int unit, ideal::Frame frame, int energies_statement, int partial_statement) {
    ideal::write_energies_table(unit, frame, temp, xge, g.greac, g.gmez, g.gsol, energies_statement);
    ideal::write_partial_properties_table(unit, frame, xge, g.gsi0, g.gge0, g.gsip, g.ggep, partial_statement);
}

// T.DAT anew: T and X as read, and no print request for the next run.
void rewrite_input() {
    remove_file(56, t_dat, 157, 158);
    records::open(57, t_dat, 160);
    records::write(57, input_rewritten, {item(temp), item(xge), item(print_request_cleared)}, 161);
    records::close(57, 163);
}

}  // namespace

int main() {
    kit::install_x11_report_box();  // the failure report is a message box on a display
    records::start("ideal");
    records::open(15, ideal_out, 13);
    records::open(16, ideal_o, 14);
    read_input();
    remove_file(2, pre_sum, 21, 22);
    make_temperature_text();
    ideal::compute_energies(temp, xge, g);
    make_title();
    write_results();
    write_report(16, ideal::Frame::equals_signs, 129, 139);
    records::close(16, 151);

    ideal::grafica1(ytmin, ytmax, ihcopy, titulo, g.xx, g.gx, ymaxg, yming, g.grline, g.xline, g.gtan, g.yvert);

    rewrite_input();
    write_report(15, ideal::Frame::blocks, 167, 177);
    records::close(15, 190);
    records::end(191);
}
