// SCTE 35 as the dumper shows it: the splice information table decoded in
// full (tabrix/scte35.h), for a cue received on a PID or given as text, and
// the field helpers its splice descriptors share.
#pragma once

#include <tabrix/scte35.h>

#include <cstdint>

#include "registry/node.h"

namespace tabrix::registry {

// The table node of a cue: the header of every table, pid null when the cue
// came without a stream (pid < 0), then its fields (docs/dump.md).
Node describe_splice_info(const tabrix_scte35_t* cue, int pid);

// The fields of a cue in both directions (registry/fields.h), and the
// release of a record the compiler filled (new_table<tabrix_scte35_t>).
class Writer;
class Reader;
void fields(Writer& d, const tabrix_scte35_t* cue);
void fields(Reader& d, tabrix_scte35_t* cue);
void discard_table(tabrix_scte35_t* cue);

// A 90 kHz count, with its value in seconds as the note.
void ticks_field(Obj& o, const char* key, uint64_t ticks);
// A flag a form carries only when `present`; null otherwise.
void opt_flag(Obj& o, const char* key, bool present, bool value);
// segmentation_upid_type, _length, the UPID as text and as bytes, and the
// UPIDs a MID holds (null for other types).
void upid_fields(Obj& o, const tabrix_scte35_upid_t& upid);
// The meaning of device_restrictions.
const char* scte35_device_restrictions_name(unsigned v);

}  // namespace tabrix::registry
