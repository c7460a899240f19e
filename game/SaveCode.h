#pragma once
// The save code: everything the player owns and has reached, as a short text to carry to another
// phone or browser (a chat message, or copied by hand). Made of 32 characters that survive
// copying by hand (digits 2-9 and capital letters without I and O: no 0/O, no 1/l), in groups of
// five. It carries a format version and a CRC-32 that catches a mistyped or missing character;
// it is no lock: anyone can make a code for their own single-player game.
//
// Reading is strict: a code that is garbled, cut short, fails its checksum, comes from a newer
// version or holds a value out of the ranges below is refused as a whole. Reading is lenient only
// about what copying does to text: spaces, line breaks, dashes, lower case and full-width letters.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a code holds, as the game reads the store.
struct SaveProgress {
    int coin = 0;                        // 0 .. INT_MAX
    std::array<int, 3> levels{1, 1, 1};  // by ModuleType, 1 .. 15
    int raceLevel = 0;                   // 0 .. INT_MAX
    uint64_t skins = 0;                  // bit id set: skin id bought, ids 0 .. kMaxSkins - 1
    int worn = -1;                       // the skin worn, -1 for none
    int signInDay = 0;                   // streak day of the last claim, 1 .. 7; 0 when never signed in
    int64_t signInDate = 0;              // local day of that claim, days since 1970
    // "Music", "Shock", "Sound": -1 unset (each reader's default), 0 off, 1 on.
    std::array<int, 3> switches{-1, -1, -1};
    std::optional<int64_t> leftAt;  // when the game last went away, for offline gold (seconds since 1970)
    int offlineGold = 0;            // offline gold waiting to be collected
    int unpaidRun = 0;              // a run's gold its collect never paid
    bool unpaidLost = false;        // that run was lost

    int SkinCount() const;
    bool operator==(const SaveProgress&) const = default;
};

class SaveCode {
public:
    static constexpr int kVersion = 1;
    static constexpr int kMaxSkins = 63;
    static constexpr int64_t kLatestDay = 376'199;          // the last day of the year 2999
    static constexpr int64_t kLatestTime = 32'503'680'000;  // the start of the year 3000
    static constexpr const char* kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    static constexpr const char* kRefused = "存档码无效";  // what the player is told of any code refused

    // The code, grouped by dashes ("K3V9Q-...").
    static std::string Encode(const SaveProgress& progress);

    struct Read {
        std::optional<SaveProgress> progress;
        std::string why;  // for the log and the command line when refused
    };
    static Read Decode(std::string_view text);
    // The code's characters alone, as Decode reads them: no dashes or spaces, capitals, half width.
    static std::string Normalize(std::string_view text);
    // Whether the store could hold it (the ranges above); the reason when not.
    static std::optional<std::string> OutOfRange(const SaveProgress& progress);
};
