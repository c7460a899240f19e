/*
 * Place turns a box into a range of cells and lists the id in each one, or in apart_ when
 * CellRange refuses it. The range stored in the entry is what Unfile later walks to take the id
 * out again, so entries_, cells_ and apart_ have to change together. Query writes its marks into
 * the entries, so even lookups change shared state.
 */
#include "engine/BoxGrid.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Cells know nothing of height, so this is where boxes far above or below each other are told
// apart.
bool Overlap(const BoxGrid::Box& a, const BoxGrid::Box& b) {
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.z <= b.max.z &&
           a.max.z >= b.min.z;
}

bool Finite(const BoxGrid::Box& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

}  // namespace

// The outputs are written only on success. With cells of 32, x from -1 to 40 gives columns -1 to
// 1; floor keeps negative positions out of column 0.
bool BoxGrid::CellRange(const Box& box, int& x0, int& z0, int& x1, int& z1) const {
    if (!Finite(box) || box.min.x > box.max.x || box.min.z > box.max.z) return false;
    const double limit = 1e9;  // cell numbers stay far inside an int
    const double fx0 = std::floor(box.min.x / cell_), fx1 = std::floor(box.max.x / cell_);
    const double fz0 = std::floor(box.min.z / cell_), fz1 = std::floor(box.max.z / cell_);
    if (std::fabs(fx0) > limit || std::fabs(fx1) > limit || std::fabs(fz0) > limit || std::fabs(fz1) > limit)
        return false;
    // Counted in doubles, as the product could overflow an int. 16 by 16 cells just pass, 17 by 16
    // do not.
    if ((fx1 - fx0 + 1) * (fz1 - fz0 + 1) > static_cast<double>(kMaxCells)) return false;
    x0 = static_cast<int>(fx0);
    x1 = static_cast<int>(fx1);
    z0 = static_cast<int>(fz0);
    z1 = static_cast<int>(fz1);
    return true;
}

void BoxGrid::Unfile(uint32_t id) {
    Entry& e = entries_[id];
    if (!e.filed) return;
    if (e.apart) {
        std::erase(apart_, id);
    } else {
        for (int x = e.x0; x <= e.x1; ++x)
            for (int z = e.z0; z <= e.z1; ++z) {
                auto it = cells_.find(Key(x, z));
                if (it == cells_.end()) continue;
                std::erase(it->second, id);
                // Emptied cells are dropped, or a box travelling far would leave a trail of them
                // in the map.
                if (it->second.empty()) cells_.erase(it);
            }
    }
    e.filed = false;
    e.apart = false;
}

void BoxGrid::Place(uint32_t id, const Box& box) {
    if (id >= entries_.size()) entries_.resize(static_cast<size_t>(id) + 1);
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    const bool inGrid = CellRange(box, x0, z0, x1, z1);
    Entry& e = entries_[id];
    // Most moves stay within the cells a box already covers.
    if (e.filed && inGrid && !e.apart && e.x0 == x0 && e.z0 == z0 && e.x1 == x1 && e.z1 == z1) {
        e.box = box;
        return;
    }
    // Must run before the new range is stored, since it finds the old cells through the old one.
    Unfile(id);
    Entry& fresh = entries_[id];
    fresh.box = box;
    fresh.filed = true;
    fresh.apart = !inGrid;
    if (!inGrid) {
        apart_.push_back(id);
        return;
    }
    fresh.x0 = x0;
    fresh.z0 = z0;
    fresh.x1 = x1;
    fresh.z1 = z1;
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) cells_[Key(x, z)].push_back(id);
}

void BoxGrid::Remove(uint32_t id) {
    if (id < entries_.size()) Unfile(id);
}

void BoxGrid::Query(const Box& box, std::vector<uint32_t>& out) {
    out.clear();
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    if (!CellRange(box, x0, z0, x1, z1)) {
        for (uint32_t id = 0; id < entries_.size(); ++id)
            if (entries_[id].filed) out.push_back(id);
        return;
    }
    if (++stamp_ == 0) {  // after four billion queries the marks start again
        for (Entry& e : entries_) e.seen = 0;
        stamp_ = 1;
    }
    out.insert(out.end(), apart_.begin(), apart_.end());
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            auto it = cells_.find(Key(x, z));
            if (it == cells_.end()) continue;
            for (uint32_t id : it->second) {
                Entry& e = entries_[id];
                // A box is listed in every cell it covers; the stamp lets only its first sighting
                // in this query through.
                if (e.seen == stamp_) continue;
                e.seen = stamp_;
                if (Overlap(e.box, box)) out.push_back(id);
            }
        }
}

}  // namespace eng
