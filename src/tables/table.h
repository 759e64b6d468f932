// Pieces every table family uses: item lists, descriptor loops, the payload
// of a received section and the chain of sections a generator builds.
#pragma once

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#include <cstdlib>

#include "descriptor_record.h"
#include "section_form.h"
#include "util/alloc.h"
#include "util/carve.h"
#include "util/check.h"
#include "util/reader.h"
#include "util/writer.h"

namespace tabrix::table {

// A zero-filled item, or null: carved when a decode's carver is given,
// from malloc otherwise (the add functions).
template <class T>
T* new_item(Carver* c = nullptr) {
    T* p = take_record<T>(c);
    if (p) std::memset(p, 0, sizeof(T));
    return p;
}

// A new table: a zero-filled record set up by the family's init with the
// arguments given; null on out of memory.
template <class T, class... Params, class... Args>
T* new_table(void (*init)(T*, Params...), Args... args) {
    T* p = static_cast<T*>(zalloc(sizeof(T)));
    if (p) init(p, args...);
    return p;
}
// Deletes a table (nothing for null): the family's empty releases what it
// holds, then the record is freed.
template <class T>
void delete_table(T* p, void (*empty)(T*)) {
    if (!p) return;
    empty(p);
    std::free(p);
}

// Appends an item at the end of a list linked through p_next.
template <class T>
void append(T*& first, T* item) {
    item->p_next = nullptr;
    T** link = &first;
    while (*link) link = &(*link)->p_next;
    *link = item;
}

// The end of a list, found once, for a decoder that appends item after item:
// push() links an item there (nothing for null) and returns it, at the same
// cost whatever the length of the list.
template <class T>
class ListEnd {
public:
    explicit ListEnd(T*& first) : end_(&first) {
        while (*end_) end_ = &(*end_)->p_next;
    }
    T* push(T* item) {
        if (item) {
            item->p_next = nullptr;
            *end_ = item;
            end_ = &item->p_next;
        }
        return item;
    }

private:
    T** end_;
};

// Releases every item of a list, each after release(item, releaser) has
// freed what it owns, and leaves the list empty.
template <class T, class F>
void free_list(T*& first, F&& release) {
    Releaser releaser;
    T* item = first;
    while (item) {
        T* next = item->p_next;
        release(item, releaser);
        releaser(item);
        item = next;
    }
    first = nullptr;
}
template <class T>
void free_list(T*& first) {
    free_list(first, [](T*, Releaser&) {});
}
// The usual case: items that own a descriptor list.
template <class T>
void free_items_with_descriptors(T*& first) {
    free_list(first, [](T* item, Releaser& r) { delete_descriptors(item->p_first_descriptor, r); });
}

// Releases a descriptor list and leaves it empty.
inline void free_descriptors(tabrix_descriptor_t*& first) {
    tabrix_DeleteDescriptors(first);
    first = nullptr;
}

// Creates a descriptor from len bytes of data and appends it to a list;
// null (nothing appended) on out of memory.
inline tabrix_descriptor_t* add_descriptor(tabrix_descriptor_t*& first, uint8_t tag, uint8_t len,
                                           const uint8_t* data) {
    tabrix_descriptor_t* d = tabrix_NewDescriptor(tag, len, data);
    if (!d) return nullptr;
    first = tabrix_AddDescriptor(first, d);
    return d;
}

// A table-level descriptor adder: the same, then the assertion (naming the
// table's list) that the list holds it.
inline tabrix_descriptor_t* add_table_descriptor(tabrix_descriptor_t*& first, uint8_t tag, uint8_t len,
                                                 const uint8_t* data, const char* assertion) {
    tabrix_descriptor_t* d = add_descriptor(first, tag, len, data);
    if (d) TABRIX_ASSERT(first, assertion);
    return d;
}

// The payload of a received section: from p_payload_start to p_payload_end,
// empty when the end lies before the start.
inline Reader payload(const tabrix_psi_section_t* s) { return Reader(s->p_payload_start, s->p_payload_end); }

// Walks a descriptor loop: while at least two bytes remain, a tag and a
// length; add(tag, length, body) is called only for a descriptor whose
// 2 + length bytes lie within the loop; either way the walk moves on by
// 2 + length. Returns how far the walk moved, which passes the end of the
// loop when its last descriptor overruns it.
template <class F>
size_t for_each_descriptor(Reader loop, F&& add) {
    size_t walked = 0;
    while (loop.remaining() >= 2) {
        const uint8_t tag = loop.u8();
        const uint8_t len = loop.u8();
        walked += 2u + len;
        if (!loop.has(len)) break;
        add(tag, len, loop.bytes(len));
    }
    return walked;
}
// The same onto a list end a decoder keeps for a list that several loops
// fill (a table-level list over all the sections of a table), the records
// taken from the decode's carver; and a single descriptor there (null on out
// of memory).
inline tabrix_descriptor_t* add_descriptor(ListEnd<tabrix_descriptor_t>& end, uint8_t tag, uint8_t len,
                                           const uint8_t* data, Carver& c) {
    return end.push(new_descriptor(&c, tag, len, data));
}
inline size_t read_descriptors(Reader loop, ListEnd<tabrix_descriptor_t>& end, Carver& c) {
    return for_each_descriptor(loop,
                               [&](uint8_t tag, uint8_t len, const uint8_t* body) { add_descriptor(end, tag, len, body, c); });
}
// The same appended to a list (its end found once).
inline size_t read_descriptors(Reader loop, tabrix_descriptor_t*& first, Carver& c) {
    ListEnd<tabrix_descriptor_t> end(first);
    return read_descriptors(loop, end, c);
}

// An item's descriptor loop of `length` bytes at r, cut back to what r
// holds, read into *list (stepped over when list is null). r moves on by
// what the walk covered, which is where the next field begins: past the
// loop when its last descriptor overruns it. Returns that distance.
inline size_t read_descriptor_loop(Reader& r, size_t length, tabrix_descriptor_t** list, Carver& c) {
    const Reader loop = Reader(r).sub_clamped(length);
    const size_t walked =
        list ? read_descriptors(loop, *list, c) : for_each_descriptor(loop, [](uint8_t, uint8_t, const uint8_t*) {});
    r.skip(walked);
    return walked;
}

// The payload bytes of a list of sections (what a decode's carver expects).
inline size_t payload_bytes(const tabrix_psi_section_t* s) {
    size_t n = 0;
    for (; s; s = s->p_next) n += payload(s).remaining();
    return n;
}

// Writes a 12-bit length after four reserved 1 bits into two reserved bytes.
inline void put_length(uint8_t* at, size_t length) {
    if (at) Writer(at, 2).ones(4).bits(12, length);
}

// Bytes a descriptor list takes on the wire.
inline size_t descriptors_size(const tabrix_descriptor_t* d) {
    size_t n = 0;
    for (; d; d = d->p_next) n += 2u + d->i_length;
    return n;
}
// Writes one descriptor (tag, length, body).
inline void write_descriptor(Writer& w, const tabrix_descriptor_t* d) {
    w.u8(d->i_tag).u8(d->i_length).bytes(d->p_data, d->i_length);
}

// A new section of max_size bytes for a generator; null, after reporting
// under the generator's name, when it cannot be allocated.
tabrix_psi_section_t* new_section(tabrix_t* p_tabrix, const char* generator_name, int max_size);

// A generator's single short section written by hand (no syntax or private
// indicator, the payload after the 3 header bytes): the section s of size
// bytes is set up for table_id and a writer over its payload is returned,
// which stops where the section's CRC_32 goes, if it has one.
inline Writer start_short_section(tabrix_psi_section_t* s, uint8_t table_id, int size) {
    s->i_table_id = table_id;
    s->b_syntax_indicator = false;
    s->b_private_indicator = false;
    s->p_payload_start = s->p_data + 3;
    return Writer(s->p_payload_start, size_t(size) - 3 - section_form(table_id, false).crc_room());
}
// Ends that section's payload where the writer stopped, counts the CRC_32
// in its section_length, builds its header and writes the CRC_32, also one
// that a received section of its table_id counts in its payload.
inline void finish_short_section(tabrix_t* p_tabrix, tabrix_psi_section_t* s, const Writer& w) {
    const SectionForm form = section_form(s->i_table_id, false);
    s->p_payload_end = s->p_payload_start + w.size();
    s->i_length = uint16_t(w.size() + form.crc_room());
    tabrix_BuildPSISection(p_tabrix, s);
    if (form.crc == Crc::in_payload) tabrix_CalculateCRC32(s);
}

// The sections of a table being generated: each has the same header and
// the next section number; payload is written through a bounded writer
// that ends where the CRC_32 goes.
class SectionChain {
public:
    struct Header {
        uint8_t table_id = 0;
        uint16_t extension = 0;
        uint8_t version = 0;
        bool current_next = true;
        bool syntax_indicator = true;
        bool private_indicator = false;
        int max_size = 1024;
    };

    SectionChain(tabrix_t* p_tabrix, const char* generator_name, const Header& header)
        : tabrix_(p_tabrix), name_(generator_name), header_(header) {}
    ~SectionChain() { tabrix_DeletePSISections(first_); }
    SectionChain(const SectionChain&) = delete;
    SectionChain& operator=(const SectionChain&) = delete;

    // Starts the first section, or the next one (number one higher). False,
    // after reporting, when it cannot be allocated or would be section 256.
    bool next();
    // Starts a section numbered `number`, which passes the last one's (a
    // table whose section numbers have gaps, as in an EIT schedule). False,
    // after reporting, when it cannot be allocated.
    bool next(uint8_t number);

    tabrix_psi_section_t* current() const { return current_; }
    int count() const { return count_; }
    // Bytes of the current section from its table_id up to where the next
    // byte goes.
    size_t used() const { return size_t(current_->p_payload_end - current_->p_data); }
    // Bytes the current section can still take before its CRC_32.
    size_t room() const { return size_t(header_.max_size) - trailer() - used(); }

    // A writer over what the current section can still take; commit() adds
    // what it wrote to the section.
    Writer writer() const { return Writer(current_->p_payload_end, room()); }
    void commit(const Writer& w) {
        current_->p_payload_end += w.size();
        current_->i_length = uint16_t(current_->i_length + w.size());
    }
    // Takes n bytes of the current section to be filled in once their value
    // is known (a loop length); null, taking nothing, when they do not fit.
    uint8_t* reserve(size_t n) {
        Writer w = writer();
        uint8_t* at = w.reserve(n);
        commit(w);
        return at;
    }

    // Writes the sections' headers, last_section_number the number of the
    // last one, and their CRC_32 and hands the list over to the caller.
    tabrix_psi_section_t* finish();
    // The same with the last_section_number given.
    tabrix_psi_section_t* finish(uint8_t last_number);

private:
    size_t trailer() const;

    tabrix_t* tabrix_;
    const char* name_;
    Header header_;
    tabrix_psi_section_t* first_ = nullptr;
    tabrix_psi_section_t* current_ = nullptr;
    int count_ = 0;
    int next_number_ = 0;  // of the section next() starts
};

// Writes one descriptor at the end of the current section of a chain.
inline void write_descriptor(SectionChain& chain, const tabrix_descriptor_t* d) {
    Writer w = chain.writer();
    write_descriptor(w, d);
    chain.commit(w);
}

// The fit rule of an item (a service, a transport stream entry) made of
// `fixed` bytes and its descriptors, to be written at position `used` of a
// section whose body ends at `end`: its size counts the descriptors while
// the item so far still ends by `end`.
inline size_t fitting_size(size_t used, size_t fixed, const tabrix_descriptor_t* d, size_t end) {
    size_t size = fixed;
    for (; d && used + size <= end; d = d->p_next) size += 2u + d->i_length;
    return size;
}
// Whether that item goes into a new section: it does not fit where it
// would go, the current section holds something (used is not `first`, the
// position of the first item) and an empty section would take it.
inline bool needs_new_section(size_t used, size_t size, size_t first, size_t end) {
    return used + size > end && used != first && size <= end - first;
}

// Copies descriptors into the current section while each ends by `end`.
struct Written {
    size_t bytes;  // descriptor bytes written
    bool all;      // false when some were left out
};
inline Written write_descriptors(SectionChain& chain, const tabrix_descriptor_t* d, size_t end) {
    Written out{0, true};
    for (; d; d = d->p_next) {
        if (chain.used() + 2u + d->i_length > end) {
            out.all = false;
            break;
        }
        write_descriptor(chain, d);
        out.bytes += 2u + d->i_length;
    }
    return out;
}
// The same through a writer: copies descriptors while each fits in what the
// writer can still take.
inline Written write_descriptors(Writer& w, const tabrix_descriptor_t* d) {
    Written out{0, true};
    for (; d; d = d->p_next) {
        if (w.room() < 2u + d->i_length) {
            out.all = false;
            break;
        }
        write_descriptor(w, d);
        out.bytes += 2u + d->i_length;
    }
    return out;
}

}  // namespace tabrix::table
