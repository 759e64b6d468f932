// Byte strings of a payload kept in the tail of a decoded record: the codecs
// of loops of language-tagged texts (multilingual names, component texts)
// copy each text there as they read it, and point at the copy.
#pragma once

#include "descriptors/codec.h"

namespace tabrix::codec {

// Where the next text goes in the tail of a record: a tail as long as the
// payload holds every text it carries.
class TailTexts {
public:
    template <class R>
    explicit TailTexts(R& record) : next_(tail_of(record)) {}

    // A text of n bytes read from r: its copy, or null for an empty text;
    // false when it runs past the payload.
    bool take(Reader& r, uint8_t n, uint8_t*& text) {
        text = nullptr;
        if (!r.has(n)) return false;
        if (n == 0) return true;
        text = next_;
        r.copy(next_, n);
        next_ += n;
        return true;
    }
    // A length byte, then its text.
    bool take_sized(Reader& r, uint8_t& n, uint8_t*& text) {
        n = r.u8();
        return r.ok() && take(r, n, text);
    }

private:
    uint8_t* next_;
};

// The bytes of a caller's text that are written: none without a pointer.
inline uint8_t text_length(const uint8_t* text, uint8_t n) { return text ? n : 0; }
// A length byte and the text.
inline void write_sized(Writer& w, const uint8_t* text, uint8_t n) {
    const uint8_t k = text_length(text, n);
    w.u8(k).bytes(text, k);
}

}  // namespace tabrix::codec
