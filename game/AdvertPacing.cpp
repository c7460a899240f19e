/*
 * Answers show, wait or drop from one process-wide record, which RunEnded, Shown, VideoEnded and
 * Tapped write and Decide only reads.
 */
#include "game/AdvertPacing.h"

namespace {

struct Record {
    int runs = 0;
    int runsAtLast = 0;
    bool shownOnce = false;
    double lastAdvertAt = 0;  // the last interstitial or the end of the last video
    bool anyAdvert = false;
    double lastTapAt = 0;
    bool anyTap = false;
};

Record& R() {
    static Record r;
    return r;
}

}  // namespace

AdvertPacing::Verdict AdvertPacing::Decide(const Facts& f) {
    const Record& r = R();
    // The first match wins, so a request during a run is dropped even with a panel up.
    if (f.playing) return Verdict::Drop;
    if (f.panelUp) return Verdict::Wait;
    if (r.runs == 0) return Verdict::Drop;
    // With the last one shown at run 3, run 4 gives 1 < 2 and drops; run 5 passes.
    if (r.shownOnce && r.runs - r.runsAtLast < kRunsBetween) return Verdict::Drop;
    if (r.anyAdvert && f.now - r.lastAdvertAt < kSpacing) return Verdict::Drop;
    if (r.anyTap && f.now - r.lastTapAt < kAfterTap) return Verdict::Wait;
    return Verdict::Show;
}

void AdvertPacing::RunEnded() { ++R().runs; }

void AdvertPacing::Shown(double now) {
    Record& r = R();
    r.shownOnce = true;
    r.runsAtLast = r.runs;
    r.anyAdvert = true;
    r.lastAdvertAt = now;
}

void AdvertPacing::VideoEnded(double now) {
    // shownOnce and runsAtLast stay untouched: a video restarts the 60 seconds, not the count of
    // runs.
    R().anyAdvert = true;
    R().lastAdvertAt = now;
}

void AdvertPacing::Tapped(double now) {
    R().anyTap = true;
    R().lastTapAt = now;
}

int AdvertPacing::runsEnded() { return R().runs; }

void AdvertPacing::ResetForTests() { R() = Record{}; }
