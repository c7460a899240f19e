#pragma once
// What the ball writes while it flies: the distances and the ring points the run's gold is
// computed from. Starts at zero with each scene.
struct RunRecord {
    float affixedDis = 0;       // flown close to the ground
    float unAffixedDis = 0;     // flown high
    int annulusCount = 0;       // rings passed
    int affixed_annulus = 0;    // ring points while close to the ground
    int unaffixed_annulus = 0;  // ring points while high
};
