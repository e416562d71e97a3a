#pragma once
// The track of a scene as content writes it, and how it becomes a TrackNetwork. Every item keeps
// the position of its JSON value, so that a problem found while building names its place as
// "line:column: message".
#include <string>
#include <vector>

#include "packages/rail/track/track_network.h"
#include "platform/math/vec3.h"

namespace ts {

struct JsonValue;

// Where an item stands in its content file.
struct ContentPosition {
    int line = 0;
    int column = 0;
};

// {"id": "main1", "points": [[x, y, z], ...], "banking": [degrees, ...]}
struct PieceContent {
    std::string id;
    std::vector<Vec3> points;
    std::vector<float> banking;
    ContentPosition at;
};

// {"a": "main1", "aEnd": "finish", "b": "main2", "bEnd": "start"}
struct ConnectionContent {
    TrackEndRef a, b;
    ContentPosition at;
};

// {"id": "j1", "approach": ["main2", "finish"], "left": [...], "right": [...]}
struct JunctionContent {
    std::string id;
    TrackEndRef approach, left, right;
    ContentPosition at;
};

struct TrackContent {
    std::vector<PieceContent> pieces;
    std::vector<ConnectionContent> connections;
    std::vector<JunctionContent> junctions;
    bool piecesRead = false;  // connections and junctions can only be checked once pieces are in
};

// Each reads one field's JSON into `content`, replacing that list. Null is an empty list.
// Returns "" or the first problem as "line:column: message".
std::string readTrackPieces(const JsonValue& json, TrackContent& content);
std::string readTrackConnections(const JsonValue& json, TrackContent& content);
std::string readTrackJunctions(const JsonValue& json, TrackContent& content);

// Builds `network` afresh from `content`: pieces, then connections, then junctions. Returns ""
// or the first problem, as "line:column: message" at the item that caused it.
std::string buildTrackNetwork(const TrackContent& content, TrackNetwork& network);

}  // namespace ts
