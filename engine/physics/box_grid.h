#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

/// Boxes bucketed by the square cells of the ground plane (x and z) they cover, so that a query
/// finds the few boxes that may overlap its own without looking at all of them: a ray among a
/// crowd of cars meets the cars near it only. A box as wide as many cells is kept aside and
/// returned by every query; a query as wide as many cells returns every box.
class BoxGrid {
  public:
    explicit BoxGrid(float cellSize = 16.0f) : m_cellSize(cellSize) {}

    /// Forgets every box.
    void clear();
    /// Adds the next box, whose index is the number added before it.
    void add(glm::vec3 min, glm::vec3 max);
    /// Files the boxes added since clear() into their cells; call before querying.
    void finish();
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_boxes.size()); }

    /// The indexes, in increasing order and each once, of every box that may overlap the box
    /// from `min` to `max`: all that do, and a few that do not (near it, or filed in a bucket
    /// its cells share), which the caller's own test passes over.
    void query(glm::vec3 min, glm::vec3 max, std::vector<std::uint32_t>& indexes);

  private:
    struct Cells {
        std::int32_t x0, z0, x1, z1;  // inclusive
        bool wide;
    };
    Cells cellsOf(glm::vec3 min, glm::vec3 max) const;
    static std::uint32_t bucketOf(std::int32_t x, std::int32_t z);

    float m_cellSize;
    std::vector<Cells> m_boxes;
    std::vector<std::uint32_t> m_wide;         // boxes over many cells
    std::vector<std::uint32_t> m_bucketStart;  // into m_filed, one past the end for the last
    std::vector<std::uint32_t> m_filed;        // box indexes, bucket by bucket
    std::vector<std::uint32_t> m_next;         // while filing: each bucket's next free place
    std::vector<std::uint32_t> m_seenAtQuery;  // per box: the last query that returned it
    std::uint32_t m_queries = 0;
};

}  // namespace engine
