#include "packages/rail/track/track_piece.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace ts {

namespace {

// Each span starts as this many intervals, so that testing an interval at its midpoint does
// not miss a bend of the span.
constexpr int kInitialIntervals = 4;
// Halvings of an initial interval at most; keeps absurd coordinates from exhausting memory
// (such a piece just gets a coarser table).
constexpr int kMaxDepth = 14;
// Largest distance between the point an interval's polynomial gives and the point at the true
// arc length, plus a share of the span's length so that huge coordinates are not refined to
// the limit on rounding alone.
constexpr double kPositionTolerance = 1e-5;
constexpr double kRelativeTolerance = 1e-12;
// Largest difference between an interval's length and the sum of its halves' lengths.
constexpr double kLengthTolerance = 1e-7;
// Smallest knot interval, so that coincident control points do not divide by zero.
constexpr double kMinKnotStep = 1e-6;
// Below this speed (metres per unit parameter) the spline stands still.
constexpr double kMinSpeed = 1e-12;
// Newton steps of the closest-point search.
constexpr int kClosestSteps = 8;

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
double dot(D3 a, D3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double norm(D3 a) {
    return std::sqrt(dot(a, a));
}
D3 toD3(Vec3 v) {
    return {v.x, v.y, v.z};
}

// Coefficients of t .. t^5 of the quintic through (0, 0) and (h, du) with slopes d0, d1 and
// second derivatives a0, a1 at its ends.
std::array<double, 5> quintic(double h, double du, double d0, double a0, double d1, double a1) {
    if (!(h > 0)) return {};
    // What the quadratic start leaves of the end value, slope and second derivative, in units
    // of t^3 .. t^5 at t = h.
    const double a = du - d0 * h - a0 * h * h / 2;
    const double b = (d1 - d0 - a0 * h) * h;
    const double c = (a1 - a0) * h * h;
    const double h3 = h * h * h;
    return {d0, a0 / 2, (10 * a - 4 * b + c / 2) / h3, (-15 * a + 7 * b - c) / (h3 * h),
            (6 * a - 3 * b + c / 2) / (h3 * h * h)};
}

double polynomial(const std::array<double, 5>& c, double t) {
    return t * (c[0] + t * (c[1] + t * (c[2] + t * (c[3] + t * c[4]))));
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
        std::array<double, kInitialIntervals + 1> u{};
        std::array<Rate, kInitialIntervals + 1> rate{};
        std::array<double, kInitialIntervals> whole{};
        double estimate = 0;
        for (int k = 0; k <= kInitialIntervals; ++k) {
            u[k] = double(k) / kInitialIntervals;
            rate[k] = rateAt(seg, u[k]);
        }
        for (int k = 0; k < kInitialIntervals; ++k) {
            whole[k] = arcLength(seg, u[k], u[k + 1]);
            estimate += whole[k];
        }
        const double tolerance = kPositionTolerance + kRelativeTolerance * estimate;
        const std::size_t first = intervals_.size();
        double spanLength = 0;
        for (int k = 0; k < kInitialIntervals; ++k) {
            spanLength += refine(seg, u[k], rate[k], u[k + 1], rate[k + 1], whole[k],
                                 s + spanLength, tolerance, 0);
        }
        if (!std::isfinite(spanLength)) {
            // Not a finite curve (validate() reports the control point): the span is a point.
            intervals_.resize(first);
            intervals_.push_back({s, 0, 0, 0, {}, seg});
            spanLength = 0;
        }
        s += spanLength;
    }
    knotS_.push_back(s);
    length_ = s;
    buildIndex();
}

TrackPiece::Rate TrackPiece::rateAt(std::uint32_t segment, double u) const {
    const Cubic& c = segments_[segment];
    const Point d = derivative({segment, u});
    const double v2 = d.x * d.x + d.y * d.y + d.z * d.z;
    const double v = std::sqrt(v2);
    if (!(v > kMinSpeed)) return {};
    const Point dd{6 * c.a.x * u + 2 * c.b.x, 6 * c.a.y * u + 2 * c.b.y, 6 * c.a.z * u + 2 * c.b.z};
    // u' = 1 / |P'|, u'' = -(P' . P'') / |P'|^4.
    return {1 / v, -(d.x * dd.x + d.y * dd.y + d.z * dd.z) / (v2 * v2), true};
}

std::array<double, 5> TrackPiece::fit(double length, double du, Rate r0, Rate r1) {
    // Where the spline stands still, the interval's mean slope stands in.
    const double secant = length > 0 ? du / length : 0;
    return quintic(length, du, r0.moving ? r0.first : secant, r0.moving ? r0.second : 0,
                   r1.moving ? r1.first : secant, r1.moving ? r1.second : 0);
}

double TrackPiece::refine(std::uint32_t segment, double u0, Rate r0, double u1, Rate r1,
                          double whole, double s0, double tolerance, int depth) {
    const double um = (u0 + u1) / 2;
    const double left = arcLength(segment, u0, um);
    const double right = arcLength(segment, um, u1);
    const double length = left + right;
    const std::array<double, 5> c = fit(length, u1 - u0, r0, r1);
    if (depth < kMaxDepth) {
        const Rate rm = rateAt(segment, um);
        // The halves must agree with the whole, and the polynomial's parameter at the
        // midpoint's true distance with the midpoint's.
        const bool split =
            std::abs(length - whole) > kLengthTolerance + kRelativeTolerance * length ||
            (rm.moving && std::abs(u0 + polynomial(c, left) - um) > tolerance * rm.first);
        if (split) {
            const double a = refine(segment, u0, r0, um, rm, left, s0, tolerance, depth + 1);
            const double b = refine(segment, um, rm, u1, r1, right, s0 + a, tolerance, depth + 1);
            return a + b;
        }
    }
    intervals_.push_back({s0, length, u0, u1, c, segment});
    return length;
}

void TrackPiece::buildIndex() {
    const std::size_t n = intervals_.size();
    index_.assign(n, 0);
    indexScale_ = length_ > 0 ? double(n) / length_ : 0;
    std::size_t k = 0;
    for (std::size_t b = 0; b < n; ++b) {
        const double start = indexScale_ > 0 ? double(b) / indexScale_ : 0;
        while (k + 1 < n && intervals_[k + 1].s0 <= start) ++k;
        index_[b] = static_cast<std::uint32_t>(k);
    }
}

std::size_t TrackPiece::intervalAt(double s) const {
    const std::size_t n = intervals_.size();
    const double slot = s * indexScale_;
    const std::size_t b = slot < double(n) ? static_cast<std::size_t>(slot) : n - 1;
    // The last interval starting at or before s lies between this slot's first and the next's.
    std::size_t k = index_[b];
    const std::size_t last = b + 1 < n ? index_[b + 1] : n - 1;
    if (k < last) {
        const auto begin = intervals_.begin();
        const auto it =
            std::upper_bound(begin + std::ptrdiff_t(k) + 1, begin + std::ptrdiff_t(last) + 1, s,
                             [](double value, const ArcInterval& i) { return value < i.s0; });
        k = std::size_t(it - begin) - 1;
    }
    // Rounding of the slot can put s just beyond either neighbour.
    while (k > 0 && intervals_[k].s0 > s) --k;
    while (k + 1 < n && intervals_[k + 1].s0 <= s) ++k;
    return k;
}

std::size_t TrackPiece::intervalNear(double s, std::uint32_t hint) const {
    // intervalAt gives the last interval starting at or before s; these are the same tests.
    const std::size_t n = intervals_.size();
    const std::size_t k = hint;
    if (k < n && intervals_[k].s0 <= s) {
        if (k + 1 == n || s < intervals_[k + 1].s0) return k;
        if (k + 2 == n || s < intervals_[k + 2].s0) return k + 1;
    }
    return intervalAt(s);
}

TrackPiece::Param TrackPiece::paramIn(const ArcInterval& interval, double s) const {
    const double t = std::clamp(s - interval.s0, 0.0, interval.length);
    const double u = interval.u0 + polynomial(interval.c, t);
    return {interval.segment, std::clamp(u, interval.u0, interval.u1)};
}

TrackPiece::Param TrackPiece::paramAt(double s) const {
    s = s > 0 ? std::min(s, length_) : 0.0;
    return paramIn(intervals_[intervalAt(s)], s);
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

Vec3 TrackPiece::unitTangent(Param p) const {
    const Point d = derivative(p);
    const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (l > 1e-12) return {float(d.x / l), float(d.y / l), float(d.z / l)};
    // Degenerate spot (coincident control points): fall back to the chord.
    const Vec3 chord = points_[p.segment + 1] - points_[p.segment];
    return chord.lengthSquared() > 0 ? chord.normalized() : Vec3{0, 0, 1};
}

float TrackPiece::bankingOn(std::uint32_t segment, double s) const {
    auto value = [&](std::size_t i) { return i < banking_.size() ? banking_[i] : 0.0f; };
    const double span = knotS_[segment + 1] - knotS_[segment];
    const double f = span > 0 ? std::clamp((s - knotS_[segment]) / span, 0.0, 1.0) : 0;
    return float(value(segment) + (value(segment + 1) - value(segment)) * f);
}

Vec3 TrackPiece::positionAt(double s) const {
    if (segments_.empty()) return points_.empty() ? Vec3{} : points_.front();
    const Point p = evaluate(paramAt(s));
    return {float(p.x), float(p.y), float(p.z)};
}

Vec3 TrackPiece::tangentAt(double s) const {
    if (segments_.empty()) return {0, 0, 1};
    return unitTangent(paramAt(s));
}

float TrackPiece::bankingAt(double s) const {
    if (banking_.empty()) return 0;
    if (segments_.empty()) return banking_.front();
    s = s > 0 ? std::min(s, length_) : 0.0;
    return bankingOn(intervals_[intervalAt(s)].segment, s);
}

TrackPoint TrackPiece::pointIn(std::size_t interval, double s) const {
    const Param param = paramIn(intervals_[interval], s);
    const Point p = evaluate(param);
    return {{float(p.x), float(p.y), float(p.z)},
            unitTangent(param),
            banking_.empty() ? 0.0f : bankingOn(param.segment, s)};
}

TrackPoint TrackPiece::pointAt(double s) const {
    if (segments_.empty()) return {positionAt(s), tangentAt(s), bankingAt(s)};
    s = s > 0 ? std::min(s, length_) : 0.0;
    return pointIn(intervalAt(s), s);
}

TrackPoint TrackPiece::pointAt(double s, std::uint32_t& hint) const {
    if (segments_.empty()) return {positionAt(s), tangentAt(s), bankingAt(s)};
    s = s > 0 ? std::min(s, length_) : 0.0;
    const std::size_t k = intervalNear(s, hint);
    hint = static_cast<std::uint32_t>(k);
    return pointIn(k, s);
}

double TrackPiece::closestParam(const ArcInterval& interval, Point p) const {
    const Cubic& c = segments_[interval.segment];
    const D3 target{p.x, p.y, p.z};
    auto at = [&](double u) {
        const Point q = evaluate({interval.segment, u});
        return D3{q.x, q.y, q.z};
    };
    // Start from the projection on the chord, then Newton steps on (P(u) - p) . P'(u) = 0.
    const D3 a = at(interval.u0), ab = at(interval.u1) - a;
    const double chord2 = dot(ab, ab);
    const double f = chord2 > 0 ? std::clamp(dot(target - a, ab) / chord2, 0.0, 1.0) : 0.0;
    double u = interval.u0 + (interval.u1 - interval.u0) * f;
    for (int step = 0; step < kClosestSteps; ++step) {
        const Point d = derivative({interval.segment, u});
        const D3 d1{d.x, d.y, d.z};
        const D3 d2{6 * c.a.x * u + 2 * c.b.x, 6 * c.a.y * u + 2 * c.b.y,
                    6 * c.a.z * u + 2 * c.b.z};
        const D3 r = at(u) - target;
        const double g = dot(r, d1), h = dot(d1, d1) + dot(r, d2);
        if (!(h > 0)) break;
        const double next = std::clamp(u - g / h, interval.u0, interval.u1);
        if (next == u) break;
        u = next;
    }
    return u;
}

double TrackPiece::nearestDistance(Vec3 p) const {
    if (intervals_.empty()) return 0;
    const Point q{p.x, p.y, p.z};
    auto distance2 = [&](Param param) {
        const Point e = evaluate(param);
        const D3 r{e.x - q.x, e.y - q.y, e.z - q.z};
        return dot(r, r);
    };
    // The interval with the closest chord, then the closest point of the curve on it and its
    // neighbours, as a chord lies a little off its curve.
    std::size_t bestChord = 0;
    double bestChord2 = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < intervals_.size(); ++k) {
        const ArcInterval& i = intervals_[k];
        const Point e0 = evaluate({i.segment, i.u0}), e1 = evaluate({i.segment, i.u1});
        const D3 a{e0.x, e0.y, e0.z}, ab = D3{e1.x, e1.y, e1.z} - a, target{q.x, q.y, q.z};
        const double len2 = dot(ab, ab);
        const double f = len2 > 0 ? std::clamp(dot(target - a, ab) / len2, 0.0, 1.0) : 0.0;
        const D3 r = a + ab * f - target;
        const double d2 = dot(r, r);
        if (d2 < bestChord2) {
            bestChord2 = d2;
            bestChord = k;
        }
    }
    double best = std::numeric_limits<double>::infinity();
    double bestS = intervals_[bestChord].s0;
    const std::size_t from = bestChord > 0 ? bestChord - 1 : 0;
    const std::size_t to = std::min(bestChord + 2, intervals_.size());
    for (std::size_t k = from; k < to; ++k) {
        const ArcInterval& i = intervals_[k];
        const double u = closestParam(i, q);
        const double d2 = distance2({i.segment, u});
        if (d2 < best) {
            best = d2;
            const double along = std::clamp(arcLength(i.segment, i.u0, u), 0.0, i.length);
            bestS = i.s0 + (std::isfinite(along) ? along : 0.0);
        }
    }
    return std::clamp(bestS, 0.0, length_);
}

}  // namespace ts
