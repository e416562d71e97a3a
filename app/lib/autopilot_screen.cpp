#include "app/lib/autopilot_screen.h"

#include <algorithm>
#include <cctype>

#include "packages/rail/locomotive_controller.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"

namespace ts {

namespace {

constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
constexpr const char* kDefaultColour = "#ffffffff";
constexpr const char* kHintPanelName = "hintPanel";

struct Element {
    const SceneObject* object;
    ScreenBox box;
};

bool drawsOwnPanel(const SceneObject& o) {
    const ScreenRect* r = o.find<ScreenRect>();
    return r && !r->colour.empty() && r->colour != kDefaultColour;
}

bool isElement(const SceneObject& o) {
    return o.find<Image>() || o.find<Button>() || o.find<Slider>() || o.find<Toggle>() ||
           o.find<TextLabel>() || drawsOwnPanel(o);
}

bool isControl(const SceneObject& o) {
    return o.find<Button>() || o.find<Slider>() || o.find<Toggle>();
}

int orderOf(const SceneObject* o) {
    const ScreenRect* r = o->find<ScreenRect>();
    return r ? r->order : 0;
}

std::vector<const SceneObject*> inDrawOrder(const std::vector<SceneObject*>& objects) {
    std::vector<const SceneObject*> sorted(objects.begin(), objects.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const SceneObject* a, const SceneObject* b) {
        return orderOf(a) < orderOf(b);
    });
    return sorted;
}

void layOut(const SceneObject& o, const ScreenBox& parent, std::vector<Element>& out) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    const ScreenRect* rect = o.find<ScreenRect>();
    ScreenBox box = rect ? rect->boxIn(parent) : parent;
    if (isElement(o)) out.push_back({&o, box});
    for (const SceneObject* c : inDrawOrder(o.children())) layOut(*c, box, out);
}

// True when a tap at the centre of `control`'s box reaches it: the front-most
// control there is this one (or lies inside it). Only controls take taps, as
// the content is made: a lock overlay is a button of its own above the card.
bool reachable(const std::vector<Element>& elements, const Element& control) {
    float x = (control.box.x0 + control.box.x1) / 2, y = (control.box.y0 + control.box.y1) / 2;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->box.contains(x, y) || !isControl(*it->object)) continue;
        for (const SceneObject* c = it->object; c; c = c->parent())
            if (c == control.object) return true;
        return false;
    }
    return false;
}

void describeBindings(const BindingList& bindings, SeenControl& out) {
    for (const Binding& b : bindings) {
        if (b.action != Binding::Action::Call || !b.target || !b.operation) continue;
        out.operations.push_back(std::string(b.target->kindName()) + "." + b.operation->name);
        if (!out.integerArgument)
            if (const long long* n = std::get_if<long long>(&b.arg)) out.integerArgument = *n;
    }
}

bool underHintPanel(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->name() == kHintPanelName) return true;
    return false;
}

}  // namespace

bool containsWord(std::string_view text, std::string_view word) {
    if (word.empty()) return true;
    auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                          [&](char a, char b) { return lower(a) == lower(b); });
    return it != text.end();
}

bool SeenControl::calls(std::string_view operation) const {
    return std::find(operations.begin(), operations.end(), operation) != operations.end();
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
    for (const auto& scene : engine.scenes())
        for (const SceneObject* root : inDrawOrder(scene->roots())) layOut(*root, whole, elements);

    for (const Element& e : elements) {
        const SceneObject& o = *e.object;
        if (const TextLabel* t = o.find<TextLabel>(); t && !t->text().empty())
            screen.texts_.push_back({&o, t->text(), underHintPanel(o), e.box});
        SeenControl c;
        c.object = &o;
        c.box = e.box;
        if (Button* b = o.find<Button>(); b && b->canPress()) {
            c.type = SeenControl::Type::Button;
            c.button = b;
            c.label = b->label;
            c.icon = b->icon;
            describeBindings(b->onClick, c);
        } else if (Slider* s = o.find<Slider>(); s && s->canUse()) {
            c.type = SeenControl::Type::Slider;
            c.slider = s;
            c.label = s->label;
            describeBindings(s->onValueChanged, c);
        } else if (Toggle* t = o.find<Toggle>(); t && t->enabledInHierarchy()) {
            c.type = SeenControl::Type::Toggle;
            c.toggle = t;
            c.label = t->label;
            describeBindings(t->onValueChanged, c);
        } else {
            continue;
        }
        if (reachable(elements, e)) screen.controls_.push_back(std::move(c));
    }

    for (const auto& scene : engine.scenes()) {
        for (const auto& o : scene->allObjects()) {
            if (o->destroyed() || !o->activeInHierarchy() || o->tag() != "Player") continue;
            if (!o->find<LocomotiveController>()) continue;
            screen.trainPosition_ = o->worldPosition();
            break;
        }
        if (screen.trainPosition_) break;
    }
    return screen;
}

const SeenControl* Screen::find(std::string_view operation) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if (it->calls(operation)) return &*it;
    return nullptr;
}

std::vector<const SeenControl*> Screen::findAll(std::string_view operation) const {
    std::vector<const SeenControl*> out;
    for (const SeenControl& c : controls_)
        if (c.calls(operation)) out.push_back(&c);
    return out;
}

namespace {

const SeenControl* findByWords(const std::vector<SeenControl>& controls, SeenControl::Type type,
                               std::initializer_list<std::string_view> words) {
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

std::optional<std::string> Screen::textOn(std::string_view objectName) const {
    for (const SeenText& t : texts_)
        if (t.object->name() == objectName) return t.text;
    return std::nullopt;
}

}  // namespace ts
