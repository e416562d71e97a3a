/*
 * Turns track content into a network and answers which train a car belongs to. The content fields
 * gather in content_, and network_ is built from them once the pieces are there, so the fields may
 * come in any order. Trains register through addTrain, and trainOf searches that list.
 */
#include "packages/rail/rail_network.h"

#include <algorithm>

#include "packages/rail/train.h"
#include "platform/scene/scene_object.h"

namespace ts {

void RailNetwork::describe(KindBuilder<RailNetwork>& k) {
    // Shared by the three fields, so copying any one of them carries the whole track over; the
    // list of trains is not copied.
    auto copy = [](RailNetwork& to, const RailNetwork& from) {
        to.content_ = from.content_;
        to.network_ = from.network_;
    };
    k.custom(
         "pieces",
         [](RailNetwork& r, const JsonValue& j, ContentResolver&) {
             return readField(r, j, readTrackPieces);
         },
         copy)
        .required()
        .custom(
            "connections",
            [](RailNetwork& r, const JsonValue& j, ContentResolver&) {
                return readField(r, j, readTrackConnections);
            },
            copy)
        .custom(
            "junctions",
            [](RailNetwork& r, const JsonValue& j, ContentResolver&) {
                return readField(r, j, readTrackJunctions);
            },
            copy);
}

std::string RailNetwork::readField(RailNetwork& rail, const JsonValue& json,
                                   std::string (*read)(const JsonValue&, TrackContent&)) {
    // A read error returns before the build, so network_ is left as it was.
    if (std::string error = read(json, rail.content_); !error.empty()) return error;
    // Connections and junctions written before the pieces are checked when the pieces come.
    if (!rail.content_.piecesRead) return "";
    return buildTrackNetwork(rail.content_, rail.network_);
}

void RailNetwork::addTrain(Train& train) {
    if (std::find(trains_.begin(), trains_.end(), &train) == trains_.end())
        trains_.push_back(&train);
}

Train* RailNetwork::trainOf(const SceneObject& car) const {
    // The list holds plain pointers and keeps its entries, so isAlive must be tested before
    // hasCar.
    for (Train* t : trains_)
        if (isAlive(t) && t->hasCar(car)) return t;
    return nullptr;
}

void RailNetwork::wakeUpStep() {
    for (const std::string& problem : network_.validate())
        log("RailNetwork \"" + object().name() + "\": " + problem);
}

}  // namespace ts
