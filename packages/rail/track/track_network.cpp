/*
 * Keeps track pieces by index with one link for each of their ends, and walks a location across
 * those links. Pieces have to be added before the connections and junctions that name them. A bad
 * call while building does not throw: it leaves a message in problems_, which validate later
 * returns along with its checks of the pieces. Switching a junction changes its setting and no
 * links, so a move picks up the new branch the next time it crosses from the approach.
 */
#include "packages/rail/track/track_network.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ts {

namespace {

const char* endName(TrackEnd end) {
    return end == TrackEnd::Start ? "start" : "finish";
}

std::string quoted(std::string_view piece, TrackEnd end) {
    return "'" + std::string(piece) + "' " + endName(end);
}

int sign(int direction) {
    return direction < 0 ? -1 : 1;
}

}  // namespace

PieceIndex TrackNetwork::addPiece(std::string id, TrackPiece piece) {
    const auto index = static_cast<PieceIndex>(pieces_.size());
    // On a duplicate id the first piece keeps the name. The second is still stored and gets a
    // valid index, but findPiece does not lead to it.
    if (!pieceIndex_.try_emplace(id, index).second) {
        problems_.push_back("duplicate track piece id '" + id + "'");
    }
    // pieces_, ids_ and links_ must grow together, since one piece index serves all three; links_
    // takes two entries per piece, one for each end.
    pieces_.push_back(std::move(piece));
    ids_.push_back(std::move(id));
    links_.resize(links_.size() + 2);
    return index;
}

std::optional<TrackNetwork::EndKey> TrackNetwork::resolve(std::string_view piece, TrackEnd end,
                                                          std::string_view what) {
    const auto found = findPiece(piece);
    if (!found) {
        problems_.push_back(std::string(what) + ": no track piece '" + std::string(piece) + "'");
        return std::nullopt;
    }
    return EndKey{*found, end};
}

std::string TrackNetwork::describe(EndKey end) const {
    return quoted(ids_[end.piece], end.end);
}

void TrackNetwork::connect(std::string_view pieceA, TrackEnd endA, std::string_view pieceB,
                           TrackEnd endB) {
    const std::string what = "connection " + quoted(pieceA, endA) + " - " + quoted(pieceB, endB);
    // Both ends are resolved before returning, so two missing pieces are both reported in one
    // call.
    const auto a = resolve(pieceA, endA, what);
    const auto b = resolve(pieceB, endB, what);
    if (!a || !b) return;
    if (*a == *b) {
        problems_.push_back(what + ": joins an end to itself");
        return;
    }
    // The loop runs on after a taken end to report the other as well; neither end is linked unless
    // both are free.
    bool free = true;
    for (EndKey e : {*a, *b}) {
        if (link(e).kind != LinkKind::None) {
            problems_.push_back(what + ": " + describe(e) + " end is already connected");
            free = false;
        }
    }
    if (!free) return;
    // Written in both directions, so beyond() can cross the joint from either side.
    link(*a) = {LinkKind::Plain, b->piece, b->end};
    link(*b) = {LinkKind::Plain, a->piece, a->end};
}

void TrackNetwork::addJunction(std::string id, const TrackEndRef& approach, const TrackEndRef& left,
                               const TrackEndRef& right) {
    const std::string what = "junction '" + id + "'";
    // Unlike a duplicate piece, a duplicate junction is dropped whole and the first stays in
    // force.
    if (junctionIndex_.contains(id)) {
        problems_.push_back("duplicate junction id '" + id + "'");
        return;
    }
    const auto a = resolve(approach.piece, approach.end, what + " approach");
    const auto l = resolve(left.piece, left.end, what + " left branch");
    const auto r = resolve(right.piece, right.end, what + " right branch");
    if (!a || !l || !r) return;
    if (*l == *r) {
        problems_.push_back(what + ": left and right branch are the same end (" + describe(*l) +
                            ")");
        return;
    }
    // An end holds a single link, so an approach that was also a branch would have its link
    // overwritten below.
    if (*a == *l || *a == *r) {
        problems_.push_back(what + ": approach " + describe(*a) + " is also a branch");
        return;
    }
    bool free = true;
    for (EndKey e : {*a, *l, *r}) {
        if (link(e).kind != LinkKind::None) {
            problems_.push_back(what + ": " + describe(e) + " end is already connected");
            free = false;
        }
    }
    if (!free) return;
    const auto index = static_cast<std::uint32_t>(junctions_.size());
    junctions_.push_back({*a, *l, *r, JunctionSetting::Left});
    junctionIndex_.emplace(std::move(id), index);
    // In a junction link the target is an index into junctions_, not a piece, and the end given is
    // a filler that beyond() does not read.
    link(*a) = {LinkKind::JunctionApproach, index, TrackEnd::Start};
    link(*l) = {LinkKind::JunctionBranch, index, TrackEnd::Start};
    link(*r) = {LinkKind::JunctionBranch, index, TrackEnd::Start};
}

bool TrackNetwork::setJunction(std::string_view id, JunctionSetting setting) {
    const auto it = junctionIndex_.find(id);
    if (it == junctionIndex_.end()) return false;
    junctions_[it->second].setting = setting;
    return true;
}

std::optional<JunctionSetting> TrackNetwork::junctionSetting(std::string_view id) const {
    const auto it = junctionIndex_.find(id);
    if (it == junctionIndex_.end()) return std::nullopt;
    return junctions_[it->second].setting;
}

std::optional<PieceIndex> TrackNetwork::findPiece(std::string_view id) const {
    const auto it = pieceIndex_.find(id);
    if (it == pieceIndex_.end()) return std::nullopt;
    return it->second;
}

const TrackPiece* TrackNetwork::piece(PieceIndex index) const {
    return index < pieces_.size() ? &pieces_[index] : nullptr;
}

std::string_view TrackNetwork::pieceId(PieceIndex index) const {
    return index < ids_.size() ? std::string_view(ids_[index]) : std::string_view();
}

std::optional<TrackNetwork::EndKey> TrackNetwork::beyond(EndKey end) const {
    const EndLink& l = link(end);
    switch (l.kind) {
        case LinkKind::None:
            return std::nullopt;
        case LinkKind::Plain:
            return EndKey{l.target, l.targetEnd};
        case LinkKind::JunctionApproach: {
            const Junction& j = junctions_[l.target];
            return j.setting == JunctionSetting::Left ? j.left : j.right;
        }
        // From either branch the way leads to the approach whatever the setting: a train coming
        // from the right passes a junction set to left, and the setting stays.
        case LinkKind::JunctionBranch:
            return junctions_[l.target].approach;
    }
    return std::nullopt;
}

// Walks piece by piece until the distance is used up or the track ends. Take A of 10 m whose
// finish joins the start of B: from 8 m on A facing the finish, a move of 5 uses 2 m to the end
// and stops at 3 m on B, with spans 8 to 10 and 0 to 3. If B of 20 m is joined by its finish
// instead, the walk enters at 20, runs down to 17 and the direction becomes -1.
TrackMove TrackNetwork::move(TrackLocation from, double distance,
                             std::vector<TrackSpan>* spans) const {
    const TrackPiece* current = piece(from.piece);
    // An infinite distance would circle a closed loop for ever, so it moves nothing. Only an
    // unknown piece counts as having hit the end here.
    if (!current || !std::isfinite(distance)) return {from, 0, current == nullptr};

    const int facing = sign(from.direction);
    int travel = distance >= 0 ? facing : -facing;  // +1 toward the finish end
    const double wanted = std::abs(distance);
    double remaining = wanted;
    PieceIndex index = from.piece;
    double s = std::clamp(from.s, 0.0, current->length());
    // A ring of zero-length pieces would otherwise be crossed for ever.
    std::size_t crossingsWithoutProgress = 0;

    auto result = [&](bool hitEnd) {
        const double moved = wanted - remaining;
        // travel is the way of running, not of facing. When backing up the two are opposite, so it
        // is negated to give the vehicle's facing on the piece where it stopped.
        const TrackLocation at{index, s, distance >= 0 ? travel : -travel};
        return TrackMove{at, distance >= 0 ? moved : -moved, hitEnd};
    };
    auto record = [&](double toS) {
        if (spans && toS != s) spans->push_back({index, s, toS, travel});
    };

    while (true) {
        const double endS = travel > 0 ? current->length() : 0.0;
        const double room = std::abs(endS - s);
        // Equality counts as fitting, so a move that ends exactly at a buffer stop does not report
        // hitEnd; the next move onward does.
        if (remaining <= room) {
            const double to = s + travel * remaining;
            record(to);
            s = to;
            remaining = 0;
            return result(false);
        }
        record(endS);
        s = endS;
        remaining -= room;
        // Any piece with room resets the count, so long runs round a real loop are not cut off;
        // past the limit the move ends as if at a buffer stop.
        crossingsWithoutProgress = room > 0 ? 0 : crossingsWithoutProgress + 1;
        const auto next = beyond({index, travel > 0 ? TrackEnd::Finish : TrackEnd::Start});
        if (!next || crossingsWithoutProgress > 2 * pieces_.size() + 2) return result(true);
        index = next->piece;
        current = &pieces_[index];
        // Entering at the start means running toward the finish, and the reverse, whichever way
        // the previous piece was run.
        travel = next->end == TrackEnd::Start ? 1 : -1;
        s = travel > 0 ? 0.0 : current->length();
    }
}

Vec3 TrackNetwork::worldPosition(TrackLocation location) const {
    const TrackPiece* p = piece(location.piece);
    return p ? p->positionAt(location.s) : Vec3{};
}

Vec3 TrackNetwork::worldTangent(TrackLocation location) const {
    const TrackPiece* p = piece(location.piece);
    // An unknown piece gives the +z direction rather than a zero vector, so the result still has a
    // length.
    if (!p) return {0, 0, 1};
    return p->tangentAt(location.s) * float(sign(location.direction));
}

std::vector<std::string> TrackNetwork::validate() const {
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const TrackPiece& p = pieces_[i];
        const std::string what = "track piece '" + ids_[i] + "'";
        const std::size_t points = p.controlPoints().size();
        if (points < 2) {
            errors.push_back(what + ": fewer than 2 control points (" + std::to_string(points) +
                             ")");
        }
        // True for a piece without points, which is therefore reported once, for having too few.
        const bool finite = std::all_of(
            p.controlPoints().begin(), p.controlPoints().end(),
            [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); });
        if (!finite) errors.push_back(what + ": control point that is not a finite number");
        // No banking values at all is valid; otherwise there must be one for each control point.
        if (!p.banking().empty() && p.banking().size() != points) {
            errors.push_back(what + ": " + std::to_string(p.banking().size()) +
                             " banking values for " + std::to_string(points) + " control points");
        }
    }
    errors.insert(errors.end(), problems_.begin(), problems_.end());
    return errors;
}

}  // namespace ts
