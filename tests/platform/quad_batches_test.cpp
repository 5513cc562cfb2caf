#include "platform/sdl/quad_batches.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::BatchedQuad;

// Quads by letter: the letter is the program (texture 0), the place a 10×10 square on a grid of
// 100-pixel cells unless given; a draw is written as its quads' indices, e.g. "02|1".
struct Case {
    const char* name;
    std::vector<BatchedQuad> quads;
    std::string draws;
};

BatchedQuad at(int program, float x, float y, unsigned texture = 0) {
    return {program, texture, {x, y, 10.0f, 10.0f}};
}

std::string draws(const std::vector<BatchedQuad>& quads) {
    const platform::QuadBatches batches = platform::batchQuads(quads);
    std::string text;
    size_t next = 0;
    for (const platform::QuadRun& run : batches.runs) {
        if (!text.empty()) text += '|';
        EXPECT_EQ(run.first, next);
        next += run.count;
        for (size_t i = run.first; i < run.first + run.count; ++i) {
            const BatchedQuad& q = quads[batches.order[i]];
            EXPECT_EQ(q.program, run.program);
            EXPECT_EQ(q.texture, run.texture);
            text += std::to_string(batches.order[i]);
        }
    }
    EXPECT_EQ(next, quads.size());
    return text;
}

TEST(QuadBatches, GroupsQuadsOfOneKindUnlessSomethingBetweenCoversThem) {
    const std::vector<Case> cases = {
        {"nothing to draw", {}, ""},
        {"one kind apart", {at(0, 0, 0), at(0, 100, 0), at(0, 200, 0)}, "012"},
        // Cards with labels side by side: the cards in one draw, the labels in another.
        {"kinds interleaved apart",
         {at(1, 0, 0), at(2, 0, 0), at(1, 100, 0), at(2, 100, 0)},
         "02|13"},
        {"a quad under one between stays after it",
         {at(1, 0, 0), at(2, 100, 0), at(1, 105, 5)},
         "0|1|2"},
        {"a quad moves back past what it misses, not past what it covers",
         {at(1, 0, 0), at(2, 100, 0), at(3, 200, 0), at(1, 205, 5)},
         "0|1|2|3"},
        {"one texture to a draw", {at(3, 0, 0, 7), at(3, 100, 0, 8), at(3, 200, 0, 7)}, "02|1"},
        {"edges a pixel apart count as touching",
         {at(1, 0, 0), at(2, 10.5f, 0), at(1, 21, 0)},
         "0|1|2"},
        {"a draw's own quads overlap freely", {at(1, 0, 0), at(1, 5, 5), at(1, 8, 8)}, "012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draws(c.quads), c.draws);
    }
}

// Whatever the layout, two quads that overlap are drawn in the order given, so they blend as
// before; here a crowd of cards, labels and markers that overlap in many ways.
TEST(QuadBatches, KeepsTheOrderOfEveryOverlappingPair) {
    std::vector<BatchedQuad> quads;
    for (int i = 0; i < 120; ++i) {
        const float x = static_cast<float>((i * 37) % 200);
        const float y = static_cast<float>((i * 53) % 150);
        quads.push_back({i % 4,
                         static_cast<unsigned>(i % 3),
                         {x, y, 5.0f + static_cast<float>((i * 7) % 40), 8.0f}});
    }
    const platform::QuadBatches batches = platform::batchQuads(quads);
    ASSERT_EQ(batches.order.size(), quads.size());
    std::vector<size_t> drawnAt(quads.size());
    for (size_t i = 0; i < batches.order.size(); ++i) drawnAt[batches.order[i]] = i;
    const auto overlap = [](const glm::vec4& a, const glm::vec4& b) {
        return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
    };
    for (size_t a = 0; a < quads.size(); ++a) {
        for (size_t b = a + 1; b < quads.size(); ++b) {
            if (overlap(quads[a].rect, quads[b].rect)) {
                EXPECT_LT(drawnAt[a], drawnAt[b]) << a << ' ' << b;
            }
        }
    }
    EXPECT_LT(batches.runs.size(), quads.size());
}

}  // namespace
