// FTA_content_management_descriptor, tag 0x7e: one byte of user_defined,
// three reserved bits, do_not_scramble, a 2-bit
// control_remote_access_over_internet and do_not_apply_revocation.
#include <tabrix/descriptors/fta_content_management.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct FtaContentManagement {
    using record_t = tabrix_fta_content_management_dr_t;
    static constexpr uint8_t tag = 0x7e;
    static constexpr bool zero_filled = true;

    // Asks for the one byte parse reads; further bytes are let through unread, while length gives
    // back one byte.
    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        // The byte splits into 1 + 3 + 1 + 2 + 1 bits from the top: 0x7d gives user_defined 0,
        // do_not_scramble 1, remote access control 2 and do_not_apply_revocation 1.
        x.b_user_defined = r.flag();
        r.skip_bits(3);
        x.b_do_not_scramble = r.flag();
        x.i_control_remote_access_over_internet = uint8_t(r.bits(2));
        x.b_do_not_apply_revocation = r.flag();
        return true;
    }
    static size_t length(record_t&) { return 1; }
    static void write(Writer& w, const record_t& x) {
        // The reserved bits go out as ones, whatever values parse skipped.
        w.flag(x.b_user_defined).ones(3).flag(x.b_do_not_scramble);
        w.bits(2, x.i_control_remote_access_over_internet).flag(x.b_do_not_apply_revocation);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(FTAContentManagement, FtaContentManagement)
