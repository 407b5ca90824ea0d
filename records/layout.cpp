// Record layouts: the notation read once into a flat list of elements, and the one walk that
// carries out a layout against a list of items, for a write (into a RecordSink) and for a
// read (from a RecordInput) alike. The walk keeps a stack of open groups and the restart
// point; the two kinds of transfer differ only in what a literal, a skip, a field and a
// record end do to the current record. Start reading at `walk`.
#include "records/layout.h"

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

// The items in order, each element of a run one item.
class ItemCursor {
public:
    explicit ItemCursor(Items items) : next_(items.data()), end_(items.data() + items.size()) {}

    bool any_left() {
        while (next_ != end_ && element_ == next_->count) {
            ++next_;
            element_ = 0;
        }
        return next_ != end_;
    }

    // Only after any_left() said yes.
    Value take() {
        const Item& item = *next_;
        return {item.kind, static_cast<char*>(item.data) + element_++ * item.size, item.size};
    }

private:
    const Item* next_;
    const Item* end_;
    std::size_t element_ = 0;
};

[[noreturn]] void misuse(const char* what) {
    throw std::logic_error(std::string("record layout: ") + what);
}

// The walk, one for reading and writing alike. `Transfer` supplies: first_record,
// next_record (a record end, or the restart at the final parenthesis), last_record (the
// walk stops), literal, skip and field.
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
            for (std::uint32_t use = 0; use < element.count; ++use) {
                if (!cursor.any_left()) return transfer.last_record();
                transfer.field(element, cursor.take());
            }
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

// The record that a write builds, kept from one write to the next so that a record costs no
// allocation once the buffer has grown to the longest record.
class RecordBuffer {
public:
    RecordBuffer() {
        if (shared_.in_use) {
            text_ = &own_;  // a write inside a write: never in this system, but safe
        } else {
            shared_.in_use = true;
            text_ = &shared_.text;
            owns_shared_ = true;
        }
        text_->clear();
    }
    ~RecordBuffer() {
        if (owns_shared_) shared_.in_use = false;
    }
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;

    std::string& text() { return *text_; }

private:
    struct Shared {
        std::string text;
        bool in_use = false;
    };
    static thread_local Shared shared_;
    std::string own_;
    std::string* text_;
    bool owns_shared_ = false;
};

thread_local RecordBuffer::Shared RecordBuffer::shared_;

class WriteTransfer {
public:
    WriteTransfer(RecordSink& sink, std::string& record)
        : sink_(sink), record_(record), length_limit_(sink.record_length()) {}

    void first_record() { begin(); }
    void next_record() {
        sink_.end_record(record_);
        begin();
    }
    void last_record() { sink_.end_record(record_); }

    void literal(std::string_view text) {
        if (length_limit_ > 0 && position_ + text.size() > length_limit_) {
            place(text.substr(0, length_limit_ - position_));
            sink_.overflow(record_, false);
        }
        place(text);
    }

    // Only moves the position: the columns passed over become blanks when something is
    // written further right, and a skip that nothing follows adds nothing.
    void skip(std::size_t n) {
        if (length_limit_ > 0 && position_ + n > length_limit_) {
            record_.resize(length_limit_, ' ');
            sink_.overflow(record_, false);
        }
        position_ += n;
    }

    void field(const Element& field, const Value& value) {
        const std::size_t w = field_width(field, value);
        if (length_limit_ > 0) {
            if (w > length_limit_) sink_.overflow(record_, true);
            if (position_ + w > length_limit_) sink_.overflow(record_, false);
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

private:
    template <class T>
    static T load(const Value& value) {
        T v;
        std::memcpy(&v, value.data, sizeof v);
        return v;
    }

    void begin() {
        record_.clear();
        position_ = 0;
        sink_.begin_record();
    }

    // The next w columns, after blanks for any columns skipped before them.
    char* open_columns(std::size_t w) {
        record_.resize(position_, ' ');
        record_.resize(position_ + w);
        char* columns = record_.data() + position_;
        position_ += w;
        return columns;
    }

    void place(std::string_view text) { std::memcpy(open_columns(text.size()), text.data(), text.size()); }

    RecordSink& sink_;
    std::string& record_;
    const std::size_t length_limit_;
    std::size_t position_ = 0;
};

class ReadTransfer {
public:
    explicit ReadTransfer(RecordInput& source) : source_(source) {}

    void first_record() { take(); }
    void next_record() { take(); }
    void last_record() {}  // the rest of the record is skipped by the source's next read
    void literal(std::string_view text) { position_ += text.size(); }
    void skip(std::size_t n) { position_ += n; }

    void field(const Element& field, const Value& value) {
        if (field.code != Code::text) misuse("only A fields can be read");
        const std::size_t w = field_width(field, value);
        editing::read_text(record_, position_, w, value.data, value.size);
        position_ += w;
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
    WriteTransfer transfer(sink, buffer.text());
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
