// Splice information section (SCTE 35): the header fields and the type and
// length of the splice command (the library keeps no command body), then
// the splice descriptors.
#include "family.h"

#if __has_include(<tabrix/tables/sis.h>)
#include <tabrix/tables/sis.h>

namespace tdump {

namespace {

// A splice section has no extension, version or current/next flag in the usual places, so -1 is
// passed for each and the key ends in 0. Successive splice sections with the same table id
// therefore share one key.
void on_sis(void* data, tabrix_sis_t* sis) {
    Slot& s = slot_of(data);
    Node n = table_node(s, "splice_information_table", sis->i_table_id, -1, -1, -1);
    Obj o(n);
    // The command length is a 12-bit field, and its largest value, 0xfff, means that no length was
    // given. That value is still printed, with a note; any other length, such as 20, gets an empty
    // note.
    o.u("protocol_version", sis->i_protocol_version)
        .flag("encrypted_packet", sis->b_encrypted_packet)
        .u("encryption_algorithm", sis->i_encryption_algorithm)
        .u("pts_adjustment", sis->i_pts_adjustment)
        .u("cw_index", sis->i_cw_index)
        .u("splice_command_length", sis->i_splice_command_length)
        .note(sis->i_splice_command_length == 0xfff ? "not given" : "")
        .hex("splice_command_type", sis->i_splice_command_type, 2)
        .note(splice_command_name(sis->i_splice_command_type))
        .u("descriptor_loop_length", sis->i_descriptors_length);
    describe_descriptors(o, "descriptors", sis->p_first_descriptor, kSplice);
    s.dumper->deliver(s, {kSis, sis->i_table_id, 0}, std::move(n));
    tabrix_sis_delete(sis);
}

bool attach(tabrix_t* h, uint8_t table_id, uint16_t extension, Slot* s) {
    return tabrix_sis_attach(h, table_id, extension, &on_sis, s);
}

}  // namespace

void register_sis(Registry& r) {
    TableFamily f{kSis, "splice_information_table", [](uint8_t t) { return t == 0xfc; }, false, true, true};
    // The PID for this family comes from the PMT, which requests kSis for its streams of type
    // 0x86.
    f.attach_sub = &attach;
    r.add(f);
}

}  // namespace tdump

#else
void tdump::register_sis(Registry&) {}
#endif
