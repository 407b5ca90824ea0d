// Direct record files in the open-file table, and the record sink through which a layout
// fills their records.
//
// Written records are gathered in one record block of about 4096 bytes. The block that
// record n needs starts (B - 1) div 2 records before n (never before record 1); what the
// file already holds of it is read back first, so that writing the whole block back leaves
// the records that were not written as they were. A block goes back to the file, in one
// write, when a record outside it is needed and at the close.
#include "pembrix/direct.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "records/files.h"

namespace pembrix {
namespace {

constexpr int error_record_number = 82;
constexpr int error_item_longer_than_record = 133;
constexpr int error_output_beyond_record = 132;
constexpr int error_special_file = 71;

// One open direct record file and the record block that it holds in memory.
class DirectFile final : public records::Connection {
public:
    DirectFile(int unit, std::string path, std::size_t record_length)
        : Connection(unit, std::move(path)),
          length_(record_length),
          per_block_(std::max<std::size_t>(1, block_bytes / record_length)),
          block_(per_block_ * record_length) {}

    std::size_t record_length() const { return length_; }

    // Record n made ready to be filled: its block in memory, its characters blanks.
    char* prepare_record(std::int64_t n, int statement) {
        open_at_first_write(statement);
        hold_block_for(n, statement);
        char* record = block_.data() + slot_offset(n);
        std::fill(record, record + length_, ' ');
        placed_end_ = std::max(placed_end_, slot_offset(n) + length_);
        return record;
    }

    void close_keep(int statement) override {
        write_back(statement);
        close_system_file(statement);
    }

    void close_remove(int statement) override {
        first_ = none;
        Connection::close_remove(statement);
    }

private:
    static constexpr std::int64_t none = 0;

    void open_at_first_write(int statement) {
        if (file_.is_open()) return;
        if (host::node_kind(path()) == host::NodeKind::special) {
            records::fail(records::Failure{error_special_file, unit(), {}, 0, {}}, statement);
        }
        open_for_transfer(/*write_only_fallback=*/false, statement);
    }

    std::size_t slot_offset(std::int64_t n) const {
        return static_cast<std::size_t>(n - first_) * length_;
    }

    std::uint64_t file_offset(std::int64_t n) const {
        return static_cast<std::uint64_t>(n - 1) * length_;
    }

    void hold_block_for(std::int64_t n, int statement) {
        const auto records_in_block = static_cast<std::int64_t>(per_block_);
        if (first_ != none && n >= first_ && n < first_ + records_in_block) return;
        write_back(statement);
        read_back(std::max<std::int64_t>(1, n - (records_in_block - 1) / 2), statement);
    }

    // Loads the block that starts at record `first`: the bytes that the file holds, zero
    // bytes after them.
    void read_back(std::int64_t first, int statement) {
        std::fill(block_.begin(), block_.end(), '\0');
        std::size_t got = 0;
        if (int error = file_.read_at(file_offset(first), block_.data(), block_.size(), got)) {
            records::fail_system_call("ReadFile", error, unit(), statement);
        }
        first_ = first;
        held_ = got;
        placed_end_ = 0;
    }

    // Hands the block back to the file: up to the end of the last record placed in it, or
    // of the last record that the file held there, a partial one completed with zero bytes.
    // The block leaves memory first, so a refused write is not tried again at the close
    // that follows the failure report.
    void write_back(int statement) {
        if (first_ == none) return;
        const std::int64_t first = first_;
        first_ = none;
        const std::size_t held_records = (held_ + length_ - 1) / length_;
        const std::size_t end = std::max(placed_end_, held_records * length_);
        hand_over(file_offset(first), block_.data(), end, statement);
    }

    // One write to the system. When it takes only part of the bytes, the rest is handed
    // over once more and the write fails whatever that second attempt gives.
    void hand_over(std::uint64_t offset, const char* data, std::size_t size, int statement) {
        std::size_t done = 0;
        if (int error = file_.write_once_at(offset, data, size, done)) {
            records::fail_system_call("WriteFile", error, unit(), statement);
        }
        if (done == size) return;
        std::size_t again = 0;
        int error = file_.write_once_at(offset + done, data + done, size - done, again);
        // A write that stops short without a reason of its own has run out of room.
        records::fail_system_call("WriteFile", error != 0 ? error : ENOSPC, unit(), statement);
    }

    std::size_t length_;
    std::size_t per_block_;
    std::vector<char> block_;
    std::int64_t first_ = none;   // first record of the block held, or none
    std::size_t held_ = 0;        // bytes of the block that the file held when read back
    std::size_t placed_end_ = 0;  // end of the highest record placed in the block
};

// Where a layout puts the records of one direct write: record n, then n + 1 after each
// record end that goes on.
class DirectRecordSink final : public records::RecordSink {
public:
    DirectRecordSink(DirectFile& file, std::int64_t first_record, int statement)
        : file_(file), next_(first_record), statement_(statement) {}

    std::size_t record_length() const override { return file_.record_length(); }

    void begin_record() override {
        const std::int64_t n = next_++;
        if (n < 1 || n > record_limit) {
            records::fail(records::Failure{error_record_number, file_.unit(), {}, n, {}},
                          statement_);
        }
        record_ = file_.prepare_record(n, statement_);
    }

    void end_record(std::string_view chars) override { place(chars); }

    [[noreturn]] void overflow(std::string_view chars, bool wider_than_record) override {
        place(chars);
        const int error =
            wider_than_record ? error_item_longer_than_record : error_output_beyond_record;
        records::fail(records::Failure{error, file_.unit(), {}, 0, {}}, statement_);
    }

private:
    // The record's characters over its blanks; never more than the record holds.
    void place(std::string_view chars) {
        std::copy_n(chars.data(), std::min(chars.size(), file_.record_length()), record_);
    }

    DirectFile& file_;
    std::int64_t next_;
    int statement_;
    char* record_ = nullptr;
};

DirectFile& direct_file(int unit) {
    auto* file = dynamic_cast<DirectFile*>(records::connection(unit));
    if (file == nullptr) {
        throw std::logic_error("unit " + std::to_string(unit) +
                               " is not open as a direct record file");
    }
    return *file;
}

}  // namespace

void open_direct(int unit, std::string_view name, std::int32_t record_length, int statement) {
    if (record_length <= 0) {
        throw std::invalid_argument("the record length of a direct record file must be positive");
    }
    std::string path = records::path_of(name);
    records::create_if_missing(path, unit, statement);
    records::connect(std::make_unique<DirectFile>(unit, std::move(path),
                                                  static_cast<std::size_t>(record_length)));
}

void write_direct(int unit, std::int64_t record_number, const records::Layout& layout,
                  records::Items items, int statement) {
    DirectRecordSink sink(direct_file(unit), record_number, statement);
    records::write_through(layout, items, sink);
}

void write_direct(int unit, std::int64_t record_number, const records::Layout& layout,
                  std::initializer_list<records::Item> items, int statement) {
    write_direct(unit, record_number, layout, records::Items(items.begin(), items.size()),
                 statement);
}

}  // namespace pembrix
