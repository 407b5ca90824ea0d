// Writes and reads through a record layout on a text record file: each finished record of a
// write is appended to the file, and a read takes the file's next records. Kept apart from
// the walk so that the walk and the editing stand without the file layer.
#include "records/files.h"
#include "records/layout.h"

namespace records {
namespace {

class TextFileSink final : public RecordSink {
public:
    TextFileSink(int unit, int statement) : unit_(unit), statement_(statement) {}
    void end_record(std::string_view chars) override { write_record(unit_, chars, statement_); }

private:
    int unit_;
    int statement_;
};

class TextFileSource final : public RecordInput {
public:
    TextFileSource(int unit, int statement) : unit_(unit), statement_(statement) {}
    std::string_view next_record() override { return read_record(unit_, statement_); }

private:
    int unit_;
    int statement_;
};

}  // namespace

void write(int unit, const Layout& layout, Items items, int statement) {
    TextFileSink sink(unit, statement);
    write_through(layout, items, sink);
}

void write(int unit, const Layout& layout, std::initializer_list<Item> items, int statement) {
    write(unit, layout, Items(items.begin(), items.size()), statement);
}

void read(int unit, const Layout& layout, Items items, int statement) {
    TextFileSource source(unit, statement);
    read_through(layout, items, source);
}

void read(int unit, const Layout& layout, std::initializer_list<Item> items, int statement) {
    read(unit, layout, Items(items.begin(), items.size()), statement);
}

}  // namespace records
