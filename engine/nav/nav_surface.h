#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

/// The walkable ground of a scene, as a grid of square cells on the ground plane (x, z): a cell
/// is blocked where a building stands. Navigation agents plan their paths on the first surface
/// of the loaded scenes.
class NavSurface : public Component {
  public:
    /// Resets the grid to `columns` × `rows` free cells of `cellSize` metres, the corner of cell
    /// (0, 0) at `origin` (x, z).
    void reset(glm::vec2 origin, float cellSize, int columns, int rows);
    /// Marks every cell that overlaps the rectangle [min, max] (x, z) as blocked.
    void block(glm::vec2 min, glm::vec2 max);

    bool isWalkable(glm::vec3 point) const;
    /// A path of points from `from` to `to` (both ends included), going round blocked cells;
    /// empty when there is none. A blocked start or end is moved to the nearest free cell.
    std::vector<glm::vec3> findPath(glm::vec3 from, glm::vec3 to) const;

    float cellSize() const { return m_cellSize; }

  private:
    struct Cell {
        int x = 0;
        int z = 0;
    };
    std::optional<Cell> cellAt(glm::vec3 point) const;
    std::optional<Cell> nearestFree(Cell cell) const;
    bool blocked(int x, int z) const;
    bool clearLine(glm::vec3 a, glm::vec3 b) const;
    glm::vec3 centre(Cell cell, float y) const;

    glm::vec2 m_origin{0.0f};
    float m_cellSize = 1.0f;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<unsigned char> m_blocked;
};

}  // namespace engine
