#include "platform/sdl/quad_batches.h"

#include <algorithm>

namespace platform {
namespace {

// Quads this close may share a pixel at their edges (rounding in the rasteriser), so they count
// as overlapping: keeping such a pair in order costs a draw at most.
constexpr float kMargin = 1.0f;

bool overlaps(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.x + b.z + kMargin && b.x < a.x + a.z + kMargin && a.y < b.y + b.w + kMargin &&
           b.y < a.y + a.w + kMargin;
}

glm::vec4 bounds(const glm::vec4& a, const glm::vec4& b) {
    const glm::vec2 low = glm::min(glm::vec2{a.x, a.y}, glm::vec2{b.x, b.y});
    const glm::vec2 high =
        glm::max(glm::vec2{a.x + a.z, a.y + a.w}, glm::vec2{b.x + b.z, b.y + b.w});
    return {low, high - low};
}

struct Batch {
    int program;
    unsigned texture;
    glm::vec4 bounds;
    std::vector<size_t> quads;
};

}  // namespace

QuadBatches batchQuads(const std::vector<BatchedQuad>& quads) {
    std::vector<Batch> batches;
    for (size_t i = 0; i < quads.size(); ++i) {
        const BatchedQuad& q = quads[i];
        // Look back for a draw of the same kind, past draws this quad does not overlap (it will
        // be drawn before them); one it overlaps must stay under it.
        Batch* joined = nullptr;
        for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
            if (b->program == q.program && b->texture == q.texture) {
                joined = &*b;
                break;
            }
            if (overlaps(b->bounds, q.rect) &&
                std::any_of(b->quads.begin(), b->quads.end(),
                            [&](size_t k) { return overlaps(quads[k].rect, q.rect); })) {
                break;
            }
        }
        if (joined) {
            joined->bounds = bounds(joined->bounds, q.rect);
            joined->quads.push_back(i);
        } else {
            batches.push_back({q.program, q.texture, q.rect, {i}});
        }
    }
    QuadBatches result;
    result.order.reserve(quads.size());
    for (const Batch& b : batches) {
        result.runs.push_back({b.program, b.texture, result.order.size(), b.quads.size()});
        result.order.insert(result.order.end(), b.quads.begin(), b.quads.end());
    }
    return result;
}

}  // namespace platform
