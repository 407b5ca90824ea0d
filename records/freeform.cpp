// The free-form read of a text record file: the list scan over the file's records, and
// the failure report for a value it cannot take, with the record and a marker under the
// failing character where the error shows them.
#include "records/freeform.h"

#include <string>

#include "records/files.h"
#include "records/list_scan.h"

namespace records {
namespace {

// The records of an open text record file, from its current position on. At the end of
// the file the file layer itself reports the end-of-file error.
class FileRecords final : public RecordSource {
public:
    FileRecords(int unit, int statement) : unit_(unit), statement_(statement) {}
    std::optional<std::string_view> next_record() override { return read_record(unit_, statement_); }

private:
    int unit_;
    int statement_;
};

// The three lines after an invalid character's message: where it stands, the record,
// and a question mark under it.
std::vector<std::string> position_record_and_marker(const ListFault& fault)
{
    const std::string count = std::to_string(fault.position);
    return {
        shown("(THE RELATIVE POSITION CAUSING AN ERROR IN A RECORD = " + count + ")", false),
        fault.record,
        std::string(fault.position, ' ') + "?",
    };
}

Failure failure_of(const ListFault& fault, int unit)
{
    Failure failure{fault.error, unit, fault.text, 0, {}};
    switch (fault.error) {
    case 173: failure.further_lines = position_record_and_marker(fault); break;
    case 184:
    case 185: failure.further_lines = {fault.record}; break;
    default: break;
    }
    return failure;
}

}  // namespace

void read_list(int unit, Items items, int statement)
{
    FileRecords records(unit, statement);
    if (const std::optional<ListFault> fault = scan_list(records, items))
        fail(failure_of(*fault, unit), statement);
}

void read_list(int unit, std::initializer_list<Item> items, int statement)
{
    read_list(unit, Items(items.begin(), items.size()), statement);
}

}  // namespace records
