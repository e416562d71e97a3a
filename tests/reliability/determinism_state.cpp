/*
 * Writes the engine's scenes and store as plain text and hashes such text. canonicalState walks
 * each scene's roots depth first through dumpObject, which adds a line per object with its
 * components, then lists the store. Tests compare the hash with recorded values, so a change to
 * the format, even a space, changes them all.
 */
#include "reliability/determinism_state.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/widgets.h"

namespace ts::test {

namespace {

// Rounds to the nearest millimetre: 0.0003 m gives 0 and 0.002 m gives 2. As an integer, negative
// zero also prints as plain 0.
long long millimetres(float metres) {
    return std::llround(static_cast<double>(metres) * 1000.0);
}

// Nine significant digits are enough to tell any two different float values apart.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

void dumpComponent(const Component& c, std::string& out) {
    out += ' ';
    out += c.kindName();
    out += c.enabled() ? ":on" : ":off";
    if (auto* s = dynamic_cast<const Slider*>(&c))
        out += "[" + number(s->value()) + " in " + number(s->minValue()) + ".." +
               number(s->maxValue()) + "]";
    if (auto* t = dynamic_cast<const Toggle*>(&c)) out += t->isOn() ? "[on]" : "[off]";
    if (auto* t = dynamic_cast<const TextLabel*>(&c)) {
        out += "[\"";
        out += t->text();
        out += "\"]";
    }
}

void dumpObject(const SceneObject& o, int depth, std::string& out) {
    // Returns before the children are visited, so everything below a destroyed object is left out
    // too.
    if (o.destroyed()) return;
    Vec3 p = o.worldPosition();
    char head[96];
    std::snprintf(head, sizeof head, " %d (%lld %lld %lld)", o.activeSelf() ? 1 : 0,
                  millimetres(p.x), millimetres(p.y), millimetres(p.z));
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += o.name();
    out += head;
    for (const auto& c : o.components()) dumpComponent(*c, out);
    out += '\n';
    for (const SceneObject* child : o.children()) dumpObject(*child, depth + 1, out);
}

}  // namespace

std::string canonicalState(const Engine& engine) {
    std::string out;
    for (const auto& scene : engine.scenes()) {
        out += "scene \"" + scene->name() + "\"\n";
        for (const SceneObject* root : scene->roots()) dumpObject(*root, 1, out);
    }
    out += "store\n";
    // Without a store the "store" heading still stands, with no entries under it.
    if (const KeyValueStore* store = engine.store())
        for (const auto& [key, value] : store->entries())
            out += "  " + key + " = " + std::to_string(value) + "\n";
    return out;
}

std::string stateHash(std::string_view text) {
    std::uint64_t h = 14695981039346656037ULL;
    for (char c : text) {
        // Where char is signed, a byte above 127 would otherwise be sign-extended into the upper
        // bits and give a different hash.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    // 16 digits and the terminating zero; %016llx pads small values with leading zeros.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace ts::test
