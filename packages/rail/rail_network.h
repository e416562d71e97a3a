#pragma once
// The track network of a scene, as a component. Content builds it from the custom fields
// "pieces", "connections" and "junctions" (see packages/rail/README.md); code and tests may
// build it through network(). Trains and switch triggers refer to it by a component reference.
#include <vector>

#include "packages/rail/track/track_network.h"
#include "packages/rail/track_content.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class Train;

class RailNetwork final : public Component {
  public:
    static constexpr const char* kindName = "RailNetwork";
    static void describe(KindBuilder<RailNetwork>& k);

    // The track; code may build on it before the scene begins.
    TrackNetwork& network() { return network_; }
    const TrackNetwork& network() const { return network_; }

    // Registers a train running on this network (its wake-up step does).
    void addTrain(Train& train);
    // The train whose locomotive or one of whose wagons is `car`, or null.
    Train* trainOf(const SceneObject& car) const;

    // Logs every problem of a network that code built (content is checked when it is read).
    void wakeUpStep() override;

  private:
    // Reads one of the content fields, then rebuilds the network once the pieces are known.
    static std::string readField(RailNetwork& rail, const JsonValue& json,
                                 std::string (*read)(const JsonValue&, TrackContent&));

    TrackContent content_;
    TrackNetwork network_;
    std::vector<Train*> trains_;
};

}  // namespace ts
