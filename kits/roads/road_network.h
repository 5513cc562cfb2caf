#pragma once

#include <glm/glm.hpp>
#include <optional>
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
    /// Half a street's width, kerb to centre line.
    float halfWidth = 7.0f;

    /// A way for a car to drive: the points to drive through, and whether it has to turn
    /// round first because the way starts behind it.
    struct Plan {
        std::vector<glm::vec3> points;
        bool turnRound = false;
    };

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
    /// The same, never leaving `from` towards `notFirst` (a car that came from there and would
    /// have to turn round in the crossing); -1 for no such rule.
    std::vector<int> route(int from, int to, int notFirst) const;
    /// Where a car driving from intersection `a` to `b` sits at fraction `t` of the street, in
    /// its lane.
    glm::vec3 lanePoint(int a, int b, float t) const;
    /// Points to drive through from near `from` to `to`: the lane past each intersection of the
    /// shortest route, then `to` itself.
    std::vector<glm::vec3> drivingRoute(glm::vec3 from, glm::vec3 to) const;
    /// The way for a car at `from` facing `heading`: on along its street to the crossing ahead
    /// unless turning round where it is is shorter by more than what turning costs, and into
    /// the street of `to` from whichever end is nearer along the route.
    Plan drivingPlan(glm::vec3 from, glm::vec3 heading, glm::vec3 to) const;
    /// How far a point is from the nearest street's centre line, on the ground; more than
    /// `halfWidth` is off the road.
    float distanceFromStreets(glm::vec3 point) const;

    /// A place in a lane: the point and the way the lane runs there (level, unit length).
    struct LanePlace {
        glm::vec3 point{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};
    };
    /// Where in its lane a car at `point` facing `heading` belongs: beside it on the nearest
    /// street (the one along `heading` in a crossing), in the lane that runs the way the car
    /// faces, or nearly; empty when there are no streets.
    std::optional<LanePlace> nearestLane(glm::vec3 point, glm::vec3 heading) const;

  private:
    struct Street {
        int a = -1;
        int b = -1;
        float t = 0.0f;  ///< where along a → b the point is nearest, 0 … 1
        float distance = 0.0f;
    };
    /// The street nearest to a point, preferring one that runs along `heading` (when given)
    /// where the point stands in a crossing; a = b = -1 when there are none.
    Street nearestStreet(glm::vec3 point, glm::vec3 heading) const;
    float length(const std::vector<int>& nodes) const;
    /// The lane points of a run of crossings, as drivingRoute builds them.
    std::vector<glm::vec3> lanePoints(const std::vector<int>& nodes) const;

    std::vector<Node> m_nodes;
};

}  // namespace kits
