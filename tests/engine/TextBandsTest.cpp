// Tall text split into bands: the bands cover every row once, and under a scroll view's clip the
// parts left meet edge to edge, each showing the rows of its own texture that are on screen.
#include <gtest/gtest.h>

#include <vector>

#include "engine/gl/TextBands.h"

namespace {

using eng::gl::BandSpan;
using eng::gl::ClipRect;
using eng::gl::SplitBands;
using eng::gl::TexturedRect;

TEST(TextBands, SplitCoversEveryRowInBandsOfTheLimit) {
    struct Case {
        int height, limit;
        std::vector<BandSpan> want;
    };
    const Case cases[] = {
        {0, 256, {}},
        {-5, 256, {}},
        {100, 256, {{0, 100}}},
        {256, 256, {{0, 256}}},
        {257, 256, {{0, 256}, {256, 1}}},
        {600, 256, {{0, 256}, {256, 256}, {512, 88}}},
        {3, 0, {{0, 1}, {1, 1}, {2, 1}}},  // a nonsense limit still ends
    };
    for (const Case& c : cases) EXPECT_EQ(SplitBands(c.height, c.limit), c.want) << c.height << "/" << c.limit;
}

TEST(TextBands, ClippedBandsMeetAndShowTheirOwnRows) {
    // A 300 x 600 text at (10, 20) in bands of 256, seen through a view from y 100 to 400 that
    // also cuts 50 pixels off its left.
    const float x = 10, y = 20, clipX0 = 60, clipY0 = 100, clipX1 = 1000, clipY1 = 400;
    std::vector<TexturedRect> kept;
    for (const BandSpan& b : SplitBands(600, 256)) {
        TexturedRect r{x, y + float(b.top), 300, float(b.height), 0, 0, 1, 1};
        if (ClipRect(r, clipX0, clipY0, clipX1, clipY1)) kept.push_back(r);
    }
    ASSERT_EQ(kept.size(), 2u) << "the third band lies wholly below the view";
    // Rows 80..256 of the first band, rows 0..124 of the second.
    EXPECT_FLOAT_EQ(kept[0].y, clipY0);
    EXPECT_FLOAT_EQ(kept[0].h, 176);
    EXPECT_FLOAT_EQ(kept[0].v0, 80.0f / 256);
    EXPECT_FLOAT_EQ(kept[0].v1, 1);
    EXPECT_FLOAT_EQ(kept[1].y, kept[0].y + kept[0].h) << "a seam between the bands";
    EXPECT_FLOAT_EQ(kept[1].h, 124);
    EXPECT_FLOAT_EQ(kept[1].v0, 0);
    EXPECT_FLOAT_EQ(kept[1].v1, 124.0f / 256);
    for (const TexturedRect& r : kept) {
        EXPECT_FLOAT_EQ(r.x, clipX0);
        EXPECT_FLOAT_EQ(r.w, 250);
        EXPECT_FLOAT_EQ(r.u0, 50.0f / 300);
        EXPECT_FLOAT_EQ(r.u1, 1);
    }
}

TEST(TextBands, ClipKeepsMirroredCoordinatesMirrored) {
    TexturedRect r{0, 0, 100, 100, 1, 0, 0, 1};
    ASSERT_TRUE(ClipRect(r, 25, 0, 100, 50));
    EXPECT_FLOAT_EQ(r.u0, 0.75f);
    EXPECT_FLOAT_EQ(r.u1, 0);
    EXPECT_FLOAT_EQ(r.v1, 0.5f);
    TexturedRect edge{0, 0, 100, 100, 0, 0, 1, 1};
    EXPECT_FALSE(ClipRect(edge, 100, 0, 200, 100)) << "touching the edge leaves nothing";
}

}  // namespace
