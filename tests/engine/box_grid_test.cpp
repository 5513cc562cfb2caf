#include "engine/physics/box_grid.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

struct Box {
    glm::vec3 min, max;
};

bool overlap(const Box& a, const Box& b) {
    return glm::all(glm::lessThanEqual(a.min, b.max)) && glm::all(glm::lessThanEqual(b.min, a.max));
}

std::vector<std::uint32_t> query(engine::BoxGrid& grid, const Box& box) {
    std::vector<std::uint32_t> found;
    grid.query(box.min, box.max, found);
    return found;
}

// Every box that overlaps a query is among its answer, in increasing order and once, however
// many cells either covers.
TEST(BoxGridTest, AQueryFindsEveryBoxThatOverlapsItEachOnceInOrder) {
    engine::Random random(11);
    std::vector<Box> boxes;
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 at{random.range(-400.0f, 400.0f), 0, random.range(-400.0f, 400.0f)};
        const glm::vec3 half{random.range(0.5f, 40.0f), 1, random.range(0.5f, 40.0f)};
        boxes.push_back({at - half, at + half});
    }
    boxes.push_back({{-2000, 0, -2000}, {2000, 1, 2000}});  // over many cells: in every answer
    engine::BoxGrid grid(16.0f);
    grid.clear();
    for (const Box& box : boxes) grid.add(box.min, box.max);
    grid.finish();
    ASSERT_EQ(grid.size(), boxes.size());

    for (int q = 0; q < 200; ++q) {
        const glm::vec3 at{random.range(-450.0f, 450.0f), 0, random.range(-450.0f, 450.0f)};
        const glm::vec3 half{random.range(0.0f, 20.0f), 1, random.range(0.0f, 20.0f)};
        const Box asked{at - half, at + half};
        const std::vector<std::uint32_t> found = query(grid, asked);
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
        for (std::uint32_t i = 0; i < boxes.size(); ++i) {
            if (overlap(boxes[i], asked)) {
                EXPECT_TRUE(std::binary_search(found.begin(), found.end(), i))
                    << "box " << i << " missed by query " << q;
            }
        }
        EXPECT_TRUE(std::binary_search(found.begin(), found.end(), 300u));
    }
}

TEST(BoxGridTest, WideQueriesAndRefilingAnswerFromTheBoxesOfNow) {
    engine::BoxGrid grid(10.0f);
    grid.clear();
    grid.add({0, 0, 0}, {1, 1, 1});
    grid.add({100, 0, 100}, {101, 1, 101});
    grid.add({1, 0, 1}, {0, 0, 0});  // inside out: never placed, so always asked about
    grid.finish();
    // A query over many cells answers every box; a small one those near it.
    EXPECT_THAT(query(grid, {{-500, 0, -500}, {500, 1, 500}}), ElementsAre(0u, 1u, 2u));
    EXPECT_THAT(query(grid, {{0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}}), ElementsAre(0u, 2u));
    EXPECT_THAT(query(grid, {{100.5f, 0, 100.5f}, {100.5f, 0, 100.5f}}), ElementsAre(1u, 2u));
    // Cell edges count as inside: a box touching a query's edge is found.
    EXPECT_THAT(query(grid, {{1, 0, 1}, {5, 0, 5}}), ElementsAre(0u, 2u));

    // Filed again after the boxes moved: the old places are forgotten.
    grid.clear();
    grid.add({100, 0, 100}, {101, 1, 101});
    grid.add({0, 0, 0}, {1, 1, 1});
    grid.finish();
    EXPECT_THAT(query(grid, {{0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}}), ElementsAreArray({1u}));
}

}  // namespace
