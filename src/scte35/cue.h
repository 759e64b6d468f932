// The pieces of the SCTE 35 cue codec shared by its files: the record's
// storage, the first problem a decode meets, and the codecs of the splice
// command and of the splice descriptors.
//
// Every codec has the same shape: parse(Reader&, record, Cue&) reads one
// layout from a reader cut to the bytes its lengths give (false when they do
// not hold it, after naming the problem), and write(Writer&, const record)
// writes it back; the caller works out and writes every length.
#pragma once

#include <tabrix/scte35.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "util/reader.h"
#include "util/writer.h"

namespace tabrix::scte35 {

inline constexpr const char* kDecoder = "SCTE 35 decoder";
inline constexpr const char* kGenerator = "SCTE 35 generator";
inline constexpr uint16_t kLengthNotGiven = 0xfff;
inline constexpr size_t kSectionMax = TABRIX_SCTE35_SECTION_MAX;

// A message on the handle, when there is one.
#define TABRIX_SCTE35_SAY(h, ...)                    \
    do {                                             \
        if (h) tabrix_message((h), __VA_ARGS__);     \
    } while (0)

// Bump storage of one record: the first run lies in the record's own block,
// further runs are chained from it and freed with the record.
class Storage {
public:
    Storage(uint8_t* first, size_t size) : p_(first), left_(size) {}
    // n bytes aligned for any record field; null on out of memory.
    void* take(size_t n);
    template <class T>
    T* take_array(size_t count) {
        return static_cast<T*>(take(count * sizeof(T)));
    }
    void release();

private:
    struct Run {
        Run* next;
    };
    uint8_t* p_;
    size_t left_;
    Run* runs_ = nullptr;
};

// The decode of one cue: the storage of its record, the problem that stopped
// it (the first one), and the handle that hears about descriptors kept raw.
struct Cue {
    tabrix_t* handle;
    Storage* storage;
    char problem[192] = {};
    bool out_of_memory = false;

    // Names the problem (the first one counts); always false, for `return fail(...)`.
    bool fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Storage that is the problem when it runs out.
    template <class T>
    T* take_array(size_t count) {
        if (count == 0) return nullptr;
        T* p = storage->take_array<T>(count);
        if (!p) out_of_memory = true;
        return p;
    }
};

// A loop of entries that each begin with an 8-bit type and an 8-bit length
// (the splice descriptors, the UPIDs of a MID), walked to count them: the
// count, or, where an entry's length runs past the loop, that entry.
struct Entries {
    unsigned count = 0;
    bool whole = true;
    unsigned length = 0;  // of the entry that runs past
    size_t left = 0;      // bytes the loop had left for it
};
Entries count_entries(Reader loop);

// A reader's problem when a layout did not fit: the overrun of what.
bool fits(Cue& cue, const Reader& r, const char* what);

// The command of a cue, type byte excluded; r spans the command (its
// splice_command_length) or, when that length is not given, the rest of the
// section, of which the command takes what its syntax reads.
bool parse_command(Reader& r, tabrix_scte35_command_t& c, Cue& cue);
void write_command(Writer& w, const tabrix_scte35_command_t& c);

// One splice descriptor body (after tag and length); never fails the cue
// except on out of memory: a body that does not match its layout is kept raw.
bool parse_descriptor(Reader body, tabrix_scte35_descriptor_t& d, Cue& cue);
// The body; false when it cannot be generated (a MID longer than 255 bytes).
bool write_descriptor_body(Writer& w, const tabrix_scte35_descriptor_t& d);

// A new zero-filled record whose storage holds a section of that size and
// the usual arrays at once; null on out of memory.
tabrix_scte35_t* new_record(size_t section_size);
void delete_record(tabrix_scte35_t* p);
// Decodes the section at data (size bytes, the section may be shorter) into
// a record fresh from new_record.
bool parse_cue(tabrix_scte35_t& x, const uint8_t* data, size_t size, Cue& cue);
// The same into a new record; null after a message.
tabrix_scte35_t* decode_bytes(tabrix_t* h, const uint8_t* data, size_t size);
// The section into out (cap bytes); its size, or 0 after a message.
size_t generate(tabrix_t* h, const tabrix_scte35_t& x, uint8_t* out, size_t cap);
// The message of a decode that failed, on the handle.
void report(tabrix_t* h, const Cue& cue);

}  // namespace tabrix::scte35
