/*
 * Checks each requested name against the registered list, counts it, and queues it in one
 * process-wide state until the queue is taken.
 */
#include "engine/SoundEffects.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"

namespace eng {

namespace {

struct State {
    std::vector<std::string> names;
    std::vector<std::string> pending;
    // The transparent comparator lets playCount search by string_view without building a string.
    std::map<std::string, int, std::less<>> counts;
    int total = 0;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void SoundEffects::SetNames(std::vector<std::string> names) { S().names = std::move(names); }

const std::vector<std::string>& SoundEffects::Names() { return S().names; }

void SoundEffects::Play(std::string_view name) {
    const auto& names = Names();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        Log::Error("sound: no effect \"" + std::string(name) + "\"");
        return;
    }
    State& s = S();
    // Counted before the cap below: six accepted plays between two takes add 6 to the total but
    // queue only 4.
    ++s.total;
    ++s.counts[std::string(name)];
    // Nobody reads them headless; a burst beyond the voices would not sound anyway.
    if (s.pending.size() < static_cast<size_t>(kVoices)) s.pending.emplace_back(name);
}

// Leaves the queue empty, which makes room for kVoices new requests.
std::vector<std::string> SoundEffects::TakeRequests() { return std::exchange(S().pending, {}); }

int SoundEffects::playCount(std::string_view name) {
    const auto it = S().counts.find(name);
    return it == S().counts.end() ? 0 : it->second;
}

int SoundEffects::totalCount() { return S().total; }

// The registered names stay, so Play still accepts them afterwards.
void SoundEffects::ResetForTests() {
    State& s = S();
    s.pending.clear();
    s.counts.clear();
    s.total = 0;
}

}  // namespace eng
