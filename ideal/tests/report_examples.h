// The two reports of the run at 1700 K and X = 0.3, record by record as the file holds them
// (without their CR LF): the equals-sign frame of IDEAL.o and the block frame of IDEAL.out.
// Shared by the tests of the tables and of the whole run, with the splitting of a file into
// its records.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ideal_test {

// Splits a file at its CR LF record ends; bytes after the last CR LF become a last record
// marked as such, so that a comparison shows them.
inline std::vector<std::string> records_of(const std::string& bytes) {
    std::vector<std::string> records;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        records.push_back(bytes.substr(start, end - start));
    }
    if (start != bytes.size()) records.push_back("<no CR LF>" + bytes.substr(start));
    return records;
}

inline std::string blanks(std::size_t n) { return std::string(n, ' '); }
inline std::string repeated(const std::string& piece, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += piece;
    return text;
}
inline const std::string B = "\xFE";  // filled square
inline const std::string D = "\xF8";  // degree sign

inline const std::vector<std::string> equals_sign_report = {
    // energies table
    "",
    blanks(6) + "     FUNCIONES DE ENERGIA DE LA FASE LIQUIDA (kJoul)",
    blanks(6) + "     TEMPERATURA (K) = 1700.000",
    "",
    blanks(8) + std::string(52, '='),
    "        ==    FASE   =    X-Ge   =   g REACT.  =    g MEZ    =      gSOLN     =",
    blanks(8) + "==" + std::string(85, '-') + "=",
    "        ==    LIQ.     =   0.300    =    -80.826    =     -8.633    =       -89.46      = ",
    blanks(8) + std::string(52, '='),
    "",
    // partial-properties table
    "    PROPIEDADES PARCIALES (kJoul)",
    "",
    blanks(4) + std::string(62, '='),
    "    ==   FASE   =    X-Ge    =     g" + D + " Si      =     g" + D +
        "Ge      =       gSi       =        gGe      ==",
    blanks(4) + "==" + std::string(101, '-') + "==",
    "    ==    LIQ.    =    0.300    =     -69.500   =    -107.252   =       -74.54  =      -124.27   == ",
    blanks(4) + std::string(62, '='),
    "",
    "",
};

inline const std::vector<std::string> block_report = {
    // energies table
    "",
    blanks(6) + "  FUNCIONES DE ENERGIA DE LA FASE LIQUIDA (kJoul)",
    blanks(6) + "  TEMPERATURA (K) = 1700.000",
    "",
    blanks(7) + repeated(B, 52),
    blanks(7) + B + B + " FASE " + B + "  X-Ge  " + B + " g REACT. " + B + "  g MEZ   " + B + "    gSOLN  " + B,
    blanks(7) + B + B + "------" + B + "--------" + B + "----------" + B + "----------" + B + "-----------" + B,
    blanks(7) + B + B + " LIQ. " + B + " 0.300  " + B + "  -80.826 " + B + "   -8.633 " + B + "    -89.46 " + B,
    blanks(7) + repeated(B, 52),
    "",
    // partial-properties table
    " PROPIEDADES PARCIALES (kJoul)",
    "",
    " " + repeated(B, 65),
    " " + B + B + " FASE " + B + "  X-Ge  " + B + "   g" + D + " Si  " + B + "   g" + D + "Ge   " + B + "    gSi    " +
        B + "     gGe   " + B + B,
    " " + B + B + "------" + B + "--------" + B + "----------" + B + "----------" + B + "-----------" + B +
        "-----------" + B + B,
    " " + B + B + " LIQ. " + B + " 0.300  " + B + "  -69.500 " + B + " -107.252 " + B + "    -74.54 " + B +
        "   -124.27 " + B + B,
    " " + repeated(B, 65),
    "",
    "",
};

}  // namespace ideal_test
