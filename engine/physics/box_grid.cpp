#include "engine/physics/box_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Distinct cells may share a bucket: they only add boxes that the caller's own test rejects.
constexpr std::uint32_t kBuckets = 512;
// A box or a query over more cells than this is "wide".
constexpr std::int64_t kWideCells = 64;
// Cell coordinates are kept within this, so that far-off or broken boxes cannot overflow.
constexpr float kFarthestCell = 1.0e6f;

std::int32_t cellCoordinate(float at, float cellSize) {
    return static_cast<std::int32_t>(
        std::clamp(std::floor(at / cellSize), -kFarthestCell, kFarthestCell));
}

}  // namespace

BoxGrid::Cells BoxGrid::cellsOf(glm::vec3 min, glm::vec3 max) const {
    if (!(min.x <= max.x) || !(min.z <= max.z)) return {0, 0, 0, 0, true};  // NaN or inside out
    Cells cells{cellCoordinate(min.x, m_cellSize), cellCoordinate(min.z, m_cellSize),
                cellCoordinate(max.x, m_cellSize), cellCoordinate(max.z, m_cellSize), false};
    const std::int64_t count =
        (std::int64_t{cells.x1} - cells.x0 + 1) * (std::int64_t{cells.z1} - cells.z0 + 1);
    cells.wide = count > kWideCells;
    return cells;
}

std::uint32_t BoxGrid::bucketOf(std::int32_t x, std::int32_t z) {
    const auto ux = static_cast<std::uint32_t>(x);
    const auto uz = static_cast<std::uint32_t>(z);
    return (ux * 73856093u ^ uz * 19349663u) & (kBuckets - 1);
}

void BoxGrid::clear() {
    m_boxes.clear();
    m_wide.clear();
    m_filed.clear();
    m_bucketStart.assign(kBuckets + 1, 0);
}

void BoxGrid::add(glm::vec3 min, glm::vec3 max) {
    m_boxes.push_back(cellsOf(min, max));
}

void BoxGrid::finish() {
    // A counting sort of (bucket, box) by bucket: two passes, no allocation once warmed up.
    m_bucketStart.assign(kBuckets + 1, 0);
    m_wide.clear();
    for (std::uint32_t i = 0; i < size(); ++i) {
        const Cells& c = m_boxes[i];
        if (c.wide) {
            m_wide.push_back(i);
            continue;
        }
        for (std::int32_t x = c.x0; x <= c.x1; ++x) {
            for (std::int32_t z = c.z0; z <= c.z1; ++z) ++m_bucketStart[bucketOf(x, z) + 1];
        }
    }
    for (std::uint32_t b = 0; b < kBuckets; ++b) m_bucketStart[b + 1] += m_bucketStart[b];
    m_filed.resize(m_bucketStart[kBuckets]);
    m_next.assign(m_bucketStart.begin(), m_bucketStart.end() - 1);
    for (std::uint32_t i = 0; i < size(); ++i) {
        const Cells& c = m_boxes[i];
        if (c.wide) continue;
        for (std::int32_t x = c.x0; x <= c.x1; ++x) {
            for (std::int32_t z = c.z0; z <= c.z1; ++z) m_filed[m_next[bucketOf(x, z)]++] = i;
        }
    }
    m_seenAtQuery.assign(size(), 0);
    m_queries = 0;
}

void BoxGrid::query(glm::vec3 min, glm::vec3 max, std::vector<std::uint32_t>& indexes) {
    indexes.clear();
    const Cells cells = cellsOf(min, max);
    if (cells.wide) {
        for (std::uint32_t i = 0; i < size(); ++i) indexes.push_back(i);
        return;
    }
    if (++m_queries == 0) {  // wrapped round: forget what older queries saw
        std::fill(m_seenAtQuery.begin(), m_seenAtQuery.end(), 0);
        m_queries = 1;
    }
    const auto take = [&](std::uint32_t i) {
        if (m_seenAtQuery[i] == m_queries) return;
        m_seenAtQuery[i] = m_queries;
        indexes.push_back(i);
    };
    for (const std::uint32_t i : m_wide) take(i);
    for (std::int32_t x = cells.x0; x <= cells.x1; ++x) {
        for (std::int32_t z = cells.z0; z <= cells.z1; ++z) {
            const std::uint32_t bucket = bucketOf(x, z);
            for (std::uint32_t at = m_bucketStart[bucket]; at < m_bucketStart[bucket + 1]; ++at) {
                take(m_filed[at]);
            }
        }
    }
    std::sort(indexes.begin(), indexes.end());
}

}  // namespace engine
