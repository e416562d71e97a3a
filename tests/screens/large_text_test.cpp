// Large text on the shipped screens: drawn at each screen shape the game
// meets (a phone held sideways, 844 x 390, in the window and as the browser
// passes phones of 932 x 430 and 844 x 390 points; 1688 x 780; 1280 x 720),
// every element's text is drawn at least 1.4 times the size it has with
// normal text, and no line of text leaves the screen or runs into another
// element's text or a control where it does not with normal text.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "game/frontend/readable_text.h"
#include "packages/render/hud/hud_batch.h"
#include "packages/render/hud/hud_layout.h"
#include "packages/render/hud/icons.h"
#include "render/render_support.h"
#include "screen_boxes.h"
#include "settings_game.h"

namespace ts::test {
namespace {

// The browser draws at most 2 device pixels a CSS pixel: a phone of 932 x 430
// points at a ratio of 3 comes as 1864 x 860 at 2, one of 844 x 390 at 2 as
// 1688 x 780 at 2.
constexpr Shape kShapes[] = {
    {844, 390, 1}, {1864, 860, 2}, {1688, 780, 2}, {1688, 780, 1}, {1280, 720, 1}};

bool within(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

bool related(const SceneObject* a, const SceneObject* b) {
    return within(a, b) || within(b, a);
}

// The glyphs' own box of a line: its advance, and the upper part of its
// ascent-to-descent band that capitals and most letters fill.
ScreenBox ink(const HudBatch::TextRun& run) {
    const float h = run.extent.y1 - run.extent.y0;
    return {run.extent.x0, run.extent.y0 + h * 0.12f, run.extent.x1, run.extent.y1 - h * 0.1f};
}

struct Drawn {
    HudLayout layout;
    std::vector<HudBatch::TextRun> runs;
    // The smallest text drawn for each element, by its place in the layout.
    std::map<std::size_t, float> sizes;
};

Drawn draw(Engine& engine, const Shape& shape) {
    setHudPixelDensity(shape.density);
    Drawn d;
    d.layout = layoutHud(engine, shape.w, shape.h);
    render(engine, shape.w, shape.h);
    d.runs = offscreenRenderer().hud().textRuns();
    setHudPixelDensity(1);
    for (const HudBatch::TextRun& run : d.runs)
        for (std::size_t i = 0; i < d.layout.items.size(); ++i)
            if (d.layout.items[i].object == run.owner) {
                auto [at, added] = d.sizes.emplace(i, run.size);
                if (!added) at->second = std::min(at->second, run.size);
            }
    return d;
}

// Whether a panel or picture drawn after element `i` covers the point (its
// text is then hidden behind a modal panel, and not part of this screen).
bool covered(const HudLayout& layout, std::size_t i, float x, float y) {
    for (std::size_t j = i + 1; j < layout.items.size(); ++j) {
        const SceneObject* o = layout.items[j].object;
        if (related(o, layout.items[i].object) || !layout.items[j].box.contains(x, y)) continue;
        const float area = (layout.items[j].box.x1 - layout.items[j].box.x0) *
                           (layout.items[j].box.y1 - layout.items[j].box.y0);
        if (drawsOwnPanel(*o) && area >= 0.1f * layout.width * layout.height) return true;
    }
    return false;
}

std::size_t indexOf(const HudLayout& layout, const void* owner) {
    for (std::size_t i = 0; i < layout.items.size(); ++i)
        if (layout.items[i].object == owner) return i;
    return layout.items.size();
}

ScreenBox intersection(const ScreenBox& a, const ScreenBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Whether element `front` sits on a panel of its own (itself or an
// ancestor, nearly opaque) drawn after element `back` over the middle of
// `where`: what `back` draws there is hidden under that panel.
bool onPanelOver(const HudLayout& layout, std::size_t front, std::size_t back,
                 const ScreenBox& where) {
    const float x = (where.x0 + where.x1) / 2, y = (where.y0 + where.y1) / 2;
    for (const SceneObject* o = layout.items[front].object; o; o = o->parent()) {
        const std::size_t k = indexOf(layout, o);
        if (k == layout.items.size() || k <= back || !drawsOwnPanel(*o)) continue;
        const std::string& colour = o->find<ScreenRect>()->colour;
        const bool opaque = colour.size() != 9 || colour.substr(7) >= "c0";
        if (opaque && layout.items[k].box.contains(x, y)) return true;
    }
    return false;
}

// What stands in the way of a line of text: the screen's edge, another
// element's line, or a control it does not belong to (one that lies over its
// whole element, as a lock over a card, is the element's cover; what lies
// under a panel that the text or the other line sits on is hidden by it). Each finding
// keyed by the two names, so that those normal text has too can be told apart.
std::map<std::string, std::string> obstacles(const Drawn& d, const std::string& where) {
    std::map<std::string, std::string> found;
    const auto w = static_cast<float>(d.layout.width), h = static_cast<float>(d.layout.height);
    std::vector<std::pair<const HudBatch::TextRun*, std::size_t>> shown;
    for (const HudBatch::TextRun& run : d.runs) {
        std::size_t i = indexOf(d.layout, run.owner);
        if (i == d.layout.items.size()) continue;  // the ad placeholders
        const ScreenBox b = ink(run);
        if (covered(d.layout, i, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2)) continue;
        shown.emplace_back(&run, i);
        const std::string& name = d.layout.items[i].object->name();
        if (!(b.x0 >= -0.5f && b.y0 >= -0.5f && b.x1 <= w + 0.5f && b.y1 <= h + 0.5f))
            found[name + " off screen"] = where + ": \"" + run.text + "\" of " + name + " " +
                                          describe(b) + " leaves the screen";
    }
    for (std::size_t a = 0; a < shown.size(); ++a) {
        const auto [run, i] = shown[a];
        const SceneObject* owner = d.layout.items[i].object;
        const ScreenBox& ownBox = d.layout.items[i].box;
        // A small panel or picture drawn after the text, over part of it (what
        // a panel over a tenth of the screen or more hides is under a modal panel).
        for (std::size_t j = i + 1; j < d.layout.items.size(); ++j) {
            const HudItem& item = d.layout.items[j];
            const Image* image = item.object->find<Image>();
            const float area = (item.box.x1 - item.box.x0) * (item.box.y1 - item.box.y0);
            const bool hides =
                (drawsOwnPanel(*item.object) || (image && !isIconName(image->sprite()))) &&
                area < 0.1f * d.layout.width * d.layout.height;
            if (!hides || related(item.object, owner) || item.object->find<TextLabel>()) continue;
            if (!overlaps(ink(*run), item.box, 1.0f) || onPanelOver(d.layout, i, j, item.box))
                continue;
            found[owner->name() + " under " + item.object->name()] =
                where + ": \"" + run->text + "\" of " + owner->name() + " " + describe(ink(*run)) +
                " lies under " + item.object->name() + " " + describe(item.box);
        }
        for (std::size_t b = a + 1; b < shown.size(); ++b) {
            const std::size_t j = shown[b].second;
            const SceneObject* other = d.layout.items[j].object;
            if (other == owner || !overlaps(ink(*run), ink(*shown[b].first))) continue;
            const ScreenBox both = intersection(ink(*run), ink(*shown[b].first));
            if (onPanelOver(d.layout, j, i, both) || onPanelOver(d.layout, i, j, both)) continue;
            found[owner->name() + " and " + other->name()] =
                where + ": \"" + run->text + "\" of " + owner->name() + " " + describe(ink(*run)) +
                " runs into \"" + shown[b].first->text + "\" of " + other->name() + " " +
                describe(ink(*shown[b].first));
        }
        for (std::size_t j = 0; j < d.layout.items.size(); ++j) {
            const HudItem& item = d.layout.items[j];
            const ScreenBox& c = item.box;
            if (!isControl(*item.object) || related(item.object, owner)) continue;
            if (covered(d.layout, j, (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2)) continue;
            if (c.x0 <= ownBox.x0 && c.y0 <= ownBox.y0 && c.x1 >= ownBox.x1 && c.y1 >= ownBox.y1)
                continue;
            if (!overlaps(ink(*run), c, 1.0f)) continue;
            if (onPanelOver(d.layout, i, j, intersection(ink(*run), c))) continue;
            found[owner->name() + " over " + item.object->name()] =
                where + ": \"" + run->text + "\" of " + owner->name() + " " + describe(ink(*run)) +
                " lies over " + item.object->name() + " " + describe(c);
        }
    }
    return found;
}

// What one screen at one shape shows: its elements' names in drawing order,
// the smallest text of each, and what stands in the way of its text.
struct Measured {
    std::string where;
    std::vector<std::string> names;
    std::map<std::size_t, float> sizes;
    std::map<std::string, std::string> obstacles;
};

std::vector<Measured> measure(Engine& engine, const std::string& screen) {
    std::vector<Measured> out;
    for (const Shape& shape : kShapes) {
        Measured m;
        m.where = screen + " at " + std::to_string(shape.w) + "x" + std::to_string(shape.h) + "/" +
                  std::to_string(static_cast<int>(shape.density));
        Drawn d = draw(engine, shape);
        for (const HudItem& item : d.layout.items) m.names.push_back(item.object->name());
        m.sizes = d.sizes;
        m.obstacles = obstacles(d, m.where);
        out.push_back(std::move(m));
    }
    return out;
}

// Large text against normal text on the same screen.
void compare(const std::vector<Measured>& normal, const std::vector<Measured>& large) {
    ASSERT_EQ(normal.size(), large.size());
    for (std::size_t k = 0; k < normal.size(); ++k) {
        const Measured &n = normal[k], &l = large[k];
        ASSERT_EQ(n.names, l.names) << n.where;
        for (const auto& [i, size] : n.sizes) {
            auto big = l.sizes.find(i);
            if (big == l.sizes.end()) {
                ADD_FAILURE() << n.where << ": " << n.names[i] << " draws no text with large text";
                continue;
            }
            EXPECT_GE(big->second, size * kLargeTextScale - 0.01f)
                << n.where << ": " << n.names[i] << " is drawn at " << big->second << " px, normal "
                << size << " px";
        }
        // Large text adds nothing in the way (what normal text has too is the layout's own).
        for (const auto& [key, message] : l.obstacles)
            if (!n.obstacles.count(key)) ADD_FAILURE() << message;
    }
}

// One of the shipped screens: where it is reached, and what brings it up.
struct Screen {
    const char* name;
    const char* scene;
    std::optional<int> level;
    const char* script;
    double at;
    std::function<void(SettingsGame&)> open;
    // Panels shown one at a time on top of the screen (none: the screen alone).
    std::vector<std::string> panels;
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

void show(SettingsGame& g, const std::vector<std::pair<std::string, bool>>& objects) {
    for (const auto& [name, on] : objects) g.object(name)->setActive(on);
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> list = {
        {"menu", "Menu", std::nullopt, "", 1, nullptr, {}},
        {"levelcards", "Menu", std::nullopt, "", 1,
         [](SettingsGame& g) {
             show(g, {{"menupanel", false}, {"levelpanel", true}});
         }},
        {"menupanels",
         "Menu",
         std::nullopt,
         "",
         1,
         [](SettingsGame& g) {
             show(g, {{"menupanel", false}});
         },
         {"Modepanel", "exitpanel", "loadingpanel"}},
        {"menusettings", "Menu", std::nullopt, "", 1,
         [](SettingsGame& g) { g.press("settingsbtn"); }},
        {"menusettingskeys", "Menu", std::nullopt, "", 1,
         [](SettingsGame& g) {
             g.press("settingsbtn");
             g.press("settingsshowkeys");
         }},
        {"driving", "Gameplay 12", 0, "level1.script", 40, nullptr},
        {"drivingunfolded", "Gameplay 12", 0, "level1.script", 40,
         [](SettingsGame& g) {
             show(g, {{"moregroup", true}, {"morebtn", false}, {"lessbtn", true}});
         }},
        {"hints",
         "Gameplay 12",
         0,
         "level1.script",
         40,
         [](SettingsGame& g) {
             show(g, {{"hintPanel", true}});
         },
         {"hintstop", "hintright", "hintleft", "hintslow", "hintlimit", "hintbusy",
          "hintbusywait"}},
        {"routepanels",
         "Gameplay 12",
         0,
         "level1.script",
         40,
         nullptr,
         {"lefttrunarow", "Righttrunarow", "panelstop", "brakpanel", "traincomstopbtn",
          "opndoorbtn", "closedoorpanel", "startdooropn", "opendoorlv4", "drivbts", "backouthint",
          "swipbtn", "lvl2png", "celebrpanel", "l1_titlecard", "skipbtn"}},
        {"pause", "Gameplay 12", 0, "", 30, [](SettingsGame& g) { g.key("Escape"); }},
        {"pausesettings", "Gameplay 12", 0, "", 30,
         [](SettingsGame& g) {
             g.key("Escape");
             g.press("pausesettingsbtn");
         }},
        // As level 1 plays: the left-turn hint with the turn arrow and the route hint.
        {"lefthint", "Gameplay 12", 0, "level1.script", 159.5, nullptr},
        {"result", "Gameplay 12", 0, "level1.script", 338, nullptr},
        {"fail", "Gameplay 12", 3, "level4-wrong-line.script", 314, nullptr},
    };
    return list;
}

class LargeText : public ::testing::TestWithParam<Screen> {};

// Each panel of the screen in turn (the screen alone without panels),
// measured on one game: the game's singletons allow one game at a time.
std::vector<Measured> measureScreen(const Screen& s, const StoredEntries& stored) {
    SettingsGame g(s.scene, s.level, stored, s.script);
    g.playTo(s.at);
    if (s.open) s.open(g);
    if (s.panels.empty()) return measure(g.engine(), s.name);
    std::vector<Measured> out;
    for (const std::string& panel : s.panels) {
        for (const std::string& other : s.panels) g.object(other)->setActive(other == panel);
        for (Measured& m : measure(g.engine(), std::string(s.name) + ", " + panel))
            out.push_back(std::move(m));
    }
    return out;
}

TEST_P(LargeText, EveryTextIsDrawnLargerAndNothingOverlapsOrLeavesTheScreen) {
    const std::vector<Measured> normal = measureScreen(GetParam(), {});
    compare(normal, measureScreen(GetParam(), {{"set_text", 1}}));
}

INSTANTIATE_TEST_SUITE_P(Shipped, LargeText, ::testing::ValuesIn(screens()),
                         [](const ::testing::TestParamInfo<Screen>& screen) {
                             return std::string(screen.param.name);
                         });

}  // namespace
}  // namespace ts::test
