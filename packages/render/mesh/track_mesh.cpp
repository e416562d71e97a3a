/*
 * Builds the visible track and answers how near a place is to it. For the meshes, each piece of
 * track is cut into chunks, and a cross-section of ballast and rails is swept between frames
 * sampled along the line, once per level of detail, with coarser steps and fewer parts at the
 * farther levels. For nearness, points sampled along the line are sorted into square ground cells,
 * and a query looks only at the cells within its reach.
 */
#include "packages/render/mesh/track_mesh.h"

#include <algorithm>
#include <cmath>

#include "packages/rail/track/track_network.h"

namespace ts {

namespace {

constexpr float kRailOffset = 0.7525f;  // half the gauge plus half a rail head
// Heights in the cross-section count from the top of the rails, which is y = 0, so the ballast,
// sleepers and rail feet all lie at negative y.
constexpr float kRailHeight = 0.16f;
constexpr float kRailHead = 0.075f;
constexpr Colour kBallastTop = rgb(0x8d877c);
constexpr Colour kBallastSide = rgb(0x7b7468);
constexpr Colour kSleeper = rgb(0x9c958b);
constexpr Colour kRailHeadColour = rgb(0xc9ced4);
constexpr Colour kRailSide = rgb(0x6d5c50);
// Sleepers seen from afar: their colour blended into the ballast's.
constexpr Colour kSleeperBand = rgb(0x958e83);
constexpr Material kRailMetal{0, 230, 0, 0};

struct Frame {
    Vec3 p, right, up, forward;
};

Frame frameAt(const TrackPiece& piece, double s) {
    Frame f;
    f.p = piece.positionAt(s);
    f.forward = piece.tangentAt(s);
    f.right = cross(Vec3{0, 1, 0}, f.forward).normalized();
    // A vertical tangent is parallel to the world's up and leaves no sideways direction, so a
    // fixed one is used.
    if (f.right.lengthSquared() == 0) f.right = {1, 0, 0};
    f.up = cross(f.forward, f.right).normalized();
    // Banking is in degrees, and a positive angle lifts the right side. At 5 degrees the right
    // rail rises by about 0.7525 * sin(5°) = 0.066 m and the left one drops as much.
    float bank = piece.bankingAt(s) * 3.14159265f / 180;
    if (bank != 0) {
        // Both axes are worked out from the unbanked pair before either is replaced; otherwise the
        // second would be turned using an axis already turned.
        Vec3 r = f.right * std::cos(bank) + f.up * std::sin(bank);
        Vec3 u = f.up * std::cos(bank) - f.right * std::sin(bank);
        f.right = r;
        f.up = u;
    }
    return f;
}

Vec3 at(const Frame& f, float x, float y) {
    return f.p + f.right * x + f.up * y;
}

// One strip of the cross-section from (x0, y0) to (x1, y1) between two frames.
void strip(MeshBuilder& b, const Frame& f0, const Frame& f1, float x0, float y0, float x1, float y1,
           Colour c) {
    // Profiles run left to right over the top, so the outside is to the left of travel.
    Vec3 out0 = f0.right * (y0 - y1) + f0.up * (x1 - x0);
    b.quadFacing(at(f0, x0, y0), at(f0, x1, y1), at(f1, x1, y1), at(f1, x0, y0), out0, c);
}

// The ballast bed: two slopes and the top, the top split where sleepers show.
void ballast(MeshBuilder& b, const Frame& f0, const Frame& f1, bool sleeperBand) {
    strip(b, f0, f1, -2.7f, -0.78f, -1.75f, -0.24f, kBallastSide);
    if (sleeperBand) {
        strip(b, f0, f1, -1.75f, -0.24f, -1.3f, -0.24f, kBallastTop);
        // The band lies 0.04 m above the ballast beside it and is as wide as the sleepers it
        // stands for.
        strip(b, f0, f1, -1.3f, -0.2f, 1.3f, -0.2f, kSleeperBand);
        strip(b, f0, f1, 1.3f, -0.24f, 1.75f, -0.24f, kBallastTop);
    } else {
        strip(b, f0, f1, -1.75f, -0.24f, 1.75f, -0.24f, kBallastTop);
    }
    strip(b, f0, f1, 1.75f, -0.24f, 2.7f, -0.78f, kBallastSide);
}

// Rails with their head and both sides, and up close their foot.
void rails(MeshBuilder& b, const Frame& f0, const Frame& f1, bool foot) {
    Material plain = b.material();
    for (float c : {-kRailOffset, kRailOffset}) {
        float l = c - kRailHead / 2, r = c + kRailHead / 2;
        strip(b, f0, f1, l, -kRailHeight, l, 0, kRailSide);
        strip(b, f0, f1, r, 0, r, -kRailHeight, kRailSide);
        // Only the running surface shines; the sides and the foot go back to the caller's
        // material.
        b.setMaterial(kRailMetal);
        strip(b, f0, f1, l, 0, r, 0, kRailHeadColour);
        b.setMaterial(plain);
        // The foot, wider, at the sleepers' top.
        if (foot)
            strip(b, f0, f1, c - 0.07f, -kRailHeight + 0.02f, c + 0.07f, -kRailHeight + 0.02f,
                  kRailSide);
    }
}

// Distant rails: the heads only, a little wider so that they do not flicker.
void railHeads(MeshBuilder& b, const Frame& f0, const Frame& f1) {
    Material plain = b.material();
    b.setMaterial(kRailMetal);
    for (float c : {-kRailOffset, kRailOffset})
        strip(b, f0, f1, c - 0.06f, 0, c + 0.06f, 0, kRailHeadColour);
    b.setMaterial(plain);
}

// A sleeper: its top, and up close its long sides.
void sleeper(MeshBuilder& b, const Frame& f, bool sides) {
    // The frame's axes become the matrix columns, so x runs across the track, y up and z along it,
    // and the sleeper follows slope and banking.
    Mat4 m;
    Vec3 cols[4] = {f.right, f.up, f.forward, f.p};
    for (int c = 0; c < 4; ++c) {
        m.at(0, c) = cols[c].x;
        m.at(1, c) = cols[c].y;
        m.at(2, c) = cols[c].z;
    }
    // Only the faces that show above the ballast: the top and the long sides.
    const float hw = 1.3f, hd = 0.13f, top = -0.16f, bottom = -0.24f;
    auto p = [&](float x, float y, float z) { return m.transformPoint({x, y, z}); };
    b.quadFacing(p(-hw, top, -hd), p(hw, top, -hd), p(hw, top, hd), p(-hw, top, hd), f.up,
                 kSleeper);
    if (!sides) return;
    b.quadFacing(p(-hw, bottom, hd), p(hw, bottom, hd), p(hw, top, hd), p(-hw, top, hd), f.forward,
                 kSleeper.scaled(0.85f));
    b.quadFacing(p(-hw, bottom, -hd), p(hw, bottom, -hd), p(hw, top, -hd), p(-hw, top, -hd),
                 -f.forward, kSleeper.scaled(0.85f));
}

}  // namespace

std::vector<LodMeshData> buildTrackMeshes(const TrackNetwork& network, float chunkLength) {
    // Per level: the step along the line (metres), and from how far it is drawn.
    constexpr double kStep[4] = {2, 3, 6, 16};
    constexpr double kSleeperSpacing = 0.65;
    std::vector<LodMeshData> chunks;
    for (PieceIndex i = 0; i < network.pieceCount(); ++i) {
        const TrackPiece* piece = network.piece(i);
        if (!piece || piece->length() <= 0) continue;
        double length = piece->length();
        // Rounded up, then shared out evenly, so no short chunk is left over: 250 m with a chunk
        // length of 100 gives 3 chunks of 83.3 m.
        int pieces = std::max(1, static_cast<int>(std::ceil(length / chunkLength)));
        double chunkLen = length / pieces;
        for (int c = 0; c < pieces; ++c) {
            LodMeshData& chunk = chunks.emplace_back();
            chunk.levels.resize(4);
            chunk.switchAt = {80, 190, 640};
            double s0 = c * chunkLen, s1 = (c + 1) * chunkLen;
            for (int level = 0; level < 4; ++level) {
                MeshBuilder b(chunk.levels[static_cast<std::size_t>(level)]);
                int steps = std::max(1, static_cast<int>(std::ceil((s1 - s0) / kStep[level])));
                Frame prev = frameAt(*piece, s0);
                for (int k = 1; k <= steps; ++k) {
                    // Whatever the step, the last frame falls on `s1`, where the next chunk
                    // begins, so neighbouring chunks meet in the same cross-section at every
                    // level.
                    Frame next = frameAt(*piece, s0 + (s1 - s0) * k / steps);
                    ballast(b, prev, next, level == 2);
                    if (level <= 1) rails(b, prev, next, level == 0);
                    if (level == 2) railHeads(b, prev, next);
                    prev = next;
                }
                // Sleepers sit at multiples of the spacing from the start of the piece, not of the
                // chunk, so the rhythm carries on across chunks. A chunk from 83.33 m has its
                // first at 129 * 0.65 = 83.85 m. One exactly on `s1` belongs to the next chunk and
                // is not built twice.
                if (level <= 1)
                    for (double s = std::ceil(s0 / kSleeperSpacing) * kSleeperSpacing; s < s1;
                         s += kSleeperSpacing)
                        sleeper(b, frameAt(*piece, s), level == 0);
            }
        }
    }
    return chunks;
}

// The line is kept as points 3 m apart, and distances are measured to those points, so a place on
// straight track midway between two reads 1.5 m. Several networks can be added in turn.
void TrackProximity::add(const TrackNetwork& network) {
    for (PieceIndex i = 0; i < network.pieceCount(); ++i) {
        const TrackPiece* piece = network.piece(i);
        if (!piece) continue;
        for (double s = 0; s <= piece->length(); s += 3.0) {
            Vec3 p = piece->positionAt(s);
            // Rounding down rather than towards zero keeps the cells equally wide on both sides of
            // the origin; the query must round the same way.
            int cx = static_cast<int>(std::floor(p.x / kCell)),
                cz = static_cast<int>(std::floor(p.z / kCell));
            pending_.emplace_back(key(cx, cz), p);
        }
    }
    finish();
}

// Each new cell is inserted at its sorted place, because both this search and the one in
// `distance` are binary and need the keys in order.
void TrackProximity::finish() {
    for (auto& [k, p] : pending_) {
        auto it = std::lower_bound(cells_.begin(), cells_.end(), k,
                                   [](const auto& cell, long long v) { return cell.first < v; });
        if (it == cells_.end() || it->first != k) it = cells_.insert(it, {k, {}});
        it->second.push_back(p);
    }
    pending_.clear();
}

// Height plays no part in the distance, so track on a bridge overhead counts as near. With no
// point closer than `reach` the result is `reach` itself and `height` is left untouched, so the
// caller should set it beforehand.
float TrackProximity::distance(Vec3 p, float reach, float* height) const {
    float best = reach * reach;
    int cx0 = static_cast<int>(std::floor((p.x - reach) / kCell));
    int cx1 = static_cast<int>(std::floor((p.x + reach) / kCell));
    int cz0 = static_cast<int>(std::floor((p.z - reach) / kCell));
    int cz1 = static_cast<int>(std::floor((p.z + reach) / kCell));
    for (int cx = cx0; cx <= cx1; ++cx)
        for (int cz = cz0; cz <= cz1; ++cz) {
            long long k = key(cx, cz);
            auto it =
                std::lower_bound(cells_.begin(), cells_.end(), k,
                                 [](const auto& cell, long long v) { return cell.first < v; });
            if (it == cells_.end() || it->first != k) continue;
            for (const Vec3& q : it->second) {
                float dx = q.x - p.x, dz = q.z - p.z, d = dx * dx + dz * dz;
                if (d < best) {
                    best = d;
                    if (height) *height = q.y;
                }
            }
        }
    return std::sqrt(best);
}

}  // namespace ts
