#pragma once
// The recent route of a moving location (a train's head), so that vehicles coupled behind it
// follow the track it actually took, even after a junction it passed has been reset. All
// distances are in metres.
#include <deque>
#include <vector>

#include "packages/rail/track/track_location.h"

namespace ts {

class TrackNetwork;

class TrackPath {
  public:
    // Keeps up to `maxHistory` metres of route behind the head.
    explicit TrackPath(double maxHistory = 1000.0);

    // Puts the head at `head` and lays the history out behind it along the track as it is set
    // now (up to maxHistory, or to a buffer stop).
    void reset(const TrackNetwork& network, TrackLocation head);

    // Moves the head by `distance`: forward along the network, recording the route; backward
    // retracing the recorded route, while the far end of the history is extended back along
    // the network by the same amount.
    TrackMove advance(const TrackNetwork& network, double distance);

    // The location `distance` metres behind the head along the recorded route, facing the same
    // way as the head. Clamped to the oldest recorded point; negative distances give the head.
    TrackLocation locationBehind(double distance) const;

    const TrackLocation& head() const { return head_; }

    // Metres of route recorded behind the head.
    double recordedLength() const { return length_; }

  private:
    void append(const TrackSpan& span);
    void extendTail(const TrackNetwork& network, double distance);
    void trimTail();
    // Pulls the head back along the route; returns the metres it could not go.
    double retractHead(double distance);

    double maxHistory_;
    std::deque<TrackSpan> spans_;     // oldest first; the head is at the back's toS
    std::vector<TrackSpan> crossed_;  // stretches of the last network move, kept for its capacity
    TrackLocation head_;
    double length_ = 0;
};

}  // namespace ts
