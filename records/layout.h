// Record layouts: the fixed columns of every text record that the programs write or read.
//
// A `Layout` is built once from its notation, e.g. Layout("(\"=> \" A7 2X A1 6(1X A1 1X F4.2 2X A7))").
// A write walks the layout against a list of items and hands each finished record to a
// `RecordSink` (a text record file, or a numbered record of a direct record file); a read
// takes its records from a `RecordInput` (a text record file) and fills the items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace records {

enum class ItemKind : std::uint8_t { integer, real, double_real, text };

// A run of `count` elements of one kind, each `size` bytes, handed to a write or a read in
// order, one item each. A text field takes any element as its bytes in storage order.
struct Item {
    ItemKind kind;
    void* data;
    std::size_t count;
    std::size_t size;
};

inline Item item(std::int32_t& v) { return {ItemKind::integer, &v, 1, 4}; }
inline Item item(float& v) { return {ItemKind::real, &v, 1, 4}; }
inline Item item(double& v) { return {ItemKind::double_real, &v, 1, 8}; }
// Items of a write are never changed by it.
inline Item item(const std::int32_t& v) { return item(const_cast<std::int32_t&>(v)); }
inline Item item(const float& v) { return item(const_cast<float&>(v)); }
inline Item item(const double& v) { return item(const_cast<double&>(v)); }
// One text of n bytes.
inline Item text(char* data, std::size_t n) { return {ItemKind::text, data, 1, n}; }
inline Item text(const char* data, std::size_t n) { return text(const_cast<char*>(data), n); }
inline Item text(std::string_view s) { return text(s.data(), s.size()); }
// `count` texts of n bytes each, one after the other.
inline Item texts(char* data, std::size_t n, std::size_t count) { return {ItemKind::text, data, count, n}; }
inline Item run(std::int32_t* p, std::size_t count) { return {ItemKind::integer, p, count, 4}; }
inline Item run(float* p, std::size_t count) { return {ItemKind::real, p, count, 4}; }
inline Item run(double* p, std::size_t count) { return {ItemKind::double_real, p, count, 8}; }

using Items = std::span<const Item>;

// A layout built once from its notation, e.g. Layout("(F8.2 / F8.4 / I2)"): a constant of
// the program that uses it. The elements stand between one outer pair of parentheses, which
// may be left out; blanks between elements are optional. A literal text stands in double
// quotes, where \xHH is the single byte of that hexadecimal value. A notation that does not
// follow these rules throws std::invalid_argument naming the place of the fault.
class Layout {
public:
    explicit Layout(std::string_view notation);

    enum class Code : std::uint8_t {
        literal,       // `text` bytes of the literal pool, from `first`
        integer,       // Iw, used `count` times
        fixed,         // Fw.d, used `count` times
        text,          // Aw (or A, width 0: the item's own length), used `count` times
        skip,          // nX, n in `count`
        record_end,    // /
        group_begin,   // n( : passes in `count`, `partner` = index of its end
        group_end,     // )  : `partner` = index of its begin
        final_paren,   // the closing parenthesis of the whole layout
    };

    struct Element {
        Code code;
        bool top_level = false;   // a group that stands inside no other group
        bool field_follows = false;  // a data field stands here or further on
        std::uint32_t count = 1;
        std::uint32_t width = 0;
        std::uint32_t decimals = 0;
        std::uint32_t first = 0;     // literal: its offset in the pool
        std::uint32_t length = 0;    // literal: its length
        std::uint32_t partner = 0;   // group: the index of its other parenthesis
    };

    // The deepest nesting of groups inside the outer parentheses.
    static constexpr int max_group_depth = 29;

    std::span<const Element> elements() const { return elements_; }
    std::string_view literal(const Element& e) const {
        return std::string_view(literals_).substr(e.first, e.length);
    }

private:
    std::vector<Element> elements_;
    std::string literals_;
};

// Where a write puts its records.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    // The fixed length of every record, or 0 for records of any length.
    virtual std::size_t record_length() const { return 0; }
    // A record begins: the first one, and each one after a record end that goes on.
    virtual void begin_record() {}
    // A record is finished: its characters up to the last column written.
    virtual void end_record(std::string_view chars) = 0;
    // Something does not fit in a fixed-length record: a field wider than the whole record
    // (`wider_than_record`), or a field, literal or run of blanks that overruns its end.
    // `chars` holds what the record got before. Never returns. The default, for sinks
    // whose records have no fixed length, cannot be reached: it ends the process.
    [[noreturn]] virtual void overflow(std::string_view chars, bool wider_than_record);
};

// Where a read takes its records from.
class RecordInput {
public:
    virtual ~RecordInput() = default;
    // The characters of the next record; valid until the next call. The source fails
    // (and does not return) when no record is left.
    virtual std::string_view next_record() = 0;
};

// Writes the items through the layout into the sink.
void write_through(const Layout& layout, Items items, RecordSink& sink);
// Reads the items through the layout from the source's next records.
void read_through(const Layout& layout, Items items, RecordInput& source);

// A write to a text record file and a read from one.
void write(int unit, const Layout& layout, Items items, int statement);
void write(int unit, const Layout& layout, std::initializer_list<Item> items, int statement);
void read(int unit, const Layout& layout, Items items, int statement);
void read(int unit, const Layout& layout, std::initializer_list<Item> items, int statement);

}  // namespace records
