#pragma once
// One piece of track: a centripetal Catmull-Rom spline through control points, parameterised
// by arc length. All distances are in metres, banking in degrees.
//
// The arc-length table is built once, adaptively: each span between control points is cut into
// intervals over which the spline parameter is a quintic of the distance, exact to a hundredth
// of a millimetre, and only as many as the curve needs (a straight span takes four). A query
// finds its interval through a uniform index over the distance and evaluates that polynomial,
// so it costs the same wherever it lands and however long the piece is.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/vec3.h"

namespace ts {

// The track at one distance along a piece.
struct TrackPoint {
    Vec3 position;
    Vec3 tangent{0, 0, 1};  // unit, toward the finish end
    float banking = 0;      // degrees
};

class TrackPiece {
  public:
    // Builds the arc-length table. Two points give a straight line; the end tangents come from
    // reflecting the neighbouring point. `bankingDegrees` holds one value per control point
    // (empty: no banking; missing values count as 0). Fewer than 2 points give a piece of
    // length 0 that TrackNetwork::validate reports.
    explicit TrackPiece(std::vector<Vec3> controlPoints, std::vector<float> bankingDegrees = {});

    // Length along the track, in metres.
    double length() const { return length_; }

    // Point `s` metres from the start end; s is clamped to [0, length()].
    Vec3 positionAt(double s) const;

    // Unit tangent toward the finish end at `s` metres (clamped).
    Vec3 tangentAt(double s) const;

    // Banking in degrees at `s` metres, linear in distance between control points.
    float bankingAt(double s) const;

    // Position, tangent and banking at `s` metres (clamped) from one look-up: what
    // positionAt, tangentAt and bankingAt give.
    TrackPoint pointAt(double s) const;
    // The same, with `hint` the caller's guess of where s lies: a reader that moves along the
    // piece keeps one per reader (start it at 0), and pointAt leaves it at the place of s, so
    // the next nearby query finds its place without a search. The result does not depend on it.
    TrackPoint pointAt(double s, std::uint32_t& hint) const;

    // Distance along the piece of the point on the track closest to `p`.
    double nearestDistance(Vec3 p) const;

    const std::vector<Vec3>& controlPoints() const { return points_; }
    const std::vector<float>& banking() const { return banking_; }

  private:
    struct Point {
        double x = 0, y = 0, z = 0;
    };
    // One span between control points: P(u) = ((a u + b) u + c) u + d for u in [0, 1].
    struct Cubic {
        Point a, b, c, d;
    };
    // A stretch of one span over which u(s0 + t) = u0 + c[0] t + ... + c[4] t^5 for t in
    // [0, length]: quintic Hermite interpolation of the inverse of the arc length.
    struct ArcInterval {
        double s0 = 0;
        double length = 0;
        double u0 = 0, u1 = 0;
        std::array<double, 5> c{};
        std::uint32_t segment = 0;
    };
    // du/ds and d2u/ds2 at one parameter; `moving` is false where the spline stands still.
    struct Rate {
        double first = 0, second = 0;
        bool moving = false;
    };
    struct Param {
        std::uint32_t segment = 0;
        double u = 0;
    };

    void buildSegments();
    void buildTable();
    void buildIndex();
    Rate rateAt(std::uint32_t segment, double u) const;
    static std::array<double, 5> fit(double length, double du, Rate r0, Rate r1);
    double refine(std::uint32_t segment, double u0, Rate r0, double u1, Rate r1, double whole,
                  double s0, double tolerance, int depth);
    std::size_t intervalAt(double s) const;
    // intervalAt(s), trying `hint` and the interval after it first.
    std::size_t intervalNear(double s, std::uint32_t hint) const;
    TrackPoint pointIn(std::size_t interval, double s) const;
    Param paramAt(double s) const;
    Param paramIn(const ArcInterval& interval, double s) const;
    Point evaluate(Param p) const;
    Point derivative(Param p) const;
    Vec3 unitTangent(Param p) const;
    float bankingOn(std::uint32_t segment, double s) const;
    double speed(std::uint32_t segment, double u) const;
    double arcLength(std::uint32_t segment, double u0, double u1) const;
    double closestParam(const ArcInterval& interval, Point p) const;

    std::vector<Vec3> points_;
    std::vector<float> banking_;
    std::vector<Cubic> segments_;
    std::vector<double> knotS_;  // distance at each control point
    std::vector<ArcInterval> intervals_;
    // intervals_ index of the interval holding the start of each of equal stretches of s.
    std::vector<std::uint32_t> index_;
    double indexScale_ = 0;  // index_ entries per metre
    double length_ = 0;
};

}  // namespace ts
