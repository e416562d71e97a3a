/*
 * Puts a train's cars on a track network and moves them along the route behind the locomotive.
 * placeAtStart checks the fields, lays out the path and marks the train placed; until then move
 * does nothing. Both end in placeCars, which finds each car's location, keeps it and places the
 * scene object. carLocation answers from the kept locations while the coupling distance is
 * unchanged, and from the path otherwise.
 */
#include "packages/rail/train.h"

#include <algorithm>
#include <cmath>

#include "packages/rail/rail_network.h"
#include "platform/content/json.h"
#include "platform/math/float_bits.h"
#include "platform/math/quat.h"
#include "platform/scene/scene_object.h"

namespace ts {

namespace {

std::string at(const JsonValue& j, const std::string& message) {
    return std::to_string(j.line) + ":" + std::to_string(j.column) + ": " + message;
}

std::string readDirection(Train& t, const JsonValue& j, ContentResolver&) {
    if (!j.isInteger() || (j.asNumber() != 1 && j.asNumber() != -1))
        return at(j, "expected 1 (facing the piece's finish end) or -1 (its start end), found " +
                         describe(j));
    t.startDirection = static_cast<int>(j.asNumber());
    return "";
}

std::string readCoupling(Train& t, const JsonValue& j, ContentResolver&) {
    // Written as !(x > 0) so that NaN is refused as well. A tiny value such as 1e-50 passes here
    // but becomes 0 as a float, which placeAtStart catches.
    if (!j.isNumber() || !(j.asNumber() > 0) || j.asNumber() > 1000)
        return at(j, "expected metres between car centres, above 0 and at most 1000, found " +
                         describe(j));
    t.couplingDistance = static_cast<float>(j.asNumber());
    return "";
}

// The world placement of the parent of the cars placed last, taken at placement stamp `at`:
// wagons under one parent find it once a placement.
struct ParentPlacement {
    const SceneObject* parent = nullptr;
    std::uint64_t at = 0;
    Vec3 position;
    Quat rotation;
};

// Places `car` at `location`, facing along the track with the track's banking.
void place(SceneObject& car, const TrackNetwork& network, TrackLocation location,
           std::uint32_t& hint, ParentPlacement& parent) {
    const TrackPiece* piece = network.piece(location.piece);
    // Without the piece there is nowhere to stand, so the car keeps its old placement.
    if (!piece) return;
    const float facing = location.direction < 0 ? -1.0f : 1.0f;
    const TrackPoint point = piece->pointAt(location.s, hint);
    const Vec3 forward = point.tangent * facing;
    // Banking rolls about the tangent toward the finish end; seen facing the other way the
    // roll about the car's own forward axis changes sign.
    const float roll = point.banking * facing;
    Quat rotation = Quat::lookRotation(forward);
    // Multiplied on the right, so the roll is about the car's own z axis after it has been turned
    // along the track.
    if (roll != 0) rotation = rotation * Quat::axisAngle({0, 0, 1}, roll);
    const SceneObject* up = car.parent();
    if (!up) {
        car.placeSilently(point.position, rotation);
        return;
    }
    // Three wagons in a row under one parent need one worldPlacement call. The stamp test covers a
    // parent that was itself placed between two of them, as when wagons hang under another car.
    if (up != parent.parent || up->placedSince(parent.at)) {
        up->worldPlacement(parent.position, parent.rotation);
        parent.parent = up;
        parent.at = SceneObject::placementClock();
    }
    car.placeSilently(point.position, rotation, parent.position, parent.rotation);
}

// The last pieces version given to any train.
std::uint64_t lastPiecesVersion = 0;

}  // namespace

// Direction and couplingDistance have readers of their own because only part of their type's range
// is allowed; each also brings the function that copies it between trains.
void Train::describe(KindBuilder<Train>& k) {
    k.field("network", &Train::network)
        .required()
        .field("piece", &Train::startPiece)
        .required()
        .field("distance", &Train::startDistance)
        .custom("direction", readDirection,
                [](Train& to, const Train& from) { to.startDirection = from.startDirection; })
        .field("wagons", &Train::wagons)
        .custom("couplingDistance", readCoupling,
                [](Train& to, const Train& from) { to.couplingDistance = from.couplingDistance; });
}

// Measured from the locomotive's centre to the last wagon's: 3 wagons at 20 m give 60, no wagons
// give 0.
double Train::length() const {
    return static_cast<double>(couplingDistance) * static_cast<double>(wagons.size());
}

const TrackNetwork* Train::track() const {
    return placed_ && network ? &network->network() : nullptr;
}

bool Train::placeAtStart() {
    // The old placement is dropped first, so a failed start leaves the train unplaced and move
    // inert.
    placed_ = false;
    cars_.clear();
    RailNetwork* rail = need(network);
    if (!rail) return false;
    const std::string name = "Train \"" + object().name() + "\": ";
    const TrackNetwork& net = rail->network();
    const auto index = net.findPiece(startPiece);
    if (!index) {
        log(name + "piece: no track piece \"" + startPiece + "\" on the network of \"" +
            rail->object().name() + "\"; the train stays where it is");
        return false;
    }
    // Must come before length() is used below. NaN fails the first test, and the field itself is
    // overwritten.
    if (!(couplingDistance > 0) || !std::isfinite(couplingDistance)) {
        log(name + "couplingDistance must be above 0; using 20 m");
        couplingDistance = 20;
    }
    const double pieceLength = net.piece(*index)->length();
    double s = startDistance;
    // On a 50 m piece, 70 becomes 50 and -3 becomes 0. NaN and infinity become 0, since clamping
    // NaN would give NaN back.
    if (!(s >= 0 && s <= pieceLength)) {
        s = std::isfinite(s) ? std::clamp(s, 0.0, pieceLength) : 0.0;
        log(name + "distance " + std::to_string(startDistance) + " is off piece \"" + startPiece +
            "\" (0.." + std::to_string(pieceLength) + " m); using " + std::to_string(s));
    }
    path_ = TrackPath(length());
    path_.reset(net, {*index, s, startDirection < 0 ? -1 : 1});
    // The small tolerance absorbs rounding. A real shortfall is only logged, and the train is
    // still placed.
    if (path_.recordedLength() + 1e-6 < length()) {
        log(name + "only " + std::to_string(path_.recordedLength()) +
            " m of track behind the locomotive for " + std::to_string(length()) +
            " m of wagons; the last wagons stand at the buffer stop");
    }
    rail->addTrain(*this);
    placed_ = true;
    placeCars();
    return true;
}

TrackMove Train::move(double metres) {
    if (!placed_ || !network) return {};
    const TrackNetwork& net = network->network();
    bool tailBlocked = false;
    if (metres < 0) {
        // Backing up, the last car leads: it must not run past a buffer stop either.
        const TrackMove tail = net.move(path_.locationBehind(length()), metres);
        // With 4 m of track left behind the last wagon, a move of -10 becomes -4, so the whole
        // train backs up by the same amount.
        if (tail.hitEnd) {
            metres = tail.moved;
            tailBlocked = true;
        }
    }
    TrackMove result = path_.advance(net, metres);
    if (metres < 0) {
        // The head retraces route that the tail has just been extended by, so only the tail can
        // be blocked; what the path reports missing then is rounding.
        result.moved = metres;
        result.hitEnd = tailBlocked;
    }
    // The cars are placed after every move, even a blocked one, so the kept locations match the
    // path.
    placeCars();
    return result;
}

TrackLocation Train::carLocation(std::size_t index) const {
    // Bits are compared rather than floats, so the kept locations count only for exactly the
    // distance they were made with.
    if (index < cars_.size() && floatBits(couplingDistance) == carsCoupling_) return cars_[index];
    return locate(index);
}

TrackLocation Train::locate(std::size_t index) const {
    // Car 2 at 20 m stands 40 m behind the head. For the last car this is the same product as
    // length(), so it asks for no more route than the path was made to hold.
    return index == 0 ? path_.head()
                      : path_.locationBehind(static_cast<double>(couplingDistance) *
                                             static_cast<double>(index));
}

bool Train::hasCar(const SceneObject& car) const {
    return &car == &object() || std::find(wagons.begin(), wagons.end(), &car) != wagons.end();
}

void Train::placeCars() {
    const TrackNetwork& net = network->network();
    // The locations are kept for whoever asks until the path moves again.
    const std::size_t n = carCount();
    // Decided before the resize and the new coupling bits below, which would hide the difference.
    bool newPieces = cars_.size() != n || floatBits(couplingDistance) != carsCoupling_;
    if (cars_.size() != n) cars_.resize(n);
    if (hints_.size() != n) hints_.resize(n);
    carsCoupling_ = floatBits(couplingDistance);
    TrackLocation* at = cars_.data();
    ParentPlacement parent;
    for (std::size_t i = 0; i < n; ++i) {
        const TrackLocation now = i == 0 ? path_.head() : locate(i);
        // Compared before the slot is overwritten, as it still holds the car's previous piece.
        newPieces = newPieces || now.piece != at[i].piece;
        at[i] = now;
        // Car i is wagon i - 1. An empty wagon reference still gets a location but has nothing to
        // place.
        SceneObject* car = i == 0 ? &object() : wagons.at(static_cast<long long>(i - 1));
        if (car) place(*car, net, now, hints_[i], parent);
    }
    // Incremented before use, so the first version is 1 and 0 stays free to mean that no locations
    // are kept. The counter is shared by all trains.
    if (newPieces) piecesVersion_ = ++lastPiecesVersion;
}

void Train::wakeUpStep() {
    placeAtStart();
}

}  // namespace ts
