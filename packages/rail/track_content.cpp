/*
 * Turns the JSON of a scene's track into plain lists of pieces, connections and junctions, and
 * those lists into a TrackNetwork. Errors travel as strings: empty means success, and a caller
 * that gets anything else returns it at once, so only the first problem is told. The item readers
 * check the shape of one item and fill a struct, and readList runs them over an array.
 * buildTrackNetwork then hands the stored items to the network and ties a new problem to the item
 * just added.
 */
#include "packages/rail/track_content.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/content/json.h"

namespace ts {

namespace {

std::string at(ContentPosition p, const std::string& message) {
    return std::to_string(p.line) + ":" + std::to_string(p.column) + ": " + message;
}

std::string at(const JsonValue& j, const std::string& message) {
    return at(ContentPosition{j.line, j.column}, message);
}

std::string quoted(std::string_view s) {
    std::string out = "\"";
    out.append(s).push_back('"');
    return out;
}

// JSON numbers are doubles, so 1e39 is finite here yet beyond the largest float (about 3.4e38). It
// has to be refused before the cast, which is undefined for a value out of range.
bool isFiniteFloat(double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

// The first member of `object` not in `known`, or null.
const JsonValue::Member* unknownMember(const JsonValue& object,
                                       std::initializer_list<std::string_view> known) {
    // The result points into `object`, so it is good only as long as that value lives.
    for (const JsonValue::Member& m : object.members()) {
        bool found = false;
        for (std::string_view k : known) found = found || m.first == k;
        if (!found) return &m;
    }
    return nullptr;
}

// Checks that `item` is an object with only the `known` members; "" when it is.
std::string checkObject(const JsonValue& item, std::string_view what,
                        std::initializer_list<std::string_view> known) {
    if (!item.isObject())
        return at(item, std::string(what) + " is an object, found " + describe(item));
    // A misspelt optional member, say "bankin", would otherwise be dropped without a word. The
    // position given is that of the member's value, not of its name.
    if (const JsonValue::Member* m = unknownMember(item, known))
        return at(m->second, std::string(what) + ": unknown member " + quoted(m->first));
    return "";
}

// Reads the string member `key` of `item` into `out`.
std::string readString(const JsonValue& item, const char* key, std::string_view what,
                       std::string& out) {
    const JsonValue* v = item.find(key);
    // A missing member has no position of its own, so the enclosing item's is used.
    if (!v) return at(item, std::string(what) + ": missing " + quoted(key));
    if (!v->isString() || v->asString().empty())
        return at(*v, std::string(what) + ": " + quoted(key) + " is a non-empty string, found " +
                          describe(*v));
    out = v->asString();
    return "";
}

// The match is exact, so "Start" is refused. `out` is written only on success.
std::string readEndName(const JsonValue& v, std::string_view what, TrackEnd& out) {
    if (v.isString() && v.asString() == "start") {
        out = TrackEnd::Start;
    } else if (v.isString() && v.asString() == "finish") {
        out = TrackEnd::Finish;
    } else {
        return at(v, std::string(what) + ": an end is \"start\" or \"finish\", found " +
                         (v.isString() ? quoted(v.asString()) : describe(v)));
    }
    return "";
}

// ["piece", "start" | "finish"]
std::string readEndPair(const JsonValue& item, const char* key, std::string_view what,
                        TrackEndRef& out) {
    const JsonValue* v = item.find(key);
    const std::string context = std::string(what) + " " + key;
    if (!v) return at(item, std::string(what) + ": missing " + quoted(key));
    // The order of the tests matters: items() is read only once the value is known to be an array,
    // and the first item only once there are two.
    if (!v->isArray() || v->items().size() != 2 || !v->items()[0].isString() ||
        v->items()[0].asString().empty())
        return at(*v, context + ": expected [\"piece id\", \"start\" or \"finish\"]");
    // The piece is stored before the end is checked, so an error can leave `out` half filled.
    // readList drops such an item.
    out.piece = v->items()[0].asString();
    // The context names the member too, as in: junction "j1" approach. The error points at the end
    // word itself, not at the pair.
    return readEndName(v->items()[1], context, out.end);
}

std::string readPoint(const JsonValue& v, std::string_view what, Vec3& out) {
    if (!v.isArray() || v.items().size() != 3)
        return at(v, std::string(what) + ": a point is [x, y, z], found " + describe(v));
    // Coordinates are gathered here first, so `out` changes only when all three are good.
    float c[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const JsonValue& n = v.items()[i];
        if (!n.isNumber() || !isFiniteFloat(n.asNumber()))
            return at(n, std::string(what) + ": a coordinate is a number of metres, found " +
                             describe(n));
        c[i] = static_cast<float>(n.asNumber());
    }
    out = {c[0], c[1], c[2]};
    return "";
}

// Expects an empty `piece`, because points and banking are appended to it.
std::string readPiece(const JsonValue& item, PieceContent& piece) {
    if (std::string e = checkObject(item, "a track piece", {"id", "points", "banking"}); !e.empty())
        return e;
    piece.at = {item.line, item.column};
    // The id is read before the geometry so that later messages can name the piece.
    if (std::string e = readString(item, "id", "a track piece", piece.id); !e.empty()) return e;
    const std::string what = "track piece " + quoted(piece.id);
    const JsonValue* points = item.find("points");
    if (!points) return at(item, what + ": missing \"points\"");
    if (!points->isArray()) return at(*points, what + ": \"points\" is a list of [x, y, z]");
    if (points->items().size() < 2)
        return at(*points, what + ": needs at least 2 points, found " +
                               std::to_string(points->items().size()));
    for (const JsonValue& p : points->items()) {
        Vec3 v;
        if (std::string e = readPoint(p, what, v); !e.empty()) return e;
        piece.points.push_back(v);
    }
    // Banking may be absent or null; the list then stays empty and goes to TrackPiece that way.
    if (const JsonValue* banking = item.find("banking"); banking && !banking->isNull()) {
        if (!banking->isArray())
            return at(*banking, what + ": \"banking\" is a list of degrees, one per point");
        // Compared with the points already read, so this must follow the loop above. Three points
        // with two values give "2 banking values for 3 points".
        if (banking->items().size() != piece.points.size())
            return at(*banking, what + ": " + std::to_string(banking->items().size()) +
                                    " banking values for " + std::to_string(piece.points.size()) +
                                    " points");
        for (const JsonValue& b : banking->items()) {
            // Both limits are allowed: 90 passes and 90.5 does not. The finite test is needed for
            // NaN, which would slip through the comparison with 90.
            if (!b.isNumber() || !std::isfinite(b.asNumber()) || std::fabs(b.asNumber()) > 90)
                return at(b, what + ": banking is degrees within -90..90, found " + describe(b));
            piece.banking.push_back(static_cast<float>(b.asNumber()));
        }
    }
    return "";
}

// Piece names are taken as written and not looked up in the content's pieces, so connections can
// be read before the pieces are.
std::string readConnection(const JsonValue& item, ConnectionContent& c) {
    if (std::string e = checkObject(item, "a connection", {"a", "aEnd", "b", "bEnd"}); !e.empty())
        return e;
    c.at = {item.line, item.column};
    const char* what = "a connection";
    // The tuples are copies, but they hold pointers into `c`, so one loop body fills both ends.
    // End a is finished first, so its problem is the one reported when both are wrong.
    for (auto [key, endKey, ref] : {std::tuple{"a", "aEnd", &c.a}, std::tuple{"b", "bEnd", &c.b}}) {
        if (std::string e = readString(item, key, what, ref->piece); !e.empty()) return e;
        const JsonValue* end = item.find(endKey);
        if (!end) return at(item, std::string(what) + ": missing " + quoted(endKey));
        if (std::string e = readEndName(*end, std::string(what) + " " + endKey, ref->end);
            !e.empty())
            return e;
    }
    return "";
}

std::string readJunction(const JsonValue& item, JunctionContent& j) {
    if (std::string e = checkObject(item, "a junction", {"id", "approach", "left", "right"});
        !e.empty())
        return e;
    j.at = {item.line, item.column};
    if (std::string e = readString(item, "id", "a junction", j.id); !e.empty()) return e;
    const std::string what = "junction " + quoted(j.id);
    // Approach, left and right are read in this order, whatever order the content has them in, and
    // the first bad one ends the reading.
    for (auto [key, ref] : {std::pair{"approach", &j.approach}, std::pair{"left", &j.left},
                            std::pair{"right", &j.right}}) {
        if (std::string e = readEndPair(item, key, what, *ref); !e.empty()) return e;
    }
    return "";
}

// Reads a list field item by item.
template <class Item, class ReadOne>
std::string readList(const JsonValue& json, const char* what, std::vector<Item>& out,
                     ReadOne readOne) {
    // Cleared before anything else, so null or a value of the wrong type also removes what an
    // earlier read left.
    out.clear();
    if (json.isNull()) return "";
    if (!json.isArray())
        return at(json, std::string("expected a list of ") + what + ", found " + describe(json));
    for (const JsonValue& item : json.items()) {
        // A fresh item each round, since readPiece appends to the lists it is given. If the third
        // item is bad, the first two stay in `out`.
        Item one;
        if (std::string e = readOne(item, one); !e.empty()) return e;
        out.push_back(std::move(one));
    }
    return "";
}

// The problem that the last addition to `network` reported, if any.
std::string newProblem(const TrackNetwork& network, std::size_t before, ContentPosition where) {
    // `before` is the problem count taken just ahead of the addition, so it is also the index of
    // the first new problem: with 2 before and 4 after, problems[2] is reported.
    const auto& problems = network.buildProblems();
    return problems.size() > before ? at(where, problems[before]) : "";
}

}  // namespace

std::string readTrackPieces(const JsonValue& json, TrackContent& content) {
    // Set before reading, so it is true even when the list is null or has an error; it says that
    // reading was tried, not that it worked.
    content.piecesRead = true;
    return readList(json, "track pieces", content.pieces, readPiece);
}

std::string readTrackConnections(const JsonValue& json, TrackContent& content) {
    return readList(json, "connections", content.connections, readConnection);
}

std::string readTrackJunctions(const JsonValue& json, TrackContent& content) {
    return readList(json, "junctions", content.junctions, readJunction);
}

// On an error the network keeps what was added up to that point, so a caller should use it only
// when the result is empty.
std::string buildTrackNetwork(const TrackContent& content, TrackNetwork& network) {
    network = TrackNetwork{};
    // Pieces go in first because connections and junctions name them by id.
    for (const PieceContent& p : content.pieces) {
        const std::size_t before = network.buildProblems().size();
        network.addPiece(p.id, TrackPiece(p.points, p.banking));
        if (std::string e = newProblem(network, before, p.at); !e.empty()) return e;
    }
    for (const ConnectionContent& c : content.connections) {
        // Counted anew for each item, so that a problem is charged to the item that raised it.
        const std::size_t before = network.buildProblems().size();
        network.connect(c.a.piece, c.a.end, c.b.piece, c.b.end);
        if (std::string e = newProblem(network, before, c.at); !e.empty()) return e;
    }
    for (const JunctionContent& j : content.junctions) {
        const std::size_t before = network.buildProblems().size();
        network.addJunction(j.id, j.approach, j.left, j.right);
        if (std::string e = newProblem(network, before, j.at); !e.empty()) return e;
    }
    // The readers checked every piece; anything left is reported without a place.
    const std::vector<std::string> problems = network.validate();
    // Only the first of these is passed on, and without a "line:column" prefix from here.
    return problems.empty() ? "" : problems.front();
}

}  // namespace ts
