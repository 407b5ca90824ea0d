// What a walk costs in memory: after the first record has grown the record buffer, further
// writes and reads through the converter's layout allocate nothing, whether the record's
// cells come as one item or as 128. Counted by a replacement of the global operator new,
// which the sanitizer build keeps for itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "records/layout.h"

#if defined(__SANITIZE_ADDRESS__)
#define QAVELOR_COUNTS_ALLOCATIONS 0
#else
#define QAVELOR_COUNTS_ALLOCATIONS 1
#endif

#if QAVELOR_COUNTS_ALLOCATIONS
namespace {
std::size_t allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

class Discard final : public records::RecordSink {
public:
    std::size_t record_length() const override { return 128; }
    void end_record(std::string_view chars) override { length = chars.size(); }
    std::size_t length = 0;
};

class SameLine final : public records::RecordInput {
public:
    std::string_view next_record() override { return line; }
    std::string line = std::string(200, 'x');
};

TEST(LayoutCost, NoAllocationPerRecordOnceTheBufferHasGrown) {
#if !QAVELOR_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer owns operator new";
#else
    static const records::Layout layout("(128A1)");
    char rec[128];
    records::Item cells[128];
    for (std::size_t k = 0; k < 128; ++k) cells[k] = records::text(rec + k, 1);
    const records::Item whole = records::texts(rec, 1, 128);
    Discard sink;
    SameLine source;
    const auto convert = [&](records::Items items) {
        records::read_through(layout, items, source);
        records::write_through(layout, items, sink);
    };
    convert(cells);  // the first write grows the record buffer
    const std::size_t before = allocations;
    for (int record = 0; record < 1000; ++record) {
        convert(cells);
        convert(records::Items(&whole, 1));
    }
    EXPECT_EQ(allocations, before);
    EXPECT_EQ(sink.length, 128u);
#endif
}

}  // namespace
