// The free-form list scan: walks the records character by character, serving the items
// one element at a time. A value runs up to the next blank, tab, comma or slash; a comma
// after a comma (or at the start of the list) is a null value; r*value and r* repeat a
// value or a null; a slash ends the list. Start with `ListScan::serve`.
#include "records/list_scan.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "records/numbers.h"

namespace records {
namespace {

constexpr std::string_view value_ends = " \t,/";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

[[noreturn]] void refuse_text_item()
{
    throw std::invalid_argument("a free-form list takes number items only");
}

// One element of an item: where its value goes and by which rules it is converted.
struct Element {
    ItemKind kind;
    void* data;
};

class ListScan {
public:
    explicit ListScan(RecordSource& source) : source_(source) { next_record(); }

    bool ended() const { return ended_; }

    // Gives the element its value, a null value, or nothing when the list ends here.
    void serve(Element element)
    {
        if (repeats_left_ > 0) {
            --repeats_left_;
            if (!repeat_is_null_)
                store(element, repeated_value_, repeated_value_at_);
            return;
        }
        for (;;) {
            if (position_ == record_.size()) {
                next_record();
                continue;
            }
            switch (record_[position_]) {
            case ' ':
            case '\t':
                ++position_;
                break;
            case ',':
                ++position_;
                if (open_comma_)
                    return;  // null value
                open_comma_ = true;
                break;
            case '/':
                ++position_;
                ended_ = true;
                return;
            default:
                refuse_non_number(record_[position_]);
                take_value(element);
                return;
            }
        }
    }

private:
    void next_record()
    {
        const std::optional<std::string_view> record = source_.next_record();
        if (!record)
            raise(21);
        record_ = *record;
        position_ = 0;
    }

    [[noreturn]] void raise(int error, std::string text = {}, std::size_t position = 0)
    {
        throw ListFault{error, std::move(text), position, std::string(record_)};
    }

    // What no number begins with: a character constant, a complex constant, an asterisk.
    void refuse_non_number(char c)
    {
        switch (c) {
        case '\'':
        case '"': raise(182);
        case '(': raise(184);
        case '*': raise(185);
        default: return;
        }
    }

    // A value, or a repeat count with its asterisk and what follows it.
    void take_value(Element element)
    {
        const std::size_t start = position_;
        const std::size_t end = std::min(record_.find_first_of(value_ends, start), record_.size());
        const std::string_view value = record_.substr(start, end - start);
        open_comma_ = false;
        const std::size_t asterisk = value.find('*');
        if (asterisk == std::string_view::npos) {
            store(element, value, start);
            position_ = end;
            return;
        }

        const std::int32_t count = repeat_count(value.substr(0, asterisk), start);
        position_ = start + asterisk + 1;
        if (position_ == record_.size() || is_blank(record_[position_]) || record_[position_] == ',') {
            // A null repeat: a blank or tab after the asterisk is passed, a comma stays a separator.
            if (position_ < record_.size() && is_blank(record_[position_]))
                ++position_;
            repeat(count - 1, true, {}, 0);
            return;
        }
        if (record_[position_] == '/') {
            ++position_;
            ended_ = true;
            return;
        }
        refuse_non_number(record_[position_]);
        const std::string_view repeated = record_.substr(position_, end - position_);
        store(element, repeated, position_);
        repeat(count - 1, false, repeated, position_);
        position_ = end;
    }

    std::int32_t repeat_count(std::string_view text, std::size_t at)
    {
        const Conversion<std::int32_t> count = integer_value(text);
        check(count, text, at, 171);
        if (count.value <= 0)
            raise(185);
        return count.value;
    }

    void repeat(std::int32_t times, bool null, std::string_view value, std::size_t at)
    {
        repeats_left_ = times;
        repeat_is_null_ = null;
        repeated_value_ = value;
        repeated_value_at_ = at;
    }

    // Converts a value that stands at `at` in the record, by the element's kind.
    void store(Element element, std::string_view value, std::size_t at)
    {
        switch (element.kind) {
        case ItemKind::integer: put(element, checked(integer_value(value), value, at, 171)); break;
        case ItemKind::real: put(element, checked(single_value(value), value, at, 176)); break;
        case ItemKind::double_real: put(element, checked(double_value(value), value, at, 176)); break;
        case ItemKind::text: refuse_text_item();
        }
    }

    template <typename T>
    void check(const Conversion<T>& conversion, std::string_view value, std::size_t at, int out_of_range_error)
    {
        switch (conversion.fault) {
        case NumberFault::none: return;
        case NumberFault::invalid_character: raise(173, std::string(1, value[conversion.stop]), at + conversion.stop);
        case NumberFault::out_of_range: raise(out_of_range_error, std::string(value));
        }
    }

    template <typename T>
    T checked(const Conversion<T>& conversion, std::string_view value, std::size_t at, int out_of_range_error)
    {
        check(conversion, value, at, out_of_range_error);
        return conversion.value;
    }

    template <typename T>
    static void put(Element element, T value)
    {
        std::memcpy(element.data, &value, sizeof value);
    }

    RecordSource& source_;
    std::string_view record_;
    std::size_t position_ = 0;
    bool open_comma_ = true;
    bool ended_ = false;
    std::int32_t repeats_left_ = 0;
    bool repeat_is_null_ = false;
    std::string_view repeated_value_;
    std::size_t repeated_value_at_ = 0;
};

void require_number_items(Items items)
{
    for (const Item& item : items) {
        if (item.kind == ItemKind::text)
            refuse_text_item();
    }
}

}  // namespace

std::optional<ListFault> scan_list(RecordSource& source, Items items)
{
    require_number_items(items);
    try {
        ListScan scan(source);
        for (const Item& item : items) {
            for (std::size_t i = 0; i < item.count && !scan.ended(); ++i)
                scan.serve({item.kind, static_cast<char*>(item.data) + i * item.size});
        }
    } catch (ListFault& fault) {
        return std::move(fault);
    }
    return std::nullopt;
}

}  // namespace records
