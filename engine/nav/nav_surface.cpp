/*
 * Plans walking routes over a row-major grid of free and blocked square cells. A query maps both
 * ends to cells, moves a blocked end to a free cell nearby and tries the straight line first. Only
 * if that is obstructed does it run A* over the cells, then thins the result to its corners with
 * the same line test. Resetting the grid clears earlier blocks, so it has to come before them.
 */
#include "engine/nav/nav_surface.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace engine {
namespace {

// Searches stop here so that an unreachable goal on a large map cannot stall a frame.
constexpr size_t kMaxExpandedCells = 250000;

}  // namespace

void NavSurface::reset(glm::vec2 origin, float cellSize, int columns, int rows) {
    m_origin = origin;
    m_cellSize = std::max(0.05f, cellSize);
    // A count of zero or less gives an empty grid, which findPath treats as open ground.
    m_columns = std::max(0, columns);
    m_rows = std::max(0, rows);
    m_blocked.assign(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), 0);
}

void NavSurface::block(glm::vec2 min, glm::vec2 max) {
    // Rounding both edges down includes the last cell touched: with origin 0 and 1 m cells, x from
    // 1.2 to 3.0 blocks columns 1 to 3. A rectangle wholly outside clamps to an empty range.
    const int x0 = std::max(0, static_cast<int>(std::floor((min.x - m_origin.x) / m_cellSize)));
    const int z0 = std::max(0, static_cast<int>(std::floor((min.y - m_origin.y) / m_cellSize)));
    const int x1 =
        std::min(m_columns - 1, static_cast<int>(std::floor((max.x - m_origin.x) / m_cellSize)));
    const int z1 =
        std::min(m_rows - 1, static_cast<int>(std::floor((max.y - m_origin.y) / m_cellSize)));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            m_blocked[static_cast<size_t>(z) * static_cast<size_t>(m_columns) +
                      static_cast<size_t>(x)] = 1;
        }
    }
}

bool NavSurface::blocked(int x, int z) const {
    // Outside counts as blocked, so the neighbour loops in nearestFree and findPath need no bounds
    // checks of their own.
    if (x < 0 || z < 0 || x >= m_columns || z >= m_rows) return true;
    return m_blocked[static_cast<size_t>(z) * static_cast<size_t>(m_columns) +
                     static_cast<size_t>(x)] != 0;
}

std::optional<NavSurface::Cell> NavSurface::cellAt(glm::vec3 point) const {
    const int x = static_cast<int>(std::floor((point.x - m_origin.x) / m_cellSize));
    const int z = static_cast<int>(std::floor((point.z - m_origin.y) / m_cellSize));
    if (x < 0 || z < 0 || x >= m_columns || z >= m_rows) return std::nullopt;
    return Cell{x, z};
}

bool NavSurface::isWalkable(glm::vec3 point) const {
    const auto cell = cellAt(point);
    return cell && !blocked(cell->x, cell->z);
}

glm::vec3 NavSurface::centre(Cell cell, float y) const {
    return {m_origin.x + (static_cast<float>(cell.x) + 0.5f) * m_cellSize, y,
            m_origin.y + (static_cast<float>(cell.z) + 0.5f) * m_cellSize};
}

std::optional<NavSurface::Cell> NavSurface::nearestFree(Cell cell) const {
    if (!blocked(cell.x, cell.z)) return cell;
    // Searches square rings outwards, up to 63 cells away. The first free cell in scan order wins,
    // so a diagonal neighbour can be chosen before one straight beside the cell.
    for (int radius = 1; radius < 64; ++radius) {
        for (int dz = -radius; dz <= radius; ++dz) {
            for (int dx = -radius; dx <= radius; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != radius) continue;
                if (!blocked(cell.x + dx, cell.z + dz)) return Cell{cell.x + dx, cell.z + dz};
            }
        }
    }
    return std::nullopt;
}

bool NavSurface::clearLine(glm::vec3 a, glm::vec3 b) const {
    const float length = glm::length(glm::vec2{b.x - a.x, b.z - a.z});
    // Four samples per cell width: 3 m over 1 m cells gives 12 intervals. At least one interval
    // keeps the division below defined when both points coincide.
    const int samples = std::max(1, static_cast<int>(std::ceil(length / (m_cellSize * 0.25f))));
    for (int i = 0; i <= samples; ++i) {
        const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(samples));
        if (!isWalkable(p)) return false;
    }
    return true;
}

std::vector<glm::vec3> NavSurface::findPath(glm::vec3 from, glm::vec3 to) const {
    if (m_columns == 0 || m_rows == 0) return {from, to};
    auto startCell = cellAt(from);
    auto goalCell = cellAt(to);
    if (!startCell || !goalCell) return {};
    startCell = nearestFree(*startCell);
    goalCell = nearestFree(*goalCell);
    if (!startCell || !goalCell) return {};
    // Walkers mostly go along one pavement: a straight walk needs no search of the whole grid
    // (whose buffers alone cost more than the walk's frames).
    if (isWalkable(from) && isWalkable(to) && clearLine(from, to)) {
        return {from, glm::vec3{to.x, from.y, to.z}};
    }

    // A* over 8-connected cells; diagonal steps may not cut a blocked corner.
    const auto index = [&](Cell c) {
        return static_cast<size_t>(c.z) * static_cast<size_t>(m_columns) + static_cast<size_t>(c.x);
    };
    // Cost of the trip on an empty grid, in cells: 5 across and 2 down is 5 + 0.83. It does not
    // exceed the real cost, so the goal is reached by a cheapest route.
    const auto heuristic = [&](Cell c) {
        const float dx = static_cast<float>(std::abs(c.x - goalCell->x));
        const float dz = static_cast<float>(std::abs(c.z - goalCell->z));
        return std::max(dx, dz) + 0.41421356f * std::min(dx, dz);
    };
    std::vector<float> cost(m_blocked.size(), INFINITY);
    std::vector<int> cameFrom(m_blocked.size(), -1);
    using Entry = std::pair<float, size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[index(*startCell)] = 0.0f;
    open.push({heuristic(*startCell), index(*startCell)});
    const size_t goal = index(*goalCell);
    size_t expanded = 0;
    bool found = false;
    while (!open.empty() && expanded < kMaxExpandedCells) {
        const auto [priority, at] = open.top();
        open.pop();
        if (at == goal) {
            found = true;
            break;
        }
        const Cell c{static_cast<int>(at % static_cast<size_t>(m_columns)),
                     static_cast<int>(at / static_cast<size_t>(m_columns))};
        // The queue cannot lower an entry's priority, so a cheaper route pushes the cell again. An
        // entry pushed at cost 3 is dropped here once the cell's cost is 2.41; the margin absorbs
        // float rounding.
        if (priority - heuristic(c) > cost[at] + 1e-4f) continue;  // stale entry
        ++expanded;
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dz == 0) || blocked(c.x + dx, c.z + dz)) continue;
                if (dx != 0 && dz != 0 && (blocked(c.x + dx, c.z) || blocked(c.x, c.z + dz)))
                    continue;
                const Cell next{c.x + dx, c.z + dz};
                const float step = (dx != 0 && dz != 0) ? 1.41421356f : 1.0f;
                const size_t n = index(next);
                if (cost[at] + step < cost[n]) {
                    cost[n] = cost[at] + step;
                    cameFrom[n] = static_cast<int>(at);
                    open.push({cost[n] + heuristic(next), n});
                }
            }
        }
    }
    // Also taken when the search gave up at kMaxExpandedCells, not only when no route exists.
    if (!found) return {};

    std::vector<glm::vec3> cells;
    for (int at = static_cast<int>(goal); at != -1; at = cameFrom[static_cast<size_t>(at)]) {
        const auto u = static_cast<size_t>(at);
        cells.push_back(centre({static_cast<int>(u % static_cast<size_t>(m_columns)),
                                static_cast<int>(u / static_cast<size_t>(m_columns))},
                               from.y));
    }
    std::reverse(cells.begin(), cells.end());
    // The exact ends replace their cell centres, except where an end was blocked and its cell was
    // moved.
    cells.front() = isWalkable(from) ? from : cells.front();
    cells.back() = isWalkable(to) ? glm::vec3{to.x, from.y, to.z} : cells.back();

    // Keep only the corners: skip every point the walker can reach in a straight line.
    std::vector<glm::vec3> path{cells.front()};
    size_t anchor = 0;
    // Starts two cells on, as neighbours on the route can reach each other. If the anchor sees
    // cell 4 but not cell 5, cell 4 becomes the next corner and the test goes on from it to cell
    // 6.
    for (size_t i = 2; i < cells.size(); ++i) {
        if (!clearLine(cells[anchor], cells[i])) {
            anchor = i - 1;
            path.push_back(cells[anchor]);
        }
    }
    if (cells.size() > 1) path.push_back(cells.back());
    return path;
}

}  // namespace engine
