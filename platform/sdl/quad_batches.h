#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace platform {

/// What batching needs to know of one interface quad: the program it is drawn with, its texture
/// (0 for none) and the pixels it covers (x, y, width, height).
struct BatchedQuad {
    int program = 0;
    unsigned texture = 0;
    glm::vec4 rect{0.0f};
};

/// One draw: `count` quads of one program and texture, at `first` in QuadBatches::order.
struct QuadRun {
    int program = 0;
    unsigned texture = 0;
    size_t first = 0;
    size_t count = 0;
};

/// The quads in the order they are drawn, and the draws.
struct QuadBatches {
    std::vector<size_t> order;  // indices into the quads given
    std::vector<QuadRun> runs;
};

/// Groups quads drawn back to front into as few draws of one program and texture as keeps the
/// picture: a quad joins an earlier draw of its kind only when it overlaps nothing drawn in
/// between, so any two quads that share a pixel blend in their given order.
QuadBatches batchQuads(const std::vector<BatchedQuad>& quads);

}  // namespace platform
