#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/component.h"

namespace kits {

/// The streets of a city as a graph: intersections joined by two-way streets. Traffic drives
/// the lanes (right-hand traffic, `laneOffset` metres right of the centre line); the driver bot
/// and the minimap plan routes on it. Lives on the city's root object.
class RoadNetwork : public engine::Component {
  public:
    struct Node {
        glm::vec3 position{0.0f};
        std::vector<int> neighbours;
    };

    float laneOffset = 2.5f;

    int addNode(glm::vec3 position);
    /// Joins two intersections by a two-way street.
    void connect(int a, int b);
    const std::vector<Node>& nodes() const { return m_nodes; }
    const Node& node(int index) const { return m_nodes[static_cast<size_t>(index)]; }
    /// The intersection nearest to a point; -1 when there is none.
    int nearestNode(glm::vec3 point) const;
    /// Intersections from `from` to `to` along the shortest streets (both included); empty when
    /// they are not connected.
    std::vector<int> route(int from, int to) const;
    /// Where a car driving from intersection `a` to `b` sits at fraction `t` of the street, in
    /// its lane.
    glm::vec3 lanePoint(int a, int b, float t) const;
    /// Points to drive through from near `from` to `to`: the lane past each intersection of the
    /// shortest route, then `to` itself.
    std::vector<glm::vec3> drivingRoute(glm::vec3 from, glm::vec3 to) const;

  private:
    std::vector<Node> m_nodes;
};

}  // namespace kits
