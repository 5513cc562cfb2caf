/*
 * Keeps the streets as a graph of crossings and plans drives over it. addNode and connect build
 * the graph, and the indices addNode returns name crossings everywhere else. A plan projects the
 * car and the goal onto their nearest streets, searches with route between the ends of those
 * streets, then turns the winning crossings into points in the driving lane. Nearness to streets
 * and headings are judged on the ground plane, ignoring height. Queries change nothing, so the
 * graph has only to be built before they are asked.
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

// Links both ways, which nearestStreet relies on when it visits a street only from its lower
// index. Both indices must come from addNode, as they are not checked. Linking a node to itself or
// repeating a link changes nothing.
void RoadNetwork::connect(int a, int b) {
    if (a == b) return;
    auto& fromA = m_nodes[static_cast<size_t>(a)].neighbours;
    auto& fromB = m_nodes[static_cast<size_t>(b)].neighbours;
    if (std::find(fromA.begin(), fromA.end(), b) == fromA.end()) fromA.push_back(b);
    if (std::find(fromB.begin(), fromB.end(), a) == fromB.end()) fromB.push_back(a);
}

// Compares squared distances, which order the same as real ones without a root. A tie keeps the
// lower index. With no nodes it gives -1, which route answers with an empty path.
int RoadNetwork::nearestNode(glm::vec3 point) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const glm::vec3 d = m_nodes[i].position - point;
        const float distance = d.x * d.x + d.z * d.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::vector<int> RoadNetwork::route(int from, int to) const {
    return route(from, to, -1);
}

// A* search over straight-line distances. The start may not be left towards `notFirst`, though
// that node may still be reached another way round; -1 forbids nothing. An index out of range or
// an unreachable goal gives an empty path, and from == to gives that single node.
std::vector<int> RoadNetwork::route(int from, int to, int notFirst) const {
    const size_t count = m_nodes.size();
    if (from < 0 || to < 0 || static_cast<size_t>(from) >= count ||
        static_cast<size_t>(to) >= count) {
        return {};
    }
    std::vector<float> cost(count, std::numeric_limits<float>::infinity());
    std::vector<int> previous(count, -1);
    using Entry = std::pair<float, int>;
    // Smallest estimate on top. A node is queued again whenever a cheaper way to it turns up; the
    // outdated entry does no harm, because costs are read from `cost`, not from the entry.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const auto heuristic = [&](int n) {
        return glm::length(m_nodes[static_cast<size_t>(n)].position -
                           m_nodes[static_cast<size_t>(to)].position);
    };
    cost[static_cast<size_t>(from)] = 0.0f;
    open.push({heuristic(from), from});
    while (!open.empty()) {
        const int at = open.top().second;
        open.pop();
        // The straight line never exceeds the real way, so the goal's cost is final the first time
        // it comes off the queue.
        if (at == to) break;
        for (int next : m_nodes[static_cast<size_t>(at)].neighbours) {
            if (at == from && next == notFirst) continue;
            const float step = glm::length(m_nodes[static_cast<size_t>(next)].position -
                                           m_nodes[static_cast<size_t>(at)].position);
            const float through = cost[static_cast<size_t>(at)] + step;
            if (through < cost[static_cast<size_t>(next)]) {
                cost[static_cast<size_t>(next)] = through;
                previous[static_cast<size_t>(next)] = at;
                open.push({through + heuristic(next), next});
            }
        }
    }
    if (from != to && previous[static_cast<size_t>(to)] == -1) return {};
    std::vector<int> path;
    // Ends at the start, whose `previous` stays -1 because no way back to it can cost less than 0.
    for (int at = to; at != -1; at = previous[static_cast<size_t>(at)]) path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
}

// The point a share `t` of the way from a to b, moved laneOffset to the right of travel. From
// (0,0,0) to (0,0,100) with t 0.25 that is (laneOffset, 0, 25); swapping a and b gives the
// opposite lane.
glm::vec3 RoadNetwork::lanePoint(int a, int b, float t) const {
    const glm::vec3 pa = node(a).position;
    const glm::vec3 pb = node(b).position;
    glm::vec3 along = pb - pa;
    along.y = 0.0f;
    const float length = glm::length(along);
    const glm::vec3 forward = length > 1e-4f ? along / length : glm::vec3{0, 0, 1};
    const glm::vec3 right{forward.z, 0.0f, -forward.x};  // +X is right of +Z
    return pa + (pb - pa) * t + right * laneOffset;
}

std::vector<glm::vec3> RoadNetwork::lanePoints(const std::vector<int>& nodes) const {
    std::vector<glm::vec3> points;
    // Each street of the route, entered and left in its lane, a little inside each crossing.
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        const float length = glm::length(node(nodes[i + 1]).position - node(nodes[i]).position);
        // 8 metres in from each crossing: 0.08 on a 100 m street. The cap keeps the entry before
        // the exit on short ones: a 10 m street would give 0.8, so it gets 0.45, points at 4.5 m
        // and 5.5 m.
        const float inset = length > 1.0f ? std::min(0.45f, 8.0f / length) : 0.0f;
        // The first street gets no entry point, only the one where it is left. Fewer than two
        // nodes give no points at all.
        if (i > 0) points.push_back(lanePoint(nodes[i], nodes[i + 1], inset));
        points.push_back(lanePoint(nodes[i], nodes[i + 1], 1.0f - inset));
    }
    return points;
}

std::vector<glm::vec3> RoadNetwork::drivingRoute(glm::vec3 from, glm::vec3 to) const {
    std::vector<glm::vec3> points = lanePoints(route(nearestNode(from), nearestNode(to)));
    points.push_back(to);
    return points;
}

namespace {

glm::vec2 flat(glm::vec3 v) {
    return {v.x, v.z};
}

// What turning a car round in its street costs, in metres of driving: the manoeuvre and the
// slow start after it.
constexpr float kTurnRoundCost = 45.0f;

}  // namespace

float RoadNetwork::length(const std::vector<int>& nodes) const {
    float total = 0.0f;
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        total += glm::length(flat(node(nodes[i + 1]).position - node(nodes[i]).position));
    return total;
}

// A street's a is always its lower index and `t` runs from a to b. With no usable street the
// default Street comes back, which callers recognise by a negative a.
RoadNetwork::Street RoadNetwork::nearestStreet(glm::vec3 point, glm::vec3 heading) const {
    Street best;
    float bestScore = std::numeric_limits<float>::max();
    const glm::vec2 facing =
        glm::length(flat(heading)) > 1e-4f ? glm::normalize(flat(heading)) : glm::vec2{0.0f};
    for (int a = 0; a < static_cast<int>(m_nodes.size()); ++a) {
        for (int b : node(a).neighbours) {
            if (b < a) continue;  // each street once
            const glm::vec2 p = flat(node(a).position);
            const glm::vec2 along = flat(node(b).position) - p;
            const float lengthSquared = glm::dot(along, along);
            // A street with no length on the ground has no direction, and dividing by it would
            // spoil the score.
            if (lengthSquared < 1e-6f) continue;
            const float t =
                std::clamp(glm::dot(flat(point) - p, along) / lengthSquared, 0.0f, 1.0f);
            const float distance = glm::length(flat(point) - (p + along * t));
            // In a crossing several streets are as near: the one the car drives along wins.
            const float aligned = std::abs(glm::dot(facing, along / std::sqrt(lengthSquared)));
            // Up to 6 metres of penalty for lying across the heading: a street 3 m away along it
            // scores 3, one 1 m away at right angles scores 7. A zero heading adds the same 6 to
            // each, leaving distance alone to decide.
            const float score = distance + 6.0f * (1.0f - aligned);
            if (score < bestScore) {
                bestScore = score;
                best = {a, b, t, distance};
            }
        }
    }
    return best;
}

RoadNetwork::Plan RoadNetwork::drivingPlan(glm::vec3 from, glm::vec3 heading, glm::vec3 to) const {
    Plan plan;
    const Street here = nearestStreet(from, heading);
    const Street there = nearestStreet(to, glm::vec3{0.0f});
    if (here.a < 0 || there.a < 0) {
        plan.points = {to};
        return plan;
    }
    // Which end of its street the car faces.
    const bool facesB =
        glm::dot(flat(node(here.b).position - node(here.a).position), flat(heading)) >= 0.0f;
    const int ahead = facesB ? here.b : here.a;
    const int behind = facesB ? here.a : here.b;
    const glm::vec2 facing =
        glm::length(flat(heading)) > 1e-4f ? glm::normalize(flat(heading)) : glm::vec2{0.0f};

    // One way of setting off: the crossing reached first, the neighbour not to head for from there
    // (-1 for none), and the metres spent getting there.
    struct Start {
        int node, cameFrom;
        float cost;
        bool turnRound;
    };
    std::vector<Start> starts;
    // Standing in a crossing the car can take any street out of it but the one behind it.
    for (const int end : {here.a, here.b}) {
        const float distance = glm::length(flat(node(end).position - from));
        if (distance > halfWidth + 1.0f) continue;
        int cameFrom = -1;
        // The cosine of about 134 degrees: a street counts as behind only when it points further
        // than that from the facing, and the one most directly behind is taken.
        float mostBehind = -0.7f;
        for (const int next : node(end).neighbours) {
            const glm::vec2 out = glm::normalize(flat(node(next).position - node(end).position));
            if (glm::dot(out, facing) < mostBehind) {
                mostBehind = glm::dot(out, facing);
                cameFrom = next;
            }
        }
        starts.push_back({end, cameFrom, distance, false});
    }
    if (starts.empty()) {
        if (here.a == there.a && here.b == there.b) {
            // On the street of the goal: straight there, turning round first when it is behind.
            plan.points = {to};
            plan.turnRound = glm::dot(flat(to - from), flat(heading)) < 0.0f &&
                             glm::length(flat(to - from)) > halfWidth;
            return plan;
        }
        // Between crossings there are two choices, driving on or turning round. In the middle of a
        // 100 m street they cost 50 and 95, so turning wins only when the rest of the way is more
        // than 45 m shorter. Each forbids going straight back along the street just driven.
        starts.push_back({ahead, behind, glm::length(flat(node(ahead).position - from)), false});
        starts.push_back({behind, ahead,
                          glm::length(flat(node(behind).position - from)) + kTurnRoundCost, true});
    }
    float bestCost = std::numeric_limits<float>::max();
    std::vector<int> bestNodes;
    for (const Start& start : starts) {
        for (const int end : {there.a, there.b}) {
            std::vector<int> nodes = route(start.node, end, start.cameFrom);
            if (nodes.empty()) continue;
            const float cost =
                start.cost + length(nodes) + glm::length(flat(to - node(end).position));
            if (cost < bestCost) {
                bestCost = cost;
                // Puts the street the car is on at the front, so that lanePoints begins with the
                // point where it leaves that street.
                if (start.cameFrom >= 0) nodes.insert(nodes.begin(), start.cameFrom);
                bestNodes = std::move(nodes);
                plan.turnRound = start.turnRound;
            }
        }
    }
    if (bestNodes.empty()) {
        plan.points = {to};
        return plan;
    }
    plan.points = lanePoints(bestNodes);
    // Into the goal's street in its lane, unless the goal stands at the crossing itself.
    const int last = bestNodes.back();
    // Each candidate route ended at one end of the goal's street, so this is the far end, giving
    // the direction to enter it.
    const int other = last == there.a ? there.b : there.a;
    if (glm::length(flat(to - node(last).position)) > 2.0f * halfWidth)
        plan.points.push_back(lanePoint(last, other, 0.0f) +
                              glm::normalize(node(other).position - node(last).position) *
                                  halfWidth);
    plan.points.push_back(to);
    return plan;
}

// Without streets the largest float comes back, so a point then counts as far from any.
float RoadNetwork::distanceFromStreets(glm::vec3 point) const {
    const Street street = nearestStreet(point, glm::vec3{0.0f});
    return street.a < 0 ? std::numeric_limits<float>::max() : street.distance;
}

std::optional<RoadNetwork::LanePlace> RoadNetwork::nearestLane(glm::vec3 point,
                                                               glm::vec3 heading) const {
    const Street street = nearestStreet(point, heading);
    if (street.a < 0) return std::nullopt;
    const glm::vec2 along = flat(node(street.b).position - node(street.a).position);
    const bool towardsB = glm::dot(along, flat(heading)) >= 0.0f;
    const int from = towardsB ? street.a : street.b;
    const int to = towardsB ? street.b : street.a;
    LanePlace place;
    // `t` runs from a to b, so it is flipped when driving the other way: 0.3 becomes 0.7, the same
    // spot in the opposite lane. A zero heading counts as towards b.
    place.point = lanePoint(from, to, towardsB ? street.t : 1.0f - street.t);
    const glm::vec2 way = glm::normalize(flat(node(to).position - node(from).position));
    place.direction = {way.x, 0.0f, way.y};
    return place;
}

}  // namespace kits
