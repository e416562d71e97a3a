#pragma once
// The track a train runs on: pieces joined end to end and through junctions. Pieces are kept by
// the string ids content gives them; connections are resolved to direct indices when added, so
// moving along the track costs O(1) per piece crossed. All distances are in metres.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "packages/rail/track/track_location.h"
#include "packages/rail/track/track_piece.h"
#include "platform/math/vec3.h"

namespace ts {

// Which branch a junction sends trains entering from its approach side.
enum class JunctionSetting : std::uint8_t { Left, Right };

// A piece end named by its piece id.
struct TrackEndRef {
    std::string piece;
    TrackEnd end = TrackEnd::Start;
};

class TrackNetwork {
  public:
    // Adds a piece under `id` and returns its index. A repeated id is reported by validate() and
    // cannot be looked up or connected by name.
    PieceIndex addPiece(std::string id, TrackPiece piece);

    // Joins two piece ends. Both pieces must already be added; a missing piece, an end that is
    // already in use or an end joined to itself is reported by validate() and not joined.
    void connect(std::string_view pieceA, TrackEnd endA, std::string_view pieceB, TrackEnd endB);

    // Adds a junction joining `approach` to the `left` and `right` branch ends, set to Left.
    // Problems (missing piece, end in use, repeated end, repeated id) are reported by validate()
    // and the junction is left out.
    void addJunction(std::string id, const TrackEndRef& approach, const TrackEndRef& left,
                     const TrackEndRef& right);

    // Sets a junction; false if there is no junction `id`.
    bool setJunction(std::string_view id, JunctionSetting setting);

    // Current setting of junction `id`, if it exists.
    std::optional<JunctionSetting> junctionSetting(std::string_view id) const;

    // Index of the piece with `id`, if any.
    std::optional<PieceIndex> findPiece(std::string_view id) const;

    std::size_t pieceCount() const { return pieces_.size(); }

    // The piece at `index`, or nullptr when out of range.
    const TrackPiece* piece(PieceIndex index) const;

    // Id of the piece at `index` (empty when out of range).
    std::string_view pieceId(PieceIndex index) const;

    // Moves `from` by `distance` metres: positive goes the way the location faces, negative
    // backs up. Follows connections, the current setting of a junction entered from its approach
    // side and the approach of one entered from a branch. Stops at a buffer stop. The location
    // keeps facing the same way along the track. When `spans` is given, the stretches run along
    // (of positive length) are appended to it in order of travel.
    // Backing up follows the current junction settings; use TrackPath to retrace the route a
    // train actually came along.
    TrackMove move(TrackLocation from, double distance,
                   std::vector<TrackSpan>* spans = nullptr) const;

    // World position of a location (origin when the piece is out of range).
    Vec3 worldPosition(TrackLocation location) const;

    // Unit tangent the way the location faces.
    Vec3 worldTangent(TrackLocation location) const;

    // Everything wrong with the network, one message each; empty when it is sound.
    std::vector<std::string> validate() const;

    // The problems found so far while adding pieces, connections and junctions (the part of
    // validate() that names them), so that a loader can tell which addition failed.
    const std::vector<std::string>& buildProblems() const { return problems_; }

  private:
    enum class LinkKind : std::uint8_t { None, Plain, JunctionApproach, JunctionBranch };
    // What lies beyond one piece end: another end, or a junction by index.
    struct EndLink {
        LinkKind kind = LinkKind::None;
        std::uint32_t target = 0;  // piece for Plain, junction for the junction kinds
        TrackEnd targetEnd = TrackEnd::Start;
    };
    struct EndKey {
        PieceIndex piece = 0;
        TrackEnd end = TrackEnd::Start;
        bool operator==(const EndKey&) const = default;
    };
    struct Junction {
        EndKey approach, left, right;
        JunctionSetting setting = JunctionSetting::Left;
    };
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using IdMap = std::unordered_map<std::string, std::uint32_t, IdHash, std::equal_to<>>;

    EndLink& link(EndKey end) { return links_[end.piece * 2 + std::size_t(end.end)]; }
    const EndLink& link(EndKey end) const { return links_[end.piece * 2 + std::size_t(end.end)]; }
    std::optional<EndKey> resolve(std::string_view piece, TrackEnd end, std::string_view what);
    std::optional<EndKey> beyond(EndKey end) const;
    std::string describe(EndKey end) const;

    std::vector<TrackPiece> pieces_;
    std::vector<std::string> ids_;
    std::vector<EndLink> links_;  // two per piece: start, finish
    std::vector<Junction> junctions_;
    IdMap pieceIndex_;
    IdMap junctionIndex_;
    std::vector<std::string> problems_;  // found while building, reported by validate()
};

}  // namespace ts
