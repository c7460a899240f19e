/*
 * Turns a progress record into a short text and back. Encoding writes the version and the fields
 * as a string of bits, appends a checksum of those bits and spells every five bits as one
 * character. Decoding first strips what copying added, then reads the bits in the same order, and
 * hands out a progress only after layout, checksum and value ranges have all passed. Writer and
 * reader share no table of fields, so their two field functions must change together.
 */
#include "game/SaveCode.h"

#include <bit>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// The code's bits, most significant first. A number is its bit length in six bits, then its
// bits without the leading one's zeros, so small values stay short.
class BitWriter {
public:
    // Keeps just the low `bits` bits: Put(16, 4) writes 0000, so callers must pass values that
    // fit, as those accepted by OutOfRange do.
    void Put(uint64_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) bits_.push_back(((value >> i) & 1) != 0);
    }
    // Five takes nine bits, 000011 then 101; zero takes only the six length bits. Six bits count
    // to 63, so a value must stay below 2^63, which a mask of 63 skin ids just meets.
    void Number(uint64_t value) {
        const int length = static_cast<int>(std::bit_width(value));
        Put(static_cast<uint64_t>(length), 6);
        Put(value, length);
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out((bits_.size() + 7) / 8, 0);
        for (size_t i = 0; i < bits_.size(); ++i)
            if (bits_[i]) out[i / 8] = static_cast<uint8_t>(out[i / 8] | (0x80 >> (i % 8)));
        return out;
    }
    const std::vector<bool>& bits() const { return bits_; }

private:
    std::vector<bool> bits_;
};

class BitReader {
public:
    explicit BitReader(const std::vector<bool>& bits) : bits_(bits) {}
    std::optional<uint64_t> Take(int bits) {
        // at_ never passes the end, so the subtraction cannot wrap. A read that is too long
        // returns nothing and leaves the position alone.
        if (bits < 0 || static_cast<size_t>(bits) > bits_.size() - at_) return std::nullopt;
        uint64_t v = 0;
        for (int i = 0; i < bits; ++i) v = (v << 1) | (bits_[at_++] ? 1 : 0);
        return v;
    }
    // Refuses a number written longer than it needs: each value has one spelling.
    std::optional<uint64_t> Number() {
        const auto length = Take(6);
        if (!length || *length > 64) return std::nullopt;
        const auto v = Take(static_cast<int>(*length));
        // Length 3 followed by 011 is refused, since 3 needs only two bits.
        if (!v || static_cast<uint64_t>(std::bit_width(*v)) != *length) return std::nullopt;
        return v;
    }
    size_t at() const { return at_; }
    size_t left() const { return bits_.size() - at_; }

private:
    const std::vector<bool>& bits_;
    size_t at_ = 0;
};

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const uint8_t b : bytes) {
        crc ^= b;
        // 0u minus the low bit is all ones or zero, so the polynomial is mixed in only when the
        // bit shifted out is 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Five bits are exactly one character, so the version alone decides the first one: version 1 is
// digit 1, a '3'.
constexpr int kVersionBits = 5;
constexpr int kCrcBits = 32;
constexpr size_t kGroup = 5;

// The fields after the version, in their order in the code.
void PutFields(BitWriter& w, const SaveProgress& p) {
    w.Number(static_cast<uint64_t>(p.coin));
    for (const int level : p.levels) w.Put(static_cast<uint64_t>(level), 4);
    w.Number(static_cast<uint64_t>(p.raceLevel));
    w.Number(p.skins);
    // Shifted by one so that -1, for none, becomes 0; the highest id, 62, becomes 63 and still
    // fits six bits.
    w.Put(static_cast<uint64_t>(p.worn + 1), 6);
    w.Put(static_cast<uint64_t>(p.signInDay), 3);
    if (p.signInDay > 0) w.Number(static_cast<uint64_t>(p.signInDate));
    for (const int s : p.switches) w.Put(static_cast<uint64_t>(s + 1), 2);
    w.Put(p.leftAt ? 1 : 0, 1);
    if (p.leftAt) w.Number(static_cast<uint64_t>(*p.leftAt));
    w.Number(static_cast<uint64_t>(p.offlineGold));
    w.Number(static_cast<uint64_t>(p.unpaidRun));
    w.Put(p.unpaidLost ? 1 : 0, 1);
}

// A number read into an int field; false when absent or past INT_MAX.
bool ToInt(std::optional<uint64_t> v, int& out) {
    if (!v || *v > static_cast<uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(*v);
    return true;
}

// Mirrors PutFields step by step: a field added, moved or resized in one but not the other makes
// all later fields read from the wrong bits. On false, p may be half filled and must be dropped.
bool TakeFields(BitReader& r, SaveProgress& p) {
    if (!ToInt(r.Number(), p.coin)) return false;
    for (int& level : p.levels)
        if (!ToInt(r.Take(4), level)) return false;
    if (!ToInt(r.Number(), p.raceLevel)) return false;
    const auto skins = r.Number();
    if (!skins) return false;
    p.skins = *skins;
    int worn = 0;
    if (!ToInt(r.Take(6), worn)) return false;
    p.worn = worn - 1;
    if (!ToInt(r.Take(3), p.signInDay)) return false;
    if (p.signInDay > 0) {
        const auto date = r.Number();
        if (!date || *date > static_cast<uint64_t>(INT64_MAX)) return false;
        p.signInDate = static_cast<int64_t>(*date);
    }
    for (int& s : p.switches) {
        if (!ToInt(r.Take(2), s)) return false;
        // Two bits can also hold 3, which becomes 2 here and is refused later by OutOfRange.
        s -= 1;
    }
    const auto hasLeft = r.Take(1);
    if (!hasLeft) return false;
    if (*hasLeft) {
        const auto left = r.Number();
        if (!left || *left > static_cast<uint64_t>(INT64_MAX)) return false;
        p.leftAt = static_cast<int64_t>(*left);
    }
    if (!ToInt(r.Number(), p.offlineGold) || !ToInt(r.Number(), p.unpaidRun)) return false;
    const auto lost = r.Take(1);
    if (!lost) return false;
    p.unpaidLost = *lost != 0;
    return true;
}

int Digit(char c) {
    const char* at = std::strchr(SaveCode::kAlphabet, c);
    // strchr also finds the alphabet's closing zero, which would count as digit 32; hence the test
    // for it.
    return c != '\0' && at ? static_cast<int>(at - SaveCode::kAlphabet) : -1;
}

}  // namespace

int SaveProgress::SkinCount() const { return std::popcount(skins); }

std::optional<std::string> SaveCode::OutOfRange(const SaveProgress& p) {
    if (p.coin < 0) return "negative gold";
    for (const int level : p.levels)
        if (level < 1 || level > 15) return "a module level " + std::to_string(level) + " outside 1 to 15";
    if (p.raceLevel < 0) return "a negative race level";
    if (p.skins >> kMaxSkins) return "a skin id past " + std::to_string(kMaxSkins - 1);
    if (p.worn < -1 || p.worn >= kMaxSkins) return "a worn skin id " + std::to_string(p.worn);
    if (p.signInDay < 0 || p.signInDay > 7) return "a sign-in day " + std::to_string(p.signInDay);
    if (p.signInDay > 0 && (p.signInDate < 0 || p.signInDate > kLatestDay)) return "a sign-in date out of range";
    // PutFields leaves the date out when the day is 0, so such a date would be lost on the way
    // through a code.
    if (p.signInDay == 0 && p.signInDate != 0) return "a sign-in date without its day";
    for (const int s : p.switches)
        if (s < -1 || s > 1) return "a switch that is neither on, off nor unset";
    if (p.leftAt && (*p.leftAt < 0 || *p.leftAt > kLatestTime)) return "a leave time out of range";
    if (p.offlineGold < 0 || p.unpaidRun < 0) return "negative waiting gold";
    if (p.unpaidLost && p.unpaidRun == 0) return "a lost run without its gold";
    return std::nullopt;
}

std::string SaveCode::Encode(const SaveProgress& progress) {
    BitWriter body;
    body.Put(kVersion, kVersionBits);
    PutFields(body, progress);
    BitWriter all = body;
    // The checksum follows the last field bit directly, without byte alignment. A default progress
    // has 64 body bits, 96 with the checksum, and four zero bits pad it to 100: 20 characters in
    // four groups.
    all.Put(Crc32(body.Bytes()), kCrcBits);
    std::vector<bool> bits = all.bits();
    while (bits.size() % 5) bits.push_back(false);
    std::string out;
    for (size_t i = 0; i < bits.size(); i += 5) {
        int digit = 0;
        for (size_t k = 0; k < 5; ++k) digit = digit * 2 + (bits[i + k] ? 1 : 0);
        if (i > 0 && (i / 5) % kGroup == 0) out += '-';
        out += kAlphabet[digit];
    }
    return out;
}

// Walks the text as UTF-8, one code point per turn. Broken bytes and other foreign characters come
// out as '?', which is not in the alphabet, so Decode refuses the text instead of skipping over
// them.
std::string SaveCode::Normalize(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        uint32_t cp = 0;
        size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
        } else {
            out += '?';  // not UTF-8: never a code's character
            ++i;
            continue;
        }
        if (len > 1) {
            if (i + len > text.size()) {
                out += '?';
                break;
            }
            // The mask strips the length marker from the lead byte: 0x1F, 0x0F or 0x07 for two,
            // three or four bytes. The full-width A, bytes EF BC A1, gives 0xFF21 here and 0x41
            // after the subtraction below.
            cp = b & (0xFF >> (len + 1));
            bool ok = true;
            for (size_t k = 1; k < len; ++k) {
                const auto c = static_cast<unsigned char>(text[i + k]);
                ok = ok && (c & 0xC0) == 0x80;
                cp = (cp << 6) | (c & 0x3F);
            }
            if (!ok) {
                out += '?';
                // Only the lead byte is skipped, so an ordinary letter right after it is still
                // read.
                ++i;
                continue;
            }
        }
        i += len;
        // A chat app or an input method in full-width mode turns ASCII into its full-width forms.
        if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;
        // Tested after the width change, so a full-width hyphen, 0xFF0D, has already become '-'
        // and is dropped too. The wide space 0x3000 lies outside that range and needs its own
        // test.
        if (cp == 0x3000 || cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == '-' || cp == 0x2010 ||
            cp == 0x2013 || cp == 0x2014 || cp == 0xFEFF || cp == 0x200B)
            continue;
        if (cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
        out += cp < 0x80 ? static_cast<char>(cp) : '?';
    }
    return out;
}

SaveCode::Read SaveCode::Decode(std::string_view text) {
    const std::string code = Normalize(text);
    if (code.empty()) return {std::nullopt, "empty"};
    std::vector<bool> bits;
    for (const char c : code) {
        const int digit = Digit(c);
        if (digit < 0) return {std::nullopt, std::string("the character '") + c + "' is not in a save code"};
        for (int k = 4; k >= 0; --k) bits.push_back(((digit >> k) & 1) != 0);
    }
    BitReader r(bits);
    const auto version = r.Take(kVersionBits);
    if (!version || *version == 0) return {std::nullopt, "not a save code"};
    if (*version > static_cast<uint64_t>(kVersion))
        return {std::nullopt, "made by a newer version of the game (format " + std::to_string(*version) + ")"};
    SaveProgress p;
    if (!TakeFields(r, p) || r.left() < kCrcBits) return {std::nullopt, "cut short or garbled"};
    // Reading began at bit 0, so this count includes the version, which the checksum covers as
    // well.
    const size_t bodyBits = r.at();
    const auto crc = r.Take(kCrcBits);
    // What is left only pads to the last character: fewer than five bits, all zero.
    if (!crc || r.left() >= 5) return {std::nullopt, "cut short or garbled"};
    // Padding bits that are set are refused, or one progress could be spelled in several ways.
    // With nothing left, Take(0) gives 0 and passes.
    const auto pad = r.Take(static_cast<int>(r.left()));
    if (!pad || *pad != 0) return {std::nullopt, "cut short or garbled"};
    BitWriter body;
    // Copied into a writer so that Bytes pads the last byte just as it did in Encode.
    for (size_t i = 0; i < bodyBits; ++i) body.Put(bits[i] ? 1 : 0, 1);
    if (Crc32(body.Bytes()) != *crc)
        return {std::nullopt, "its checksum does not match (a character is wrong or missing)"};
    // A matching checksum says nothing about ranges: four bits can hold level 0, for one.
    if (const auto why = OutOfRange(p)) return {std::nullopt, "it holds " + *why};
    return {p, ""};
}
