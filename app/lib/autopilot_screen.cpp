/*
 * Turns the loaded scenes into a flat snapshot of what a player could see and tap. Screen::look
 * sends each scene's roots through layOut, which walks the tree depth first and appends elements
 * back to front; that one list then supplies the texts and decides which usable controls a tap
 * reaches. Each control kept also adds the operations it calls to calls_, which find and findAll
 * search instead of the bindings. The snapshot holds plain pointers to objects, components and
 * binding lists, so it must be used before the scenes change.
 */
#include "app/lib/autopilot_screen.h"

#include <algorithm>
#include <type_traits>

#include "packages/rail/locomotive_controller.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"

namespace ts {

namespace {

constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
constexpr const char* kDefaultColour = "#ffffffff";
constexpr const char* kHintPanelName = "hintPanel";

// The interface components of one object: the first of each kind, found in
// one pass over its components.
struct Parts {
    const ScreenRect* rect = nullptr;
    const Image* image = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    Toggle* toggle = nullptr;
    const TextLabel* text = nullptr;

    // Counts a control whether or not it can be used now, so in reachable() a button that cannot
    // be pressed still stops a tap from getting to what lies behind it.
    bool control() const { return button || slider || toggle; }
    // A rect with an empty or default colour is treated as a mere layout box and makes no element
    // by itself.
    bool drawsOwnPanel() const {
        return rect && !rect->colour.empty() && rect->colour != kDefaultColour;
    }
    bool element() const { return image || control() || text || drawsOwnPanel(); }
};

template <class T>
void keepFirst(Component* c, T*& slot) {
    // The equal kind key is what justifies the static_cast. remove_const_t is needed because some
    // slots point to const types, while the key is asked for the plain type.
    if (!slot && c->kindKey() == kindKey<std::remove_const_t<T>>()) slot = static_cast<T*>(c);
}

Parts partsOf(const SceneObject& o) {
    Parts p;
    for (const auto& owned : o.components()) {
        Component* c = owned.get();
        keepFirst(c, p.rect);
        keepFirst(c, p.image);
        keepFirst(c, p.button);
        keepFirst(c, p.slider);
        keepFirst(c, p.toggle);
        keepFirst(c, p.text);
    }
    return p;
}

// A laid-out object with its box already resolved against its ancestors. Its place in the list is
// its depth: later elements lie in front.
struct Element {
    const SceneObject* object;
    ScreenBox box;
    Parts parts;
};

struct Shown {
    const SceneObject* object;
    Parts parts;
    int order;
};

// Lays out the shown objects among `objects` (siblings, or a scene's roots) in
// draw order, each followed by its subtree. Objects that are not shown are
// left out before sorting, which keeps the others' order, and a list already
// in order is not sorted. `scratch` holds the lists of the levels above.
void layOut(const std::vector<SceneObject*>& objects, const ScreenBox& parent,
            std::vector<Shown>& scratch, std::vector<Element>& out) {
    // Entries from here on belong to this call. The recursion appends behind them and trims back
    // to its own start, so one vector serves the whole walk as a stack.
    const std::size_t from = scratch.size();
    bool sorted = true;
    for (const SceneObject* o : objects) {
        // Leaving an object out also drops its subtree, since children are visited only from the
        // second loop.
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        Parts parts = partsOf(*o);
        int order = parts.rect ? parts.rect->order : 0;
        // The size test keeps the first sibling from being compared with an entry of the level
        // above. Orders 0, 0, 3 leave the flag set; 0, 2, 1 clear it at the 1.
        if (scratch.size() > from && order < scratch.back().order) sorted = false;
        scratch.push_back({o, parts, order});
    }
    if (!sorted)
        std::stable_sort(scratch.begin() + static_cast<std::ptrdiff_t>(from), scratch.end(),
                         [](const Shown& a, const Shown& b) { return a.order < b.order; });
    for (std::size_t i = from; i < scratch.size(); ++i) {
        // Must be a copy: the recursive call pushes onto scratch, which may reallocate and would
        // leave a reference dangling.
        const Shown s = scratch[i];
        // An object without a ScreenRect passes its parent's box on, so its children are still
        // placed against the nearest ancestor that has one.
        ScreenBox box = s.parts.rect ? s.parts.rect->boxIn(parent) : parent;
        if (s.parts.element()) out.push_back({s.object, box, s.parts});
        if (!s.object->children().empty()) layOut(s.object->children(), box, scratch, out);
    }
    scratch.resize(from);
}

// True when a tap at the centre of `control`'s box reaches it: the front-most
// control there is this one (or lies inside it). Only controls take taps, as
// the content is made: a lock overlay is a button of its own above the card.
bool reachable(const std::vector<Element>& elements, const Element& control) {
    // A box from (100, 40) to (300, 80) is tested at (200, 60). Only that point counts, so a
    // control covered elsewhere is still reachable.
    float x = (control.box.x0 + control.box.x1) / 2, y = (control.box.y0 + control.box.y1) / 2;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->parts.control() || !it->box.contains(x, y)) continue;
        for (const SceneObject* c = it->object; c; c = c->parent())
            if (c == control.object) return true;
        return false;
    }
    // The control is itself in the list, so the walk ends here only if its box does not contain
    // its own centre.
    return false;
}

// Callers dereference both target and operation after this test, so neither may be null.
bool isCall(const Binding& b) {
    return b.action == Binding::Action::Call && b.target && b.operation;
}

void describeBindings(const BindingList& bindings, SeenControl& out) {
    // Set before the search and whatever it finds, because look() dereferences actions for each
    // control. The list stays owned by the component.
    out.actions = &bindings;
    for (const Binding& b : bindings) {
        if (!isCall(b)) continue;
        if (const long long* n = std::get_if<long long>(&b.arg)) {
            out.integerArgument = *n;
            return;
        }
    }
}

// The climb starts at the object itself, so a text placed directly on the panel counts too.
bool underHintPanel(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->name() == kHintPanelName) return true;
    return false;
}

}  // namespace

// ASCII only, as std::tolower in the "C" locale the game runs in.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool containsWord(std::string_view text, std::string_view word) {
    if (word.empty()) return true;
    // Without this test the unsigned subtraction below would wrap around. For "brake" in "Full
    // brake", last is 10 - 5 = 5, which is where the match starts.
    if (word.size() > text.size()) return false;
    const char first = lowerAscii(word[0]);
    for (std::size_t i = 0, last = text.size() - word.size(); i <= last; ++i) {
        if (lowerAscii(text[i]) != first) continue;
        std::size_t k = 1;
        while (k < word.size() && lowerAscii(text[i + k]) == lowerAscii(word[k])) ++k;
        if (k == word.size()) return true;
    }
    return false;
}

namespace {

// Compares without building the joined string. The length test comes first: it keeps the index in
// range and stops kind and name from overlapping. "Door.open" needs 4 + 1 + 4 = 9 characters with
// the dot at index 4. Case matters here, unlike in containsWord.
bool names(std::string_view operation, std::string_view kind, std::string_view name) {
    return operation.size() == kind.size() + 1 + name.size() && operation[kind.size()] == '.' &&
           operation.ends_with(name) && operation.starts_with(kind);
}

}  // namespace

bool SeenControl::calls(std::string_view operation) const {
    if (!actions) return false;
    for (const Binding& b : *actions)
        if (isCall(b) && names(operation, b.target->kindName(), b.operation->name)) return true;
    return false;
}

bool Screen::Call::is(std::string_view name) const {
    return names(name, kind, operation);
}

std::string SeenControl::describe() const {
    std::string name = !label.empty() ? label : !icon.empty() ? icon : object->name();
    return "\"" + name + "\" (" + object->name() + ")";
}

Screen Screen::look(const Engine& engine) {
    Screen screen;
    if (const Scene* first = engine.activeScene()) screen.sceneName_ = first->name();
    const ScreenBox whole{0, 0, kReferenceWidth, kReferenceHeight};
    std::vector<Element> elements;
    std::vector<Shown> scratch;
    elements.reserve(256);
    scratch.reserve(256);
    // All scenes share one list, so a later scene's elements lie in front of an earlier one's.
    for (const auto& scene : engine.scenes()) layOut(scene->roots(), whole, scratch, elements);

    screen.controls_.reserve(elements.size());
    for (const Element& e : elements) {
        const SceneObject& o = *e.object;
        // Texts are taken whether or not something covers them, and even when the control on the
        // same object is unusable.
        if (const TextLabel* t = e.parts.text; t && !t->text().empty())
            screen.texts_.push_back({&o, t->text(), underHintPanel(o), e.box});
        Button* b = e.parts.button;
        Slider* s = e.parts.slider;
        Toggle* t = e.parts.toggle;
        // At most one control per object survives: a usable button wins over a slider, and a
        // slider over a toggle. A button that cannot be pressed gives way to a usable slider
        // beside it.
        if (b && !b->canPress()) b = nullptr;
        if (!b && s && !s->canUse()) s = nullptr;
        if (!b && !s && t && !t->enabledInHierarchy()) t = nullptr;
        if ((!b && !s && !t) || !reachable(elements, e)) continue;
        SeenControl& c = screen.controls_.emplace_back();
        c.object = &o;
        c.box = e.box;
        if (b) {
            c.type = SeenControl::Type::Button;
            c.button = b;
            c.label = b->label;
            c.icon = b->icon;
            describeBindings(b->onClick, c);
        } else if (s) {
            c.type = SeenControl::Type::Slider;
            c.slider = s;
            c.label = s->label;
            describeBindings(s->onValueChanged, c);
        } else {
            c.type = SeenControl::Type::Toggle;
            c.toggle = t;
            c.label = t->label;
            describeBindings(t->onValueChanged, c);
        }
        // The entry stores an index rather than a pointer, so it stays right when the Screen is
        // copied or moved.
        for (const Binding& call : *c.actions)
            if (isCall(call))
                screen.calls_.push_back(
                    {call.target->kindName(), call.operation->name, screen.controls_.size() - 1});
    }

    for (const auto& scene : engine.scenes()) {
        for (const auto& o : scene->allObjects()) {
            if (o->destroyed() || !o->activeInHierarchy() || o->tag() != std::string_view("Player"))
                continue;
            // A tagged object without a locomotive is passed over and the search goes on.
            if (!o->find<LocomotiveController>()) continue;
            screen.trainPosition_ = o->worldPosition();
            break;
        }
        if (screen.trainPosition_) break;
    }
    return screen;
}

const SeenControl* Screen::find(std::string_view operation) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->is(operation)) return &controls_[it->control];
    return nullptr;
}

std::vector<const SeenControl*> Screen::findAll(std::string_view operation) const {
    std::vector<const SeenControl*> out;
    // Calls of one control are adjacent in calls_, so comparing with the last result is enough to
    // list it once.
    for (const Call& call : calls_)
        if (call.is(operation) && (out.empty() || out.back() != &controls_[call.control]))
            out.push_back(&controls_[call.control]);
    return out;
}

namespace {

const SeenControl* findByWords(const std::vector<SeenControl>& controls, SeenControl::Type type,
                               std::initializer_list<std::string_view> words) {
    // Words form the outer loop, so an earlier word beats an earlier control: with "throttle",
    // "speed", a throttle slider is chosen even if a speed slider comes first.
    for (std::string_view w : words)
        for (const SeenControl& c : controls)
            if (c.type == type && (containsWord(c.label, w) || containsWord(c.object->name(), w)))
                return &c;
    return nullptr;
}

}  // namespace

const SeenControl* Screen::findSlider(std::initializer_list<std::string_view> words) const {
    return findByWords(controls_, SeenControl::Type::Slider, words);
}

const SeenControl* Screen::findToggle(std::initializer_list<std::string_view> words) const {
    return findByWords(controls_, SeenControl::Type::Toggle, words);
}

bool Screen::hintSays(std::string_view word) const {
    for (const SeenText& t : texts_)
        if (t.hint && containsWord(t.text, word)) return true;
    return false;
}

bool Screen::textSays(std::string_view word) const {
    for (const SeenText& t : texts_)
        if (containsWord(t.text, word)) return true;
    return false;
}

std::string Screen::hintLine() const {
    std::string line;
    for (const SeenText& t : texts_) {
        if (!t.hint) continue;
        if (!line.empty()) line += " / ";
        line += t.text;
    }
    return line;
}

// If several shown objects share the name, the one drawn furthest back gives the text.
std::optional<std::string> Screen::textOn(std::string_view objectName) const {
    for (const SeenText& t : texts_)
        if (t.object->name() == objectName) return t.text;
    return std::nullopt;
}

}  // namespace ts
