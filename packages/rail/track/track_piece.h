#pragma once
// One piece of track: a centripetal Catmull-Rom spline through control points, parameterised
// by arc length. All distances are in metres, banking in degrees.
#include <cstdint>
#include <vector>

#include "platform/math/vec3.h"

namespace ts {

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

    // Distance along the piece of the sampled point closest to `p`.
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
    // Arc-length table entry: distance s reached at parameter u of a segment.
    struct Sample {
        double s = 0;
        double u = 0;
        std::uint32_t segment = 0;
        Vec3 position;
    };
    struct Param {
        std::uint32_t segment = 0;
        double u = 0;
    };

    void buildSegments();
    void buildTable();
    Param paramAt(double s) const;
    Point evaluate(Param p) const;
    Point derivative(Param p) const;
    double speed(std::uint32_t segment, double u) const;
    double arcLength(std::uint32_t segment, double u0, double u1) const;

    std::vector<Vec3> points_;
    std::vector<float> banking_;
    std::vector<Cubic> segments_;
    std::vector<double> knotS_;  // distance at each control point
    std::vector<Sample> samples_;
    double length_ = 0;
};

}  // namespace ts
