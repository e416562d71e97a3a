#pragma once
// Places on a track network and the results of moving along it. Distances are in metres.
#include <cstdint>

namespace ts {

// Index of a piece inside its TrackNetwork, handed out by TrackNetwork::addPiece.
using PieceIndex = std::uint32_t;

// The two ends of a track piece: Start at its first control point, Finish at its last.
enum class TrackEnd : std::uint8_t { Start, Finish };

// A point on a piece and the way a vehicle there faces.
struct TrackLocation {
    PieceIndex piece = 0;
    double s = 0;       // metres from the piece's start end, within [0, length]
    int direction = 1;  // +1 faces the finish end, -1 faces the start end
    bool operator==(const TrackLocation&) const = default;
};

// A stretch of one piece run along in one direction, from fromS to toS (metres along the piece).
struct TrackSpan {
    PieceIndex piece = 0;
    double fromS = 0;
    double toS = 0;
    int direction = 1;  // +1 when run toward the finish end
    double length() const { return toS > fromS ? toS - fromS : fromS - toS; }
};

// Outcome of moving a location along the track.
struct TrackMove {
    TrackLocation location;
    double moved = 0;     // signed metres actually moved; shorter than asked when the track ended
    bool hitEnd = false;  // stopped at a buffer stop (an end with nothing connected)
};

}  // namespace ts
