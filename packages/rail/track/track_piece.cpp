#include "packages/rail/track/track_piece.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace ts {

namespace {

// Longest stretch between arc-length samples, in metres.
constexpr double kSampleSpacing = 0.5;
constexpr int kMinSamplesPerSegment = 4;
// Keeps absurd coordinates from exhausting memory; such a piece just gets a coarser table.
constexpr int kMaxSamplesPerSegment = 1 << 16;
// Smallest knot interval, so that coincident control points do not divide by zero.
constexpr double kMinKnotStep = 1e-6;

// Five-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr std::array<double, 5> kGaussNodes = {0.0, -0.5384693101056831, 0.5384693101056831,
                                               -0.9061798459386640, 0.9061798459386640};
constexpr std::array<double, 5> kGaussWeights = {0.5688888888888889, 0.4786286704993665,
                                                 0.4786286704993665, 0.2369268850561891,
                                                 0.2369268850561891};

// Double-precision vector for building the spline.
struct D3 {
    double x = 0, y = 0, z = 0;
};
D3 operator+(D3 a, D3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
D3 operator-(D3 a, D3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3 operator*(D3 a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
double norm(D3 a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
D3 toD3(Vec3 v) {
    return {v.x, v.y, v.z};
}
}  // namespace

TrackPiece::TrackPiece(std::vector<Vec3> controlPoints, std::vector<float> bankingDegrees)
    : points_(std::move(controlPoints)), banking_(std::move(bankingDegrees)) {
    buildSegments();
    buildTable();
}

void TrackPiece::buildSegments() {
    const std::size_t n = points_.size();
    if (n < 2) return;
    // Control points plus one reflected point beyond each end.
    std::vector<D3> q;
    q.reserve(n + 2);
    q.push_back(toD3(points_[0]) * 2.0 - toD3(points_[1]));
    for (Vec3 p : points_) q.push_back(toD3(p));
    q.push_back(toD3(points_[n - 1]) * 2.0 - toD3(points_[n - 2]));

    auto knotStep = [](D3 a, D3 b) { return std::max(std::sqrt(norm(b - a)), kMinKnotStep); };
    segments_.reserve(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const D3 p0 = q[i], p1 = q[i + 1], p2 = q[i + 2], p3 = q[i + 3];
        const double t01 = knotStep(p0, p1), t12 = knotStep(p1, p2), t23 = knotStep(p2, p3);
        // Centripetal Catmull-Rom tangents, scaled to the segment's unit parameter.
        const D3 m1 =
            ((p1 - p0) * (1 / t01) - (p2 - p0) * (1 / (t01 + t12)) + (p2 - p1) * (1 / t12)) * t12;
        const D3 m2 =
            ((p2 - p1) * (1 / t12) - (p3 - p1) * (1 / (t12 + t23)) + (p3 - p2) * (1 / t23)) * t12;
        const D3 a = p1 * 2.0 - p2 * 2.0 + m1 + m2;
        const D3 b = p2 * 3.0 - p1 * 3.0 - m1 * 2.0 - m2;
        segments_.push_back(
            {{a.x, a.y, a.z}, {b.x, b.y, b.z}, {m1.x, m1.y, m1.z}, {p1.x, p1.y, p1.z}});
    }
}

void TrackPiece::buildTable() {
    if (segments_.empty()) return;
    knotS_.reserve(points_.size());
    double s = 0;
    for (std::uint32_t seg = 0; seg < segments_.size(); ++seg) {
        knotS_.push_back(s);
        double estimate = 0;
        for (int k = 0; k < 16; ++k) estimate += arcLength(seg, k / 16.0, (k + 1) / 16.0);
        int count = kMinSamplesPerSegment;
        if (std::isfinite(estimate)) {
            count = static_cast<int>(std::clamp(std::ceil(estimate / kSampleSpacing),
                                                double{kMinSamplesPerSegment},
                                                double{kMaxSamplesPerSegment}));
        }
        for (int j = 0; j < count; ++j) {
            const double u0 = double(j) / count, u1 = double(j + 1) / count;
            const Point p = evaluate({seg, u0});
            samples_.push_back({s, u0, seg, Vec3(float(p.x), float(p.y), float(p.z))});
            const double step = arcLength(seg, u0, u1);
            if (std::isfinite(step)) s += step;
        }
    }
    const auto last = static_cast<std::uint32_t>(segments_.size() - 1);
    const Point end = evaluate({last, 1.0});
    samples_.push_back({s, 1.0, last, Vec3(float(end.x), float(end.y), float(end.z))});
    knotS_.push_back(s);
    length_ = s;
}

TrackPiece::Point TrackPiece::evaluate(Param p) const {
    const Cubic& c = segments_[p.segment];
    const double u = p.u;
    return {((c.a.x * u + c.b.x) * u + c.c.x) * u + c.d.x,
            ((c.a.y * u + c.b.y) * u + c.c.y) * u + c.d.y,
            ((c.a.z * u + c.b.z) * u + c.c.z) * u + c.d.z};
}

TrackPiece::Point TrackPiece::derivative(Param p) const {
    const Cubic& c = segments_[p.segment];
    const double u = p.u;
    return {(3 * c.a.x * u + 2 * c.b.x) * u + c.c.x, (3 * c.a.y * u + 2 * c.b.y) * u + c.c.y,
            (3 * c.a.z * u + 2 * c.b.z) * u + c.c.z};
}

double TrackPiece::speed(std::uint32_t segment, double u) const {
    const Point d = derivative({segment, u});
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

double TrackPiece::arcLength(std::uint32_t segment, double u0, double u1) const {
    const double half = (u1 - u0) / 2, mid = (u0 + u1) / 2;
    double sum = 0;
    for (std::size_t i = 0; i < kGaussNodes.size(); ++i) {
        sum += kGaussWeights[i] * speed(segment, mid + half * kGaussNodes[i]);
    }
    return sum * half;
}

TrackPiece::Param TrackPiece::paramAt(double s) const {
    s = std::clamp(s, 0.0, length_);
    auto it = std::upper_bound(samples_.begin(), samples_.end(), s,
                               [](double value, const Sample& e) { return value < e.s; });
    std::size_t k = it == samples_.begin() ? 0 : std::size_t(it - samples_.begin()) - 1;
    k = std::min(k, samples_.size() - 2);
    const Sample& a = samples_[k];
    const Sample& b = samples_[k + 1];
    const double u0 = a.u;
    const double u1 = b.segment == a.segment ? b.u : 1.0;
    const double span = b.s - a.s;
    double u = span > 0 ? u0 + (s - a.s) / span * (u1 - u0) : u0;
    // Newton steps on the arc-length integral remove the error of interpolating u linearly.
    for (int iteration = 0; iteration < 2; ++iteration) {
        const double v = speed(a.segment, u);
        if (!(v > 1e-12)) break;
        const double error = a.s + arcLength(a.segment, u0, u) - s;
        u = std::clamp(u - error / v, u0, u1);
    }
    return {a.segment, u};
}

Vec3 TrackPiece::positionAt(double s) const {
    if (segments_.empty()) return points_.empty() ? Vec3{} : points_.front();
    const Point p = evaluate(paramAt(s));
    return {float(p.x), float(p.y), float(p.z)};
}

Vec3 TrackPiece::tangentAt(double s) const {
    if (segments_.empty()) return {0, 0, 1};
    const Param param = paramAt(s);
    const Point d = derivative(param);
    const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (l > 1e-12) return {float(d.x / l), float(d.y / l), float(d.z / l)};
    // Degenerate spot (coincident control points): fall back to the chord.
    const Vec3 chord = points_[param.segment + 1] - points_[param.segment];
    return chord.lengthSquared() > 0 ? chord.normalized() : Vec3{0, 0, 1};
}

float TrackPiece::bankingAt(double s) const {
    if (banking_.empty()) return 0;
    if (knotS_.size() < 2) return banking_.front();
    auto value = [&](std::size_t i) { return i < banking_.size() ? banking_[i] : 0.0f; };
    s = std::clamp(s, 0.0, length_);
    auto it = std::upper_bound(knotS_.begin(), knotS_.end(), s);
    std::size_t i = it == knotS_.begin() ? 0 : std::size_t(it - knotS_.begin()) - 1;
    i = std::min(i, knotS_.size() - 2);
    const double span = knotS_[i + 1] - knotS_[i];
    const double f = span > 0 ? (s - knotS_[i]) / span : 0;
    return float(value(i) + (value(i + 1) - value(i)) * f);
}

double TrackPiece::nearestDistance(Vec3 p) const {
    if (samples_.size() < 2) return 0;
    double best = std::numeric_limits<double>::infinity();
    double bestS = 0;
    for (std::size_t k = 0; k + 1 < samples_.size(); ++k) {
        const Vec3 a = samples_[k].position;
        const Vec3 ab = samples_[k + 1].position - a;
        const float len2 = ab.lengthSquared();
        const float f = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d2 = (a + ab * f - p).lengthSquared();
        if (d2 < best) {
            best = d2;
            bestS = samples_[k].s + (samples_[k + 1].s - samples_[k].s) * f;
        }
    }
    return bestS;
}

}  // namespace ts
