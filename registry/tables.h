// What each table family is: one entry per family (registry/tables.cpp)
// stating its names, the table_ids it takes, how its decoder is attached,
// where a receiver looks for it, its functions (attach, detach, delete,
// generate) and how the dumper describes one of its tables. The dumper, the
// tests' family harness, the fuzz targets and the benchmarks read it here.
#pragma once

#include <tabrix/tabrix.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "registry/descriptors.h"

namespace tabrix::registry {

struct Node;
struct Family;
class Reader;

// What an attached decoder hands its tables to: attach() is given one, and
// every table the decoder delivers goes to take(receiver, family, table).
// The table is the receiver's to release (Family::destroy).
struct Receiver {
    void (*take)(Receiver& self, const Family& family, void* table) = nullptr;
};

// How a family's decoder is attached.
enum class Attach : uint8_t {
    own_handle,  // a decoder of its own on a handle (PAT, CAT, RST)
    programs,    // a decoder of its own per program, on the PIDs a PAT names (PMT)
    subtable,    // a subtable decoder under a PID's demultiplexer, per (table_id, extension)
};

// A PID no receiver looks at before another table names it.
inline constexpr uint16_t kNoPid = 0xffff;

// Called for every PID a delivered table names, with the table_id of the
// tables found there (and their extension: the program_number of a PMT), or
// kElementaryStream for a PID that carries an elementary stream.
inline constexpr uint8_t kElementaryStream = 0xff;
using PidFound = void (*)(void* ctx, uint16_t pid, uint8_t table_id, uint16_t extension);

struct Family {
    const char* name = "";     // "PAT", "TDT/TOT", "splice info": as the dumper's summary shows it
    const char* tables = "";   // lower-case names of the tables it delivers, comma-separated ("tdt,tot")
    const char* aliases = "";  // more names for all of its tables ("time"), comma-separated
    bool (*accepts)(uint8_t table_id) = nullptr;
    Attach attach_by = Attach::subtable;
    uint16_t pid = kNoPid;     // where a receiver looks for it first
    bool short_key = false;    // a subtable decoder keyed (table_id, 0) whatever the extension
    bool unversioned = false;  // its sections keep one version whatever they carry
    // Its decoder takes a delivered version as the current one only once the
    // callback has returned.
    bool late_version = false;
    bool scanned = false;      // the dumper's --scan looks for it on PIDs nobody names

    // Type-erased over the family's table type.
    bool (*attach)(tabrix_t*, uint8_t table_id, uint16_t extension, Receiver*) = nullptr;
    void (*detach)(tabrix_t*, uint8_t table_id, uint16_t extension) = nullptr;
    // A decoder of its own: hands it one section (null for subtables).
    void (*gather)(tabrix_t*, tabrix_psi_section_t*) = nullptr;
    void (*destroy)(void* table) = nullptr;
    tabrix_psi_section_t* (*generate)(tabrix_t*, void* table) = nullptr;  // null: no generator
    // Whether a table meets what the generator requires of it (null: any
    // table does). A decoded table need not.
    bool (*generable)(const void* table) = nullptr;
    // The dumper's description of a table delivered on a PID, in a stream
    // of that system (which it may learn from the table).
    Node (*describe)(const void* table, uint16_t pid, StreamSystem& system) = nullptr;
    // The PIDs the table names, to found (null: it names none).
    void (*names)(const void* table, PidFound found, void* ctx) = nullptr;
    // The compiler's side, for a family whose fields are described for both
    // directions (registry/table_fields.h; null otherwise): a blank table
    // (null on out of memory), and the table filled from a Reader, which
    // keeps the first problem found.
    void* (*blank)() = nullptr;
    void (*read)(Reader& reader, void* table) = nullptr;
    // Releases a table made by blank (destroy, unless the family's blank
    // tables are made otherwise).
    void (*discard)(void* table) = nullptr;

    bool direct() const { return attach_by != Attach::subtable; }
};

// Every family, in the order the dumper lists them.
std::span<const Family> families();
// The family that takes a table_id, or null.
const Family* family_for(uint8_t table_id);
// The family of a name ("PAT"), or null.
const Family* family(std::string_view name);
// The position of a family in families().
inline size_t index_of(const Family& f) { return size_t(&f - families().data()); }

}  // namespace tabrix::registry
