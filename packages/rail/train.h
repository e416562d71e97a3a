#pragma once
// A train on a rail network: the locomotive (this component's object) and the wagons coupled
// behind it. The train does not move by itself: its LocomotiveController moves it each physics
// step through move(), so a disabled controller leaves every car exactly where it stands.
//
// The route behind the locomotive is kept as a TrackPath exactly as long as the train, and
// each wagon stands at its coupling distance behind the locomotive along that route. Moving
// forwards, the locomotive takes junctions as they are set and the wagons follow its route.
// Backing up, the wagons lead: the far end of the route is extended from the last wagon along
// the track as it is set at that moment, so a junction the last wagon reaches is taken as set
// then (by a SwitchTrigger the wagon passed, for instance). Either way the train stops at a
// buffer stop reached by its leading car.
//
// Each car carries a RigidBody and a BoxCollider so that it enters trigger volumes; cars are
// placed without trace events (they move every step).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "packages/rail/track/track_path.h"
#include "platform/math/float_bits.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class RailNetwork;
class TrackNetwork;

class Train final : public Component {
  public:
    static constexpr const char* kindName = "Train";
    static void describe(KindBuilder<Train>& k);

    // The network the train runs on.
    Ref<RailNetwork> network;
    // Where the locomotive starts (content: "piece" and "distance", metres from the piece's
    // start end) and the way it faces (content: "direction"; +1 toward the piece's finish end).
    std::string startPiece;
    double startDistance = 0;
    int startDirection = 1;
    // Wagon bodies, nearest to the locomotive first, and metres between neighbouring car centres.
    RefList<SceneObject> wagons;
    float couplingDistance = 20;

    // Puts the train at its start place and places every car there. False, after a log line,
    // when the fields do not name a place on the network. The wake-up step calls it.
    bool placeAtStart();
    bool placed() const { return placed_; }

    // Moves the train `metres` along the track (positive: the way the locomotive faces) and
    // places every car. Stops short at a buffer stop (hitEnd). Does nothing before placement.
    TrackMove move(double metres);

    std::size_t carCount() const { return 1 + wagons.size(); }
    // Where car `index` stands (0: the locomotive, 1: the first wagon, ...); it faces the way the
    // locomotive does.
    TrackLocation carLocation(std::size_t index) const;
    // True when `car` is the locomotive's object or one of the wagons.
    bool hasCar(const SceneObject& car) const;
    // Changes whenever the piece under any car may have changed (placement, a car moving onto
    // another piece); no two trains share a value. 0 when carLocation does not read the
    // locations placeCars kept (not placed, or the coupling distance changed since).
    std::uint64_t piecesVersion() const {
        return !cars_.empty() && floatBits(couplingDistance) == carsCoupling_ ? piecesVersion_ : 0;
    }
    // The track the train runs on, or null before placement.
    const TrackNetwork* track() const;

    // Places the train at its start.
    void wakeUpStep() override;

  private:
    double length() const;
    void placeCars();
    // Where car `index` stands on the path now.
    TrackLocation locate(std::size_t index) const;

    TrackPath path_{0};
    bool placed_ = false;
    // Every car's location as placeCars found it, at the coupling distance whose bits are
    // carsCoupling_; empty before placement. The path moves only in placeAtStart and move,
    // and both place the cars again.
    std::vector<TrackLocation> cars_;
    std::uint32_t carsCoupling_ = 0;
    std::uint64_t piecesVersion_ = 0;
    // Each car's place on its piece at the last placement (TrackPiece::pointAt's hint).
    std::vector<std::uint32_t> hints_;
};

}  // namespace ts
