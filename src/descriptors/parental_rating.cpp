// parental_rating_descriptor, tag 0x55: four-byte entries of a country code
// and a rating.
#include <tabrix/descriptors/parental_rating.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct ParentalRating {
    using record_t = tabrix_parental_rating_dr_t;
    static constexpr uint8_t tag = 0x55;
    static constexpr uint8_t capacity = 64;
    static constexpr uint8_t fits = 63;  // 63 entries fill 252 payload bytes

    static bool accept(const tabrix_descriptor_t& d) { return d.i_length % 4 == 0; }
    static bool parse(Reader& r, record_t& x) {
        x.i_ratings_number = uint8_t(r.remaining() / 4);
        for (unsigned i = 0; i < x.i_ratings_number; ++i) {
            x.rating[i].i_country_code = r.u24();
            x.rating[i].i_rating = r.u8();
        }
        return true;
    }
    static size_t length(record_t& x) {
        return 4u * codec::written(codec::lower(x.i_ratings_number, capacity), fits);
    }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < codec::written(x.i_ratings_number, fits); ++i)
            w.u24(x.rating[i].i_country_code).u8(x.rating[i].i_rating);
    }
    // A record with more entries than fit: the copy leaves out the ones
    // that were not written, as a decode of the payload does.
    static void duplicate(const record_t& x, tabrix_descriptor_t& d) { codec::duplicate_from_payload<ParentalRating>(x, d); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(ParentalRating, ParentalRating)
