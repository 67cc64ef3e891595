/*
 * Walks a TrueType file the way stb_truetype will and refuses it at the first table, character map
 * or outline that stb could not read within bounds. Run goes through the table directory, the
 * metrics, the character map and then the glyph of each character to be baked; the order matters,
 * because each stage uses offsets and counts that the earlier ones checked and stored. Glyph and
 * CompositeGlyph call each other for glyphs built from parts and pass the resulting point range
 * back up. The first failure leaves its message in why_, which CheckTrueTypeFile hands to the
 * caller.
 */
#include "engine/render/FontFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace ls {

namespace {
constexpr int kMaxCompositeDepth = 8;  // stb follows composite parts without a limit: a cycle never ends

// A table's place in the file. Directory checks that it fits before storing it, so for a stored
// table end() is at most the file size.
struct Range {
    size_t offset = 0, length = 0;
    bool found = false;
    size_t end() const { return offset + length; }
};

// Packs four characters in file order to compare with U32: "cmap" becomes 0x636D6170. The fifth
// array element is the literal's terminator.
constexpr uint32_t Tag(const char (&t)[5]) {
    return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) |
           (uint32_t(uint8_t(t[2])) << 8) | uint8_t(t[3]);
}

class Checker {
public:
    Checker(const uint8_t* d, size_t n) : d_(d), n_(n) {}

    bool Run(float pixelHeight, int atlasSize) {
        if (!Directory() || !Metrics() || !Cmap()) return false;
        atlas_ = atlasSize;
        // Pixels per font unit, as stb computes it for a pixel height: 32 pixels with ascent 1900
        // and descent -500 give 32 / 2400. Metrics has already refused a difference of zero or
        // less, so the division holds.
        scale_ = pixelHeight / float(S16(hhea_.offset + 4) - S16(hhea_.offset + 6));
        for (uint32_t c = 32; c < 256; ++c) {
            // Jumps over 127 to 159, leaving the 95 + 96 codes that Font::LoadMemory bakes.
            if (c == 127) c = 160;
            Box box;
            if (!Glyph(GlyphFor(c), 0, box)) return false;
        }
        return true;
    }
    const char* why() const { return why_; }

private:
    // The readers are big-endian and yield 0 past the end of the file. They know nothing of tables
    // or glyphs, so callers still compare positions with the end of the structure they are
    // walking.
    uint32_t U8(size_t at) const { return at < n_ ? d_[at] : 0; }
    uint32_t U16(size_t at) const { return at + 2 <= n_ ? (uint32_t(d_[at]) << 8) | d_[at + 1] : 0; }
    // The cast restores the sign: 0xFFFE reads as -2.
    int32_t S16(size_t at) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(size_t at) const { return at + 4 <= n_ ? (U16(at) << 16) | U16(at + 2) : 0; }
    // Keeps only the pointer, so pass string literals. The constant false lets a check fail in a
    // single return statement.
    bool Fail(const char* why) {
        why_ = why;
        return false;
    }

    bool Directory() {
        if (n_ < 12) return Fail("not a TrueType font");
        if (U32(0) != 0x00010000u && U32(0) != Tag("true"))
            return Fail("not a TrueType font (CFF outlines are not read)");
        const size_t tables = U16(4);
        // The header takes 12 bytes and each record 16, so ten tables need 172 bytes.
        if (tables == 0 || 12 + tables * 16 > n_) return Fail("the table directory runs past the file");
        const std::pair<uint32_t, Range*> wanted[] = {
            {Tag("cmap"), &cmap_}, {Tag("glyf"), &glyf_}, {Tag("head"), &head_}, {Tag("hhea"), &hhea_},
            {Tag("hmtx"), &hmtx_}, {Tag("loca"), &loca_}, {Tag("maxp"), &maxp_}};
        for (size_t i = 0; i < tables; ++i) {
            const size_t rec = 12 + i * 16;
            const Range r{U32(rec + 8), U32(rec + 12), true};
            // Added in 64 bits, because two 32-bit values could wrap a 32-bit size_t and appear to
            // fit.
            if (uint64_t(r.offset) + r.length > n_) return Fail("a table lies outside the file");
            // stb takes the first table of each tag.
            for (auto [tag, slot] : wanted)
                if (U32(rec) == tag && !slot->found) *slot = r;
        }
        for (auto [tag, slot] : wanted)
            if (!slot->found)
                return Fail("a table the font needs is missing (cmap, glyf, head, hhea, hmtx, loca, maxp)");
        return true;
    }

    bool Metrics() {
        // These lengths cover the header fields read below, the furthest being at byte 50 of head,
        // 34 of hhea and 4 of maxp.
        if (head_.length < 54 || hhea_.length < 36 || maxp_.length < 6)
            return Fail("a font header is cut short");
        const int32_t locFormat = S16(head_.offset + 50);
        if (locFormat != 0 && locFormat != 1) return Fail("unknown glyph location format");
        longLoca_ = locFormat == 1;
        glyphs_ = U16(maxp_.offset + 4);
        if (glyphs_ == 0) return Fail("the font has no glyphs");
        // There is one location more than there are glyphs, since a glyph ends where the next
        // begins: 100 glyphs need 202 bytes in the short format and 404 in the long.
        if (loca_.length < (size_t(glyphs_) + 1) * (longLoca_ ? 4 : 2))
            return Fail("glyph locations cut short");
        size_t previous = 0;
        // Includes the extra last entry. Offsets that never fall and stay inside glyf let Glyph
        // subtract neighbours without wrapping.
        for (uint32_t g = 0; g <= glyphs_; ++g) {
            const size_t at = GlyphOffset(g);
            if (at < previous || at > glyf_.length) return Fail("a glyph lies outside the glyph table");
            previous = at;
        }
        const uint32_t longMetrics = U16(hhea_.offset + 34);
        if (longMetrics == 0) return Fail("the font has no horizontal metrics");
        // Glyphs past the long records store only a 2-byte bearing: 100 glyphs with 40 long
        // records need 160 + 120 = 280 bytes.
        const size_t shortMetrics = glyphs_ > longMetrics ? glyphs_ - longMetrics : 0;
        if (hmtx_.length < 4 * size_t(longMetrics) + 2 * shortMetrics)
            return Fail("horizontal metrics cut short");
        if (S16(hhea_.offset + 4) - S16(hhea_.offset + 6) <= 0)
            return Fail("the font's ascent is not above its descent");
        return true;
    }

    // The short format stores half the offset, so an entry of 150 means byte 300.
    size_t GlyphOffset(uint32_t g) const {
        return longLoca_ ? U32(loca_.offset + 4 * size_t(g)) : 2 * size_t(U16(loca_.offset + 2 * size_t(g)));
    }

    // The Unicode subtables stb may choose (it takes the last): each must lie inside cmap and hold what
    // its lookup reads.
    bool Cmap() {
        if (cmap_.length < 4) return Fail("character map cut short");
        const size_t records = U16(cmap_.offset + 2);
        if (4 + 8 * records > cmap_.length) return Fail("character map cut short");
        for (size_t i = 0; i < records; ++i) {
            const size_t rec = cmap_.offset + 4 + 8 * i;
            const uint32_t platform = U16(rec), encoding = U16(rec + 2);
            // Accepts platform 0 (Unicode) and platform 3 (Microsoft) with encoding 1 or 10; other
            // subtables are skipped unchecked because stb passes over them.
            if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
            const uint64_t at = uint64_t(cmap_.offset) + U32(rec + 4);
            // The bound comes first, so Subtable can read the format and subtract the position
            // from the table's end without wrapping.
            if (at + 4 > cmap_.end() || !Subtable(static_cast<size_t>(at))) return Fail("bad character map");
            // Overwritten by each later match, so GlyphFor reads the same last subtable as stb.
            indexMap_ = static_cast<size_t>(at);
        }
        if (!indexMap_) return Fail("no Unicode character map");
        return true;
    }

    // Checks one subtable against the bytes left in cmap, which matters because GlyphFor and stb
    // then index it without further tests against the table's end.
    bool Subtable(size_t at) {
        const size_t room = cmap_.end() - at;
        switch (U16(at)) {
            case 0:
                return room >= 6 && U16(at + 2) <= room;
            case 6:
                return room >= 10 && 10 + 2 * size_t(U16(at + 8)) <= room;
            case 4: {
                if (room < 14) return false;
                // The file stores twice the segment count. Four 2-byte arrays of that many entries
                // follow, plus a 2-byte pad, hence 16 + 8 * segs with the 14-byte header.
                const size_t segs = U16(at + 6) / 2;
                if (segs == 0 || 16 + 8 * segs > room) return false;
                // The binary search steps by these, as stored: they must be the ones segCount implies.
                size_t range = 1, selector = 0;
                while (range * 2 <= segs) range *= 2, ++selector;
                // For 5 segments range is 4 and selector 2, so the stored values must be 8, 2 and
                // 2 * (5 - 4) = 2.
                if (U16(at + 8) != 2 * range || U16(at + 10) != selector ||
                    U16(at + 12) != 2 * (segs - range))
                    return false;
                for (size_t s = 0; s < segs; ++s) {
                    const uint32_t end = U16(at + 14 + 2 * s), start = U16(at + 16 + 2 * segs + 2 * s);
                    const size_t rangeAt = at + 16 + 6 * segs + 2 * s;
                    // Sorted segments: stb's binary search then finds the segment this check reads.
                    if (start > end || (s > 0 && end <= U16(at + 12 + 2 * s))) return false;
                    const uint32_t offset = U16(rangeAt);
                    // The offset counts from its own position in the file. A segment from 65 to 90
                    // reads its last glyph number 50 bytes further on, so 52 bytes must lie inside
                    // cmap.
                    if (offset != 0 && rangeAt + offset + 2 * size_t(end - start) + 2 > cmap_.end())
                        return false;
                }
                return true;
            }
            case 12:
            case 13: {
                if (room < 16) return false;
                // Held in 64 bits so that 12 * groups cannot wrap for a huge stored count.
                const uint64_t groups = U32(at + 12);
                if (16 + 12 * groups > room) return false;
                for (uint64_t i = 0; i < groups; ++i) {
                    const size_t g = at + 16 + 12 * size_t(i);
                    // g - 8 is the last character of the previous 12-byte group, so groups must
                    // rise without overlapping.
                    if (U32(g) > U32(g + 4) || (i > 0 && U32(g) <= U32(g - 8)))
                        return false;  // sorted, apart
                }
                return true;
            }
            default:
                return false;  // stb asserts on the others
        }
    }

    uint32_t GlyphFor(uint32_t c) const;

    // The range of a glyph's points as stb computes them (16-bit after each step), for the transforms of
    // the composites that use it.
    struct Box {
        // Starts inverted, so the first Add sets both ends of each axis to that point, and a glyph
        // without points stays empty().
        int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        bool empty() const { return x0 > x1; }
        void Add(int32_t x, int32_t y) {
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    };

    // Checks one glyph and widens box by its points. Characters enter at depth 0 and parts one
    // deeper, so the limit stops a composite that contains itself.
    bool Glyph(uint32_t g, int depth, Box& box) {
        if (depth > kMaxCompositeDepth) return Fail("composite glyphs nest too deep");
        // stb reads the metrics of any glyph a character maps to, past the count too.
        if (g >= glyphs_) return Fail("a character maps to a glyph past the font's glyph count");
        const size_t begin = GlyphOffset(g), end = GlyphOffset(g + 1);
        // No data means a blank glyph such as a space; box stays empty.
        if (begin == end) return true;
        // The header is a contour count and four box edges, 2 bytes each.
        if (end - begin < 10) return Fail("a glyph is cut short");
        const size_t at = glyf_.offset + begin;
        const int32_t x0 = S16(at + 2), y0 = S16(at + 4), x1 = S16(at + 6), y1 = S16(at + 8);
        if (x0 > x1 || y0 > y1) return Fail("a glyph's box is inverted");
        // Compared in pixels: at 32 / 2400 pixels per unit, a box 2000 units wide takes about 27
        // of the atlas's 512 pixels.
        if (float(x1 - x0) * scale_ > float(atlas_) || float(y1 - y0) * scale_ > float(atlas_))
            return Fail("a glyph is larger than the glyph atlas");
        const int32_t contours = S16(at);
        if (contours > 0 && !SimpleGlyph(at, glyf_.offset + end, contours, box)) return false;
        if (contours < 0 && !CompositeGlyph(at + 10, glyf_.offset + end, depth, box)) return false;
        // stb sizes the glyph's bitmap by the box it declares and rasterises the outline: an outline past
        // the box starts above the bitmap, which trips stb's rasteriser.
        if (!box.empty() && (box.x0 < x0 || box.x1 > x1 || box.y0 < y0 || box.y1 > y1))
            return Fail("a glyph's outline leaves its box");
        return true;
    }

    // Contour ends, instructions, flags (with repeats) and coordinates, exactly as stb walks them.
    bool SimpleGlyph(size_t at, size_t end, int32_t contours, Box& box) {
        size_t p = at + 10;
        // Room for the contour ends and the 2-byte instruction length that follows them.
        if (p + 2 * size_t(contours) + 2 > end) return Fail("a glyph is cut short");
        uint32_t last = 0;
        for (int32_t i = 0; i < contours; ++i) {
            const uint32_t e = U16(p + 2 * size_t(i));
            if (i > 0 && e <= last) return Fail("a glyph's contours are out of order");
            last = e;
        }
        // Contour ends are point indices, so the last one plus one is the number of points.
        const size_t points = size_t(last) + 1;
        p += 2 * size_t(contours);
        // Skips the instructions without a test here; if that lands past the glyph, the first flag
        // read below fails, as there is at least one point.
        p += 2 + U16(p);
        // flags_ and xs_ are scratch shared by all glyphs. That works for nested composites
        // because this method never recurses and keeps nothing in them afterwards.
        flags_.resize(points);
        size_t repeat = 0;
        uint8_t flags = 0;
        for (size_t i = 0; i < points; ++i) {
            if (repeat == 0) {
                if (p + 1 > end) return Fail("a glyph is cut short");
                flags = static_cast<uint8_t>(U8(p++));
                // Bit 8 says a count follows: a count of 3 applies the flag to this point and the
                // next three.
                if (flags & 8) {
                    if (p + 1 > end) return Fail("a glyph is cut short");
                    repeat = U8(p++);
                }
            } else {
                --repeat;
            }
            flags_[i] = flags;
        }
        // x deltas, then y deltas: a byte (its sign in the flags), a repeat of the last, or 16 bits.
        xs_.resize(points);
        for (int axis = 0; axis < 2; ++axis) {
            const uint8_t shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
            int32_t v = 0;
            for (size_t i = 0; i < points; ++i) {
                const uint8_t f = flags_[i];
                if (f & shortBit) {
                    if (p + 1 > end) return Fail("a glyph is cut short");
                    const int32_t d = int32_t(U8(p++));
                    // For a one-byte delta the second bit is the sign: a byte of 20 adds 20 when
                    // it is set and subtracts 20 when it is clear. Without the byte, that bit
                    // means the coordinate is unchanged.
                    v += (f & sameBit) ? d : -d;
                } else if (!(f & sameBit)) {
                    if (p + 2 > end) return Fail("a glyph is cut short");
                    v += S16(p);
                    p += 2;
                }
                // Wraps as a 16-bit store does: 32767 + 1 becomes -32768.
                const int32_t stored = static_cast<int16_t>(v);
                if (axis == 0)
                    xs_[i] = stored;
                else
                    box.Add(xs_[i], stored);
            }
        }
        // stb looks one point ahead of a contour that starts off the curve: past the end for a last
        // contour of one such point.
        const size_t lastStart = contours > 1 ? size_t(U16(at + 10 + 2 * size_t(contours - 2))) + 1 : 0;
        // flags still holds the last point's flag here, and bit 1 marks a point on the curve.
        // Contour ends 3 and 4 give 5 points and a lastStart of 4, so the last contour is a single
        // point.
        if (lastStart == points - 1 && !(flags & 1)) return Fail("a glyph ends with a lone off-curve point");
        return true;
    }

    bool CompositeGlyph(size_t p, size_t end, int depth, Box& box) {
        for (;;) {
            if (p + 4 > end) return Fail("a composite glyph is cut short");
            const uint32_t flags = U16(p), part = U16(p + 2);
            // stb places parts by offsets only; matched points it does not handle.
            if (!(flags & 2)) return Fail("a composite glyph places a part by matched points");
            p += 4;
            float m[6] = {1, 0, 0, 1, 0, 0};
            // Offsets take two words or two signed bytes; then come one, two or four scale values
            // of 2 bytes each, or none.
            const size_t args = (flags & 1) ? 4 : 2;
            const size_t scales = (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (p + args + scales > end) return Fail("a composite glyph is cut short");
            m[4] = float((flags & 1) ? S16(p) : int8_t(U8(p)));
            m[5] = float((flags & 1) ? S16(p + 2) : int8_t(U8(p + 1)));
            p += args;
            // Fixed point with 14 fraction bits: 0x4000 is 1.0 and 0x2000 is 0.5.
            auto f2dot14 = [&](size_t k) { return float(S16(p + 2 * k)) / 16384.0f; };
            if (flags & 8) m[0] = m[3] = f2dot14(0);
            if (flags & 64) m[0] = f2dot14(0), m[3] = f2dot14(1);
            if (flags & 128) m[0] = f2dot14(0), m[1] = f2dot14(1), m[2] = f2dot14(2), m[3] = f2dot14(3);
            p += scales;
            Box partBox;
            if (!Glyph(part, depth + 1, partBox)) return false;
            // An empty part is left out, because its corners would be the untouched INT32 limits.
            if (!partBox.empty() && !Place(partBox, m, box)) return false;
            // Bit 32 says that another part follows.
            if (!(flags & 32)) return true;
        }
    }

    // stb moves a part's points into 16 bits: x' = |(a, b)| (a x + c y + e), y' = |(c, d)| (b x + d y + f).
    bool Place(const Box& part, const float (&m)[6], Box& box) {
        // The four corners are enough, since a linear map takes its extremes there. The scale also
        // multiplies the offset: with scale 0.5 and offset 100, x = 200 goes to 0.5 * (100 + 100)
        // = 100.
        const float sx = std::sqrt(m[0] * m[0] + m[1] * m[1]), sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
        for (int32_t x : {part.x0, part.x1})
            for (int32_t y : {part.y0, part.y1}) {
                const float fx = sx * (m[0] * float(x) + m[2] * float(y) + m[4]);
                const float fy = sy * (m[1] * float(x) + m[3] * float(y) + m[5]);
                if (!(fx >= -32768.0f && fx <= 32767.0f && fy >= -32768.0f && fy <= 32767.0f))
                    return Fail("a composite glyph moves a part past 16-bit coordinates");
                box.Add(static_cast<int32_t>(fx), static_cast<int32_t>(fy));
            }
        return true;
    }

    // Borrowed from the caller, so the bytes must outlive the checker.
    const uint8_t* d_;
    size_t n_;
    Range cmap_, glyf_, head_, hhea_, hmtx_, loca_, maxp_;
    size_t indexMap_ = 0;
    uint32_t glyphs_ = 0;
    bool longLoca_ = false;
    float scale_ = 0;
    int atlas_ = 0;
    const char* why_ = "";
    std::vector<uint8_t> flags_;
    std::vector<int32_t> xs_;
};

// The glyph stb's lookup will find for `c` in the chosen subtable, read the same way (already checked).
uint32_t Checker::GlyphFor(uint32_t c) const {
    const size_t m = indexMap_;
    switch (U16(m)) {
        case 0:
            // The map starts after a 6-byte header, so a length of 262 covers codes 0 to 255.
            return c + 6 < U16(m + 2) ? U8(m + 6 + c) : 0;
        case 6: {
            const uint32_t first = U16(m + 6), count = U16(m + 8);
            return c >= first && c < first + count ? U16(m + 10 + 2 * (c - first)) : 0;
        }
        case 4: {
            const size_t segs = U16(m + 6) / 2;
            // A linear scan finds the segment stb's binary search does, because Subtable required
            // sorted segments.
            for (size_t s = 0; s < segs; ++s) {
                const uint32_t end = U16(m + 14 + 2 * s), start = U16(m + 16 + 2 * segs + 2 * s);
                if (c > end) continue;
                if (c < start) return 0;
                const size_t rangeAt = m + 16 + 6 * segs + 2 * s;
                const uint32_t offset = U16(rangeAt);
                // The delta is added modulo 65536: code 65 with 0xFFE4 gives glyph 37.
                if (offset == 0) return (c + U16(m + 16 + 4 * segs + 2 * s)) & 0xffff;
                return U16(rangeAt + offset + 2 * (c - start));
            }
            return 0;
        }
        default: {  // 12 and 13
            const uint32_t groups = U32(m + 12);
            for (uint32_t i = 0; i < groups; ++i) {
                const size_t g = m + 16 + 12 * size_t(i);
                const uint32_t first = U32(g), last = U32(g + 4), glyph = U32(g + 8);
                // Format 12 counts up through a group and 13 gives the whole group one glyph: for
                // 65 to 90 starting at glyph 36, code 67 gives 38 or 36.
                if (c >= first && c <= last) return U16(m) == 12 ? glyph + (c - first) : glyph;
            }
            return 0;
        }
    }
}
}  // namespace

// Leaves error unchanged when the file passes.
bool CheckTrueTypeFile(const uint8_t* data, size_t size, float pixelHeight, int atlasSize,
                       std::string& error) {
    Checker c(data, size);
    if (c.Run(pixelHeight, atlasSize)) return true;
    error = c.why();
    return false;
}

}  // namespace ls
