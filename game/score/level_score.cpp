/*
 * Reads a level's score rules from JSON and checks them before play. describe() ties each field to
 * a reader, which returns an empty string on success or a message with its position on failure.
 * The readers gather values in locals and write to the rules only when the whole field has passed,
 * so a rejected field leaves the rules as they were. Limits and junctions also name scene objects,
 * which are checked through the ContentResolver.
 */
#include "game/score/level_score.h"

#include <string>

#include "packages/rail/rail_network.h"
#include "platform/content/json.h"

namespace ts {

namespace {

std::string at(const JsonValue& j, const std::string& message) {
    return std::to_string(j.line) + ":" + std::to_string(j.column) + ": " + message;
}

// Reads the members of an object of numbers into `out`, by name; each must be present.
template <std::size_t N>
std::string readNumbers(const JsonValue& j, const char* field,
                        const std::array<std::pair<const char*, double*>, N>& out) {
    if (!j.isObject()) return at(j, std::string(field) + " is an object of numbers");
    // Unknown names are looked for first, so a misspelt member is reported as unknown rather than
    // as the missing one it was meant to be.
    for (const auto& [key, value] : j.members()) {
        bool known = false;
        for (const auto& [name, target] : out)
            if (key == name) known = true;
        if (!known) return at(value, std::string(field) + " has no member \"" + key + "\"");
    }
    // Targets are filled one at a time, so a failure at the second leaves the first already
    // written. Callers therefore pass locals and copy them afterwards.
    for (const auto& [name, target] : out) {
        const JsonValue* v = j.find(name);
        if (!v) return at(j, std::string(field) + " needs \"" + name + "\"");
        if (!v->isNumber()) return at(*v, std::string(field) + "." + name + " is a number");
        *target = v->asNumber();
    }
    return "";
}

std::string readWindow(AnswerWindow& w, const JsonValue& j, const char* field) {
    AnswerWindow read;
    // The size is spelled out because N cannot be deduced from a braced list.
    std::string error = readNumbers<2>(j, field, {{{"good", &read.good}, {"late", &read.late}}});
    if (!error.empty()) return error;
    // Written as a negation so that a NaN fails too. good 0 with late 2 passes; good 3 with late 3
    // does not, as the late part would have no length.
    if (!(read.good >= 0 && read.late > read.good))
        return at(j, std::string(field) + " needs 0 <= good < late");
    w = read;
    return "";
}

std::string readStars(ScoreRules& rules, const JsonValue& j) {
    // The size is tested before the items are indexed, and the order of the conditions must stay
    // so.
    if (!j.isArray() || j.items().size() != 2 || !j.items()[0].isInteger() ||
        !j.items()[1].isInteger())
        return at(j, "stars is [two, three]: the totals for two and for three stars");
    const double two = j.items()[0].asNumber(), three = j.items()[1].asNumber();
    // Equal totals are allowed, so [250, 250] passes if kMaxTotal is at least 250. The upper bound
    // also keeps the casts below within range of int.
    if (!(two > 0 && two <= three && three <= kMaxTotal))
        return at(j, "stars need 0 < two <= three <= " + std::to_string(kMaxTotal));
    rules.twoStars = static_cast<int>(two);
    rules.threeStars = static_cast<int>(three);
    return "";
}

std::string readSpeed(ScoreRules& rules, const JsonValue& j) {
    double tolerance = 0, perSecond = 0, perBrake = 0;
    std::string error = readNumbers<3>(
        j, "speed",
        {{{"tolerance", &tolerance}, {"perSecond", &perSecond}, {"perBrake", &perBrake}}});
    if (!error.empty()) return error;
    // Zero is accepted: a tolerance of 0 allows no excess, and a penalty of 0 takes no points.
    if (tolerance < 0 || perSecond < 0 || perBrake < 0)
        return at(j, "speed: tolerance and penalties are 0 or more");
    rules.speedTolerance = tolerance;
    rules.pointsPerSecondOver = perSecond;
    rules.pointsPerBrake = perBrake;
    return "";
}

// A string member naming something; `what` says what, for the message.
std::string readName(std::string& out, const JsonValue& entry, const char* key, const char* field) {
    const JsonValue* v = entry.find(key);
    if (!v) return at(entry, std::string(field) + " entry needs \"" + key + "\"");
    // A wrong type and an empty text get the same message, placed at the value; a missing key is
    // reported at the entry.
    if (!v->isString() || v->asString().empty())
        return at(*v, std::string(field) + "." + key + " is a non-empty string");
    out = v->asString();
    return "";
}

// Rejects members outside the given keys. It does not notice missing ones; the readers of the
// single members do that.
std::string onlyMembers(const JsonValue& entry, std::initializer_list<const char*> keys,
                        const char* field) {
    for (const auto& [key, value] : entry.members()) {
        bool known = false;
        for (const char* k : keys)
            if (key == k) known = true;
        if (!known) return at(value, std::string(field) + " entry has no member \"" + key + "\"");
    }
    return "";
}

std::string readLimits(ScoreRules& rules, const JsonValue& j, ContentResolver& resolver) {
    if (!j.isArray()) return at(j, "limits is a list of {\"from\", \"metres\", \"kmh\"}");
    std::vector<RouteLimit> limits;
    for (const JsonValue& entry : j.items()) {
        if (!entry.isObject()) return at(entry, "a limit is {\"from\", \"metres\", \"kmh\"}");
        if (std::string e = onlyMembers(entry, {"from", "metres", "kmh"}, "limits"); !e.empty())
            return e;
        RouteLimit limit;
        if (std::string e = readName(limit.from, entry, "from", "limits"); !e.empty()) return e;
        // The component is looked up only to prove that it exists. The rule keeps the name, and
        // the recorder finds the object again during play.
        if (!resolver.component(limit.from, "BoxCollider"))
            return at(*entry.find("from"), "limits.from: \"" + limit.from +
                                               "\" is not a trigger volume (no BoxCollider)");
        // Each pair holds a pointer into limit, so writing through the copied pair still fills the
        // limit.
        for (auto [key, out] : {std::pair{"metres", &limit.metres}, std::pair{"kmh", &limit.kmh}}) {
            const JsonValue* v = entry.find(key);
            if (!v) return at(entry, std::string("limits entry needs \"") + key + "\"");
            // Zero is refused as well: with metres at 0 the recorder's test of distance run
            // against length would never hold, and the limit would never apply.
            if (!v->isNumber() || !(v->asNumber() > 0))
                return at(*v, std::string("limits.") + key + " is a number above 0");
            *out = v->asNumber();
        }
        limits.push_back(limit);
    }
    // The list is replaced as a whole, so reading the field again does not add to the earlier
    // entries.
    rules.limits = std::move(limits);
    return "";
}

std::string readJunctions(ScoreRules& rules, const JsonValue& j, ContentResolver& resolver) {
    if (!j.isArray())
        return at(j, "junctions is a list of {\"name\", \"network\", \"want\", \"other\"}");
    std::vector<JunctionRule> junctions;
    for (const JsonValue& entry : j.items()) {
        if (!entry.isObject())
            return at(entry, "a junction is {\"name\", \"network\", \"want\", \"other\"}");
        if (std::string e = onlyMembers(entry, {"name", "network", "want", "other"}, "junctions");
            !e.empty())
            return e;
        JunctionRule rule;
        std::string network;
        // All four texts are read before anything is looked up, so the find() calls in the
        // messages below cannot come back null.
        for (auto [key, out] : {std::pair{"name", &rule.name}, std::pair{"network", &network},
                                std::pair{"want", &rule.want}, std::pair{"other", &rule.other}})
            if (std::string e = readName(*out, entry, key, "junctions"); !e.empty()) return e;
        // The cast gives null both for a missing component and for one of another type, so one
        // test covers both. The network name serves only these checks and is not stored in the
        // rule.
        auto* rail = dynamic_cast<RailNetwork*>(resolver.component(network, "RailNetwork"));
        if (!rail)
            return at(*entry.find("network"),
                      "junctions.network: \"" + network + "\" has no RailNetwork");
        for (const char* key : {"want", "other"}) {
            // The first letter is enough to choose, as the loop runs over "want" and "other" only.
            const std::string& piece = key[0] == 'w' ? rule.want : rule.other;
            if (!rail->network().findPiece(piece))
                return at(*entry.find(key), "junctions." + std::string(key) + ": \"" + network +
                                                "\" has no piece \"" + piece + "\"");
        }
        // The recorder tests want before other, so with equal pieces the junction could never be
        // counted as wrong.
        if (rule.want == rule.other)
            return at(entry, "junctions: want and other are the same piece");
        junctions.push_back(rule);
    }
    rules.junctions = std::move(junctions);
    return "";
}

}  // namespace

void LevelScore::describe(KindBuilder<LevelScore>& k) {
    // Copies the complete rules whichever field it is called for. All six fields share it, and
    // repeating the copy from the same source changes nothing.
    auto copyRules = [](LevelScore& to, const LevelScore& from) { to.rules = from.rules; };
    k.custom(
         "stars",
         [](LevelScore& s, const JsonValue& j, ContentResolver&) { return readStars(s.rules, j); },
         copyRules)
        .custom(
            "reaction",
            [](LevelScore& s, const JsonValue& j, ContentResolver&) {
                // The reaction and doors windows share one reader; the name passed is used only in
                // its messages.
                return readWindow(s.rules.reaction, j, "reaction");
            },
            copyRules)
        .custom(
            "doors",
            [](LevelScore& s, const JsonValue& j, ContentResolver&) {
                return readWindow(s.rules.doors, j, "doors");
            },
            copyRules)
        .custom(
            "speed",
            [](LevelScore& s, const JsonValue& j, ContentResolver&) {
                return readSpeed(s.rules, j);
            },
            copyRules)
        .custom(
            "limits",
            [](LevelScore& s, const JsonValue& j, ContentResolver& r) {
                return readLimits(s.rules, j, r);
            },
            copyRules)
        .custom(
            "junctions",
            [](LevelScore& s, const JsonValue& j, ContentResolver& r) {
                return readJunctions(s.rules, j, r);
            },
            copyRules);
}

}  // namespace ts
