#pragma once
// Boxes filed in a uniform grid over x and z: a query looks only in the cells it covers, so what
// it costs follows what stands near it, not how much stands in the world. Boxes too large for the
// grid, or not finite (a data file may place things anywhere), are kept apart and every query
// returns them; a query too large or not finite returns every box. Callers test what they get
// exactly: the grid only rules out what cannot touch.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace eng {

class BoxGrid {
public:
    struct Box {
        Vec3 min, max;
    };
    explicit BoxGrid(float cell = 32) : cell_(cell) {}

    // Files entry id (a small number the caller hands out) under this box, wherever it stood.
    void Place(uint32_t id, const Box& box);
    void Remove(uint32_t id);
    // Every filed entry whose box overlaps this one (faces touching count), each once, in no set
    // order; out is replaced.
    void Query(const Box& box, std::vector<uint32_t>& out);
    bool Contains(uint32_t id) const { return id < entries_.size() && entries_[id].filed; }

private:
    struct Entry {
        Box box{};
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // cells covered; none while kept apart
        bool filed = false, apart = false;
        uint32_t seen = 0;
    };
    static constexpr long kMaxCells = 256;
    bool CellRange(const Box& box, int& x0, int& z0, int& x1, int& z1) const;
    static uint64_t Key(int x, int z) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
    }
    void Unfile(uint32_t id);

    float cell_;
    std::vector<Entry> entries_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
    std::vector<uint32_t> apart_;
    uint32_t stamp_ = 0;
};

}  // namespace eng
