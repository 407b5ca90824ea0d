// The files of vortan, all in C:\QAVELOR\VORTAN\: the report, the three input files and
// the result file, each with the file number under which the run opens it.
#pragma once

#include <string_view>

namespace vortan {

struct VortanFile {
    int unit;
    std::string_view name;
};

inline constexpr VortanFile report_file{16, "C:\\QAVELOR\\VORTAN\\VORTAN.OUT"};
inline constexpr VortanFile symbols_file{55, "C:\\QAVELOR\\VORTAN\\T1.DAT"};
inline constexpr VortanFile names_file{65, "C:\\QAVELOR\\VORTAN\\T2.DAT"};
inline constexpr VortanFile vectors_file{75, "C:\\QAVELOR\\VORTAN\\T3.DAT"};
inline constexpr VortanFile counts_file{85, "C:\\QAVELOR\\VORTAN\\T4.DAT"};

}  // namespace vortan
