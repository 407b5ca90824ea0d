// Record layouts: the notation read once into a flat list of elements, and the one walk that
// carries out a layout against a list of items, for a write (into a RecordSink) and for a
// read (from a RecordInput) alike. The walk keeps a stack of open groups and the restart
// point; the two kinds of transfer differ only in what a literal, a skip, a field and a
// record end do to the current record. Start reading at `walk`.
#include "records/layout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "records/editing.h"

namespace records {

// ---- The notation --------------------------------------------------------------------------

namespace {

using Code = Layout::Code;
using Element = Layout::Element;

class NotationReader {
public:
    NotationReader(std::string_view notation, std::vector<Element>& elements, std::string& literals)
        : notation_(notation), elements_(elements), literals_(literals) {}

    void read() {
        std::size_t end = notation_.size();
        skip_blanks();
        while (end > at_ && notation_[end - 1] == ' ') --end;
        // The outer parentheses may be left out.
        if (at_ < end && notation_[at_] == '(' && matching_parenthesis(at_) == end - 1) {
            ++at_;
            end_ = end - 1;
        } else {
            end_ = end;
        }
        read_elements(0);
        if (at_ < end_) fault("a ) without its (");
        elements_.push_back({.code = Code::final_paren});
        mark_fields_that_follow();
    }

private:
    [[noreturn]] void fault(const std::string& what) const {
        throw std::invalid_argument("record layout \"" + std::string(notation_) + "\": " + what +
                                    " at character " + std::to_string(at_ + 1));
    }

    bool at_end() const { return at_ >= end_; }
    char peek() const { return notation_[at_]; }
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    void skip_blanks() {
        while (at_ < notation_.size() && notation_[at_] == ' ') ++at_;
    }

    // The index of the ) that closes the ( at `open`, passing over literals; npos if none.
    std::size_t matching_parenthesis(std::size_t open) const {
        int depth = 0;
        bool in_literal = false;
        for (std::size_t i = open; i < notation_.size(); ++i) {
            const char c = notation_[i];
            if (c == '"') in_literal = !in_literal;
            if (in_literal) continue;
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) return i;
        }
        return std::string_view::npos;
    }

    std::uint32_t number(bool zero_allowed = false) {
        if (at_end() || !is_digit(peek())) fault("a number is missing");
        std::uint64_t value = 0;
        while (!at_end() && is_digit(peek())) {
            value = value * 10 + static_cast<std::uint64_t>(peek() - '0');
            if (value > 0x7fffffff) fault("a number too large");
            ++at_;
        }
        if (value == 0 && !zero_allowed) fault("a count or width of 0");
        return static_cast<std::uint32_t>(value);
    }

    // The elements up to the ) that closes the group of this depth, or to the end.
    void read_elements(int depth) {
        for (;;) {
            skip_blanks();
            if (at_end()) {
                if (depth > 0) fault("a group without its )");
                return;
            }
            const char c = peek();
            if (c == ')') {
                if (depth == 0) return;
                ++at_;
                return;
            }
            if (c == '"') {
                read_literal();
            } else if (c == '/') {
                ++at_;
                elements_.push_back({.code = Code::record_end});
            } else if (is_digit(c)) {
                const std::uint32_t count = number();
                if (at_end()) fault("a count without an element");
                if (peek() == 'X') {
                    ++at_;
                    elements_.push_back({.code = Code::skip, .count = count});
                } else if (peek() == '(') {
                    read_group(count, depth);
                } else {
                    read_field(count);
                }
            } else if (c == '(') {
                fault("a group without its count");
            } else {
                read_field(1);
            }
        }
    }

    void read_group(std::uint32_t count, int depth) {
        if (depth + 1 > Layout::max_group_depth) fault("groups nested too deep");
        ++at_;
        const std::size_t begin = elements_.size();
        elements_.push_back({.code = Code::group_begin, .top_level = depth == 0, .count = count});
        read_elements(depth + 1);
        const std::size_t end = elements_.size();
        elements_.push_back({.code = Code::group_end, .partner = static_cast<std::uint32_t>(begin)});
        elements_[begin].partner = static_cast<std::uint32_t>(end);
    }

    void read_field(std::uint32_t count) {
        const char letter = peek();
        ++at_;
        Element field{.code = Code::text, .count = count};
        switch (letter) {
        case 'I':
            field.code = Code::integer;
            field.width = number();
            break;
        case 'F':
            field.code = Code::fixed;
            field.width = number();
            if (at_end() || peek() != '.') fault("an F field without its decimals");
            ++at_;
            field.decimals = number(true);
            break;
        case 'A':
            if (!at_end() && is_digit(peek())) field.width = number();
            break;
        default:
            --at_;
            fault("an unknown element");
        }
        elements_.push_back(field);
    }

    void read_literal() {
        ++at_;
        const std::size_t first = literals_.size();
        for (;;) {
            if (at_ >= notation_.size()) fault("a literal without its closing quote");
            const char c = notation_[at_];
            if (c == '"') break;
            if (c == '\\') {
                literals_.push_back(static_cast<char>(escaped_byte()));
            } else {
                literals_.push_back(c);
                ++at_;
            }
        }
        ++at_;
        elements_.push_back({.code = Code::literal,
                             .first = static_cast<std::uint32_t>(first),
                             .length = static_cast<std::uint32_t>(literals_.size() - first)});
    }

    // \xHH: the byte of that hexadecimal value.
    unsigned escaped_byte() {
        const auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        if (at_ + 3 >= notation_.size() || notation_[at_ + 1] != 'x' || hex(notation_[at_ + 2]) < 0 ||
            hex(notation_[at_ + 3]) < 0) {
            fault("a \\ in a literal that is not \\xHH");
        }
        const unsigned value = static_cast<unsigned>(hex(notation_[at_ + 2]) * 16 + hex(notation_[at_ + 3]));
        at_ += 4;
        return value;
    }

    void mark_fields_that_follow() {
        bool follows = false;
        for (std::size_t i = elements_.size(); i-- > 0;) {
            const Code code = elements_[i].code;
            if (code == Code::integer || code == Code::fixed || code == Code::text) follows = true;
            elements_[i].field_follows = follows;
        }
    }

    std::string_view notation_;
    std::vector<Element>& elements_;
    std::string& literals_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
};

}  // namespace

Layout::Layout(std::string_view notation) {
    NotationReader(notation, elements_, literals_).read();
}

// ---- The walk --------------------------------------------------------------------------------

namespace {

// One element of the item list: a value of a known kind and size.
struct Value {
    ItemKind kind;
    char* data;
    std::size_t size;
};

// The items in order, each element of a run one item. The run being taken is held apart
// (its next element, the elements left, their kind and size), so that taking an element
// touches the item list only when a run ends.
class ItemCursor {
public:
    explicit ItemCursor(Items items) : next_(items.data()), end_(items.data() + items.size()) {}

    bool any_left() { return left_ > 0 || next_run(); }

    // Only after any_left() said yes.
    Value take() {
        --left_;
        const Value value{kind_, at_, size_};
        at_ += size_;
        return value;
    }

private:
    // Moves on to the next item with elements, if any; empty runs are passed over.
    bool next_run() {
        while (next_ != end_) {
            const Item& item = *next_++;
            if (item.count > 0) {
                kind_ = item.kind;
                at_ = static_cast<char*>(item.data);
                left_ = item.count;
                size_ = item.size;
                return true;
            }
        }
        return false;
    }

    const Item* next_;
    const Item* end_;
    ItemKind kind_ = ItemKind::text;
    char* at_ = nullptr;
    std::size_t left_ = 0;
    std::size_t size_ = 0;
};

[[noreturn]] void misuse(const char* what) {
    throw std::logic_error(std::string("record layout: ") + what);
}

// The walk, one for reading and writing alike. `Transfer` supplies: first_record,
// next_record (a record end, or the restart at the final parenthesis), last_record (the
// walk stops), literal, skip and fields (all uses of one field element, false when the
// items end first).
template <class Transfer>
void walk(const Layout& layout, Items items, Transfer& transfer) {
    const std::span<const Element> elements = layout.elements();
    struct OpenGroup {
        std::size_t first_inside;
        std::uint32_t passes_left;
    };
    OpenGroup groups[Layout::max_group_depth];
    int depth = 0;
    std::size_t restart = 0;  // the layout's start, or the top-level group entered last
    ItemCursor cursor(items);

    transfer.first_record();
    std::size_t at = 0;
    for (;;) {
        const Element& element = elements[at];
        switch (element.code) {
        case Code::literal:
            transfer.literal(layout.literal(element));
            ++at;
            break;
        case Code::skip:
            transfer.skip(element.count);
            ++at;
            break;
        case Code::record_end:
            transfer.next_record();
            ++at;
            break;
        case Code::integer:
        case Code::fixed:
        case Code::text:
            if (!transfer.fields(element, cursor)) return transfer.last_record();
            ++at;
            break;
        case Code::group_begin:
            if (element.top_level) restart = at;
            groups[depth++] = {at + 1, element.count};
            ++at;
            break;
        case Code::group_end:
            if (--groups[depth - 1].passes_left > 0) {
                at = groups[depth - 1].first_inside;
            } else {
                --depth;
                ++at;
            }
            break;
        case Code::final_paren:
            if (!cursor.any_left()) return transfer.last_record();
            // Walking on from a restart point with no field after it would never end.
            if (!elements[restart].field_follows) misuse("items left over for a layout part without fields");
            transfer.next_record();
            at = restart;
            break;
        }
    }
}

std::size_t field_width(const Element& field, const Value& value) {
    return field.code == Code::text && field.width == 0 ? value.size : field.width;
}

// The storage of the record that a write builds, kept from one write to the next so that a
// record costs no allocation once the storage has grown to the longest record. Only its
// capacity matters: what a record holds is told by the write's own count of columns.
class RecordBuffer {
public:
    RecordBuffer() {
        if (shared_.in_use) {
            storage_ = &own_;  // a write inside a write: never in this system, but safe
        } else {
            shared_.in_use = true;
            storage_ = &shared_.storage;
            owns_shared_ = true;
        }
    }
    ~RecordBuffer() {
        if (owns_shared_) shared_.in_use = false;
    }
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;

    std::string& storage() { return *storage_; }

private:
    struct Shared {
        std::string storage;
        bool in_use = false;
    };
    static thread_local Shared shared_;
    std::string own_;
    std::string* storage_;
    bool owns_shared_ = false;
};

thread_local RecordBuffer::Shared RecordBuffer::shared_;

class WriteTransfer {
public:
    WriteTransfer(RecordSink& sink, std::string& storage)
        : sink_(sink),
          storage_(storage),
          columns_(storage.data()),
          room_(storage.size()),
          length_limit_(sink.record_length()) {
        // A record of fixed length never needs more room than that.
        if (length_limit_ > room_) make_room(length_limit_);
    }

    void first_record() { begin(); }
    void next_record() {
        sink_.end_record(record());
        begin();
    }
    void last_record() { sink_.end_record(record()); }

    void literal(std::string_view text) {
        if (length_limit_ > 0 && position_ + text.size() > length_limit_) {
            skipped_past_record_end();
            place(text.substr(0, length_limit_ - position_));
            sink_.overflow(record(), false);
        }
        place(text);
    }

    // Only moves the position: the columns passed over become blanks when something is
    // written further right, and a skip that nothing follows adds nothing. So a skip past
    // the end of a fixed-length record fails only when a literal or field comes after it.
    void skip(std::size_t n) { position_ += n; }

    // Every use of one field element, while the items last.
    bool fields(const Element& field, ItemCursor& cursor) {
        std::uint32_t use = 0;
        while (use < field.count) {
            if (!cursor.any_left()) return false;
            if (field.code == Code::text && field.width > 0) {
                use += text_run(field, cursor, field.count - use);
            } else {
                this->field(field, cursor.take());
                ++use;
            }
        }
        return true;
    }

private:
    // Uses of an Aw field, as many of `uses` as the record's storage (and its fixed length)
    // holds and the items give, straight into their columns: the bulk of a record of
    // one-byte cells. At least one use, and only after any_left() said yes. The columns go
    // through a local pointer, so that the bytes stored are not taken for changes to the
    // transfer's own state.
    std::uint32_t text_run(const Element& field, ItemCursor& cursor, std::uint32_t uses) {
        const std::size_t w = field.width;
        const std::size_t end = length_limit_ > 0 ? length_limit_ : room_;
        const std::size_t fit = position_ < end ? std::min<std::size_t>(uses, (end - position_) / w) : 0;
        if (fit == 0) {
            // A record to grow, or one that the field overflows.
            this->field(field, cursor.take());
            return 1;
        }
        char* out = open_columns(0);
        std::uint32_t done = 0;
        do {
            const Value value = cursor.take();
            editing::write_text(value.data, value.size, out, w);
            out += w;
        } while (++done < fit && cursor.any_left());
        position_ = written_ = static_cast<std::size_t>(out - columns_);
        return done;
    }

    void field(const Element& field, const Value& value) {
        const std::size_t w = field_width(field, value);
        if (length_limit_ > 0) {
            skipped_past_record_end();
            if (w > length_limit_) sink_.overflow(record(), true);
            if (position_ + w > length_limit_) sink_.overflow(record(), false);
        }
        char* columns = open_columns(w);
        switch (field.code) {
        case Code::integer:
            if (value.kind != ItemKind::integer) misuse("an I field needs an integer item");
            editing::write_integer(load<std::int32_t>(value), columns, w);
            break;
        case Code::fixed:
            if (value.kind == ItemKind::real) {
                editing::write_fixed(load<float>(value), columns, w, field.decimals);
            } else if (value.kind == ItemKind::double_real) {
                editing::write_fixed(load<double>(value), columns, w, field.decimals);
            } else {
                misuse("an F field needs a real item");
            }
            break;
        default:
            editing::write_text(value.data, value.size, columns, w);
            break;
        }
    }

    template <class T>
    static T load(const Value& value) {
        T v;
        std::memcpy(&v, value.data, sizeof v);
        return v;
    }

    // Something is to be written after skips that ran past the end of a fixed-length
    // record: their blanks are placed up to the record's end, and the record overflows.
    void skipped_past_record_end() {
        if (length_limit_ == 0 || position_ <= length_limit_) return;
        position_ = length_limit_;
        open_columns(0);
        sink_.overflow(record(), false);
    }

    // The record's characters up to the last column written.
    std::string_view record() const { return {columns_, written_}; }

    void begin() {
        written_ = 0;
        position_ = 0;
        sink_.begin_record();
    }

    // The next w columns, after blanks for any columns skipped before them. Nothing is
    // written before the position, so the record ends where the new columns end.
    char* open_columns(std::size_t w) {
        const std::size_t end = position_ + w;
        if (end > room_) make_room(end);
        char* columns = columns_ + position_;
        if (position_ > written_) std::memset(columns_ + written_, ' ', position_ - written_);
        written_ = end;
        position_ = end;
        return columns;
    }

    [[gnu::noinline]] void make_room(std::size_t columns) {
        storage_.resize(std::max(columns, 2 * room_));
        columns_ = storage_.data();
        room_ = storage_.size();
    }

    void place(std::string_view text) {
        char* columns = open_columns(text.size());
        if (!text.empty()) std::memcpy(columns, text.data(), text.size());
    }

    RecordSink& sink_;
    std::string& storage_;
    char* columns_;      // the storage's characters, held here for the walk
    std::size_t room_;   // and their count
    const std::size_t length_limit_;
    std::size_t written_ = 0;   // the columns that the record holds
    std::size_t position_ = 0;  // the column after the last one passed, written or skipped
};

class ReadTransfer {
public:
    explicit ReadTransfer(RecordInput& source) : source_(source) {}

    void first_record() { take(); }
    void next_record() { take(); }
    void last_record() {}  // the rest of the record is skipped by the source's next read
    void literal(std::string_view text) { position_ += text.size(); }
    void skip(std::size_t n) { position_ += n; }

    // Every use of one field element, while the items last. The record and the position
    // are held in locals while the uses run, so that the bytes stored into the items are
    // not taken for changes to them.
    bool fields(const Element& field, ItemCursor& cursor) {
        const std::string_view record = record_;
        std::size_t position = position_;
        bool items_last = true;
        for (std::uint32_t use = 0; use < field.count; ++use) {
            if (!cursor.any_left()) {
                items_last = false;
                break;
            }
            if (field.code != Code::text) misuse("only A fields can be read");
            const Value value = cursor.take();
            const std::size_t w = field_width(field, value);
            editing::read_text(record, position, w, value.data, value.size);
            position += w;
        }
        position_ = position;
        return items_last;
    }

private:
    void take() {
        record_ = source_.next_record();
        position_ = 0;
    }

    RecordInput& source_;
    std::string_view record_;
    std::size_t position_ = 0;
};

}  // namespace

void write_through(const Layout& layout, Items items, RecordSink& sink) {
    RecordBuffer buffer;
    WriteTransfer transfer(sink, buffer.storage());
    walk(layout, items, transfer);
}

void read_through(const Layout& layout, Items items, RecordInput& source) {
    ReadTransfer transfer(source);
    walk(layout, items, transfer);
}

void RecordSink::overflow(std::string_view, bool) {
    std::fputs("record layout: a record overflowed in a sink of records without a fixed length\n", stderr);
    std::abort();
}

}  // namespace records
