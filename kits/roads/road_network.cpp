/*
 * Stores intersections in a vector and names them by index, with each street listed in the
 * neighbours of both its ends. drivingRoute ties the rest together: it snaps two points to their
 * nearest nodes, finds the node path between them with an A* search, and turns that path into
 * points in the driving lane.
 */
#include "kits/roads/road_network.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace kits {

int RoadNetwork::addNode(glm::vec3 position) {
    m_nodes.push_back({position, {}});
    return static_cast<int>(m_nodes.size()) - 1;
}

void RoadNetwork::connect(int a, int b) {
    // A street to itself is ignored and a repeated one is added once; the indices are not checked,
    // so both must come from addNode.
    if (a == b) return;
    auto& fromA = m_nodes[static_cast<size_t>(a)].neighbours;
    auto& fromB = m_nodes[static_cast<size_t>(b)].neighbours;
    if (std::find(fromA.begin(), fromA.end(), b) == fromA.end()) fromA.push_back(b);
    if (std::find(fromB.begin(), fromB.end(), a) == fromB.end()) fromB.push_back(a);
}

int RoadNetwork::nearestNode(glm::vec3 point) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const glm::vec3 d = m_nodes[i].position - point;
        // Squared distance on the ground plane is enough for comparing, and height plays no part.
        // On a tie the lower index stays.
        const float distance = d.x * d.x + d.z * d.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::vector<int> RoadNetwork::route(int from, int to) const {
    const size_t count = m_nodes.size();
    // Also catches the -1 that nearestNode gives for an empty network.
    if (from < 0 || to < 0 || static_cast<size_t>(from) >= count ||
        static_cast<size_t>(to) >= count) {
        return {};
    }
    std::vector<float> cost(count, std::numeric_limits<float>::infinity());
    std::vector<int> previous(count, -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    // The straight line is never longer than the streets, which are measured as straight lines
    // too, so the first time the goal is taken from the queue its cost is the shortest.
    const auto heuristic = [&](int n) {
        return glm::length(m_nodes[static_cast<size_t>(n)].position -
                           m_nodes[static_cast<size_t>(to)].position);
    };
    cost[static_cast<size_t>(from)] = 0.0f;
    open.push({heuristic(from), from});
    while (!open.empty()) {
        const int at = open.top().second;
        open.pop();
        if (at == to) break;
        for (int next : m_nodes[static_cast<size_t>(at)].neighbours) {
            const float step = glm::length(m_nodes[static_cast<size_t>(next)].position -
                                           m_nodes[static_cast<size_t>(at)].position);
            const float through = cost[static_cast<size_t>(at)] + step;
            if (through < cost[static_cast<size_t>(next)]) {
                cost[static_cast<size_t>(next)] = through;
                previous[static_cast<size_t>(next)] = at;
                // A node may be queued again when a cheaper way turns up; the older entry stays
                // and does no harm, as its neighbours no longer improve.
                open.push({through + heuristic(next), next});
            }
        }
    }
    // Only the start may lack a predecessor; a route from a node to itself is that single node.
    if (from != to && previous[static_cast<size_t>(to)] == -1) return {};
    std::vector<int> path;
    for (int at = to; at != -1; at = previous[static_cast<size_t>(at)]) path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
}

glm::vec3 RoadNetwork::lanePoint(int a, int b, float t) const {
    const glm::vec3 pa = node(a).position;
    const glm::vec3 pb = node(b).position;
    glm::vec3 along = pb - pa;
    along.y = 0.0f;
    const float length = glm::length(along);
    // Ends at the same spot on the plane give no direction, so +Z stands in and avoids a division
    // by zero.
    const glm::vec3 forward = length > 1e-4f ? along / length : glm::vec3{0, 0, 1};
    const glm::vec3 right{forward.z, 0.0f, -forward.x};  // +X is right of +Z
    // From (0, 0, 0) to (0, 0, 100) at t = 0.5 with an offset of 2.5 this is (2.5, 0, 50); driving
    // the other way gives x = -2.5.
    return pa + (pb - pa) * t + right * laneOffset;
}

std::vector<glm::vec3> RoadNetwork::drivingRoute(glm::vec3 from, glm::vec3 to) const {
    const auto nodes = route(nearestNode(from), nearestNode(to));
    std::vector<glm::vec3> points;
    // Each street of the route, entered and left in its lane, a little inside each crossing.
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        const float length = glm::length(node(nodes[i + 1]).position - node(nodes[i]).position);
        // Aims for 8 m: a 100 m street gets 0.08. A 10 m street would get 0.8, so the cap of 0.45
        // keeps the entry point before the exit point.
        const float inset = length > 1.0f ? std::min(0.45f, 8.0f / length) : 0.0f;
        // The first street has no entry point, so three nodes give three lane points and then
        // `to`. With no route, `to` is the only point.
        if (i > 0) points.push_back(lanePoint(nodes[i], nodes[i + 1], inset));
        points.push_back(lanePoint(nodes[i], nodes[i + 1], 1.0f - inset));
    }
    points.push_back(to);
    return points;
}

}  // namespace kits
