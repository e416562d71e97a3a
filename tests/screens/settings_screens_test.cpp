// Probes of the shipped screens drawn with high contrast: every label on
// screen, every slider's label, every button's face and every switch's icon
// measure at least 4.5:1 between their text colour and what lies behind it
// (large text: large_text_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/frontend/readable_text.h"
#include "packages/render/hud/hud_batch.h"
#include "packages/render/hud/hud_layout.h"
#include "render/render_support.h"
#include "screen_boxes.h"
#include "settings_game.h"

namespace ts::test {
namespace {

struct ContrastScreen {
    const char* name;
    const char* scene;
    std::optional<int> level;
    double at;
    std::function<void(SettingsGame&)> open;  // what brings the screen up
};

const std::vector<ContrastScreen>& contrastScreens() {
    static const std::vector<ContrastScreen> list = {
        {"menu", "Menu", std::nullopt, 1, nullptr},
        {"menusettings", "Menu", std::nullopt, 1, [](SettingsGame& g) { g.press("settingsbtn"); }},
        {"driving", "Gameplay 12", 0, 30, nullptr},
        {"pause", "Gameplay 12", 0, 30, [](SettingsGame& g) { g.key("Escape"); }},
        {"pausesettings", "Gameplay 12", 0, 30,
         [](SettingsGame& g) {
             g.key("Escape");
             g.press("pausesettingsbtn");
         }},
    };
    return list;
}

void PrintTo(const ContrastScreen& s, std::ostream* os) {
    *os << s.name;
}

float channel(float c) {
    c /= 255.0f;
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float luminance(Picture::Rgb c) {
    return 0.2126f * channel(static_cast<float>(c.r)) + 0.7152f * channel(static_cast<float>(c.g)) +
           0.0722f * channel(static_cast<float>(c.b));
}

float ratio(Picture::Rgb a, Picture::Rgb b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The element is drawn last where its box stands: no later element covers its centre.
bool onTop(const HudLayout& layout, std::size_t i) {
    const ScreenBox& b = layout.items[i].box;
    const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    for (std::size_t j = i + 1; j < layout.items.size(); ++j) {
        const SceneObject* o = layout.items[j].object;
        bool inside = false;
        for (const SceneObject* p = o; p; p = p->parent())
            if (p == layout.items[i].object) inside = true;
        if (!inside && layout.items[j].box.contains(cx, cy) && drawsOwnPanel(*o)) return false;
    }
    return true;
}

SettingsGame* bringUp(const ContrastScreen& s, const StoredEntries& stored) {
    auto* g = new SettingsGame(s.scene, s.level, stored);
    g->playTo(s.at);
    if (s.open) s.open(*g);
    return g;
}

class ReadingSettings : public ::testing::TestWithParam<ContrastScreen> {};

// Every label, slider label and button face of the screen against what is behind it.
void probeContrast(const ContrastScreen& screen, const StoredEntries& stored,
                   const std::string& where) {
    std::unique_ptr<SettingsGame> g(bringUp(screen, stored));
    Picture p = render(g->engine());
    HudLayout layout = layoutHud(g->engine(), p.width, p.height);
    int probed = 0;
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        const HudItem& item = layout.items[i];
        const SceneObject& o = *item.object;
        const TextLabel* label = o.find<TextLabel>();
        const Button* button = o.find<Button>();
        if (!onTop(layout, i)) continue;
        if (label && !label->text().empty()) {
            // The panel behind the text, at the middle of its left edge (clear of the rounded
            // corners), against the brightest pixel of the text.
            Picture::Rgb back = p.at(item.box.x0 + 2, (item.box.y0 + item.box.y1) / 2);
            Picture::Rgb ink = back;
            for (float x = item.box.x0; x < item.box.x1; x += 1)
                for (float y = item.box.y0; y < item.box.y1; y += 1)
                    if (luminance(p.at(x, y)) > luminance(ink)) ink = p.at(x, y);
            EXPECT_GE(ratio(back, ink), 4.5f) << where << ": label " << o.name();
            ++probed;
        } else if (o.find<Slider>() && !o.find<Slider>()->label.empty()) {
            // A slider's label, on its plate: the plate beside the text's
            // start against the brightest pixel of its lines.
            for (const HudBatch::TextRun& run : offscreenRenderer().hud().textRuns()) {
                if (run.owner != &o) continue;
                const ScreenBox& e = run.extent;
                Picture::Rgb back = p.at(e.x0 - 2, (e.y0 + e.y1) / 2);
                Picture::Rgb ink = back;
                for (float x = e.x0; x < e.x1; x += 1)
                    for (float y = e.y0; y < e.y1; y += 1)
                        if (luminance(p.at(x, y)) > luminance(ink)) ink = p.at(x, y);
                EXPECT_GE(ratio(back, ink), 4.5f)
                    << where << ": slider " << o.name() << " \"" << run.text << "\"";
                ++probed;
            }
        } else if (button && button->label.empty() && button->switchedOn && button->canPress()) {
            // A switch's icon, dimmed while off and lit while on, against its face.
            const ScreenBox& b = item.box;
            const float s = std::min(b.x1 - b.x0, b.y1 - b.y0);
            Picture::Rgb back = p.at(b.x0 + (b.x1 - b.x0) * 0.07f, b.y0 + (b.y1 - b.y0) * 0.4f);
            Picture::Rgb ink = back;
            for (float x = b.x0 + s * 0.25f; x < b.x1 - s * 0.25f; x += 1)
                for (float y = b.y0 + s * 0.3f; y < b.y1 - s * 0.2f; y += 1)
                    if (luminance(p.at(x, y)) > luminance(ink)) ink = p.at(x, y);
            EXPECT_GE(ratio(back, ink), 4.5f) << where << ": switch " << o.name();
            ++probed;
        } else if (button && !button->label.empty() && button->canPress()) {
            const std::string& fill = o.find<ScreenRect>()->colour;
            EXPECT_GE(contrastRatio(fill, "#ffffffff"), 4.5f)
                << where << ": button " << o.name() << " " << fill;
            ++probed;
        }
    }
    EXPECT_GT(probed, 3) << where;
}

TEST_P(ReadingSettings, HighContrastGivesEveryLabelAndButtonAtLeast4point5To1) {
    probeContrast(GetParam(), {{"set_contrast", 1}}, GetParam().name);
    // Large text grows labels past their boxes: their plates grow with them.
    probeContrast(GetParam(), {{"set_contrast", 1}, {"set_text", 1}},
                  std::string(GetParam().name) + " with large text");
}

INSTANTIATE_TEST_SUITE_P(Shipped, ReadingSettings, ::testing::ValuesIn(contrastScreens()),
                         [](const ::testing::TestParamInfo<ContrastScreen>& screen) {
                             return std::string(screen.param.name);
                         });

}  // namespace
}  // namespace ts::test

namespace ts::test {
namespace {

// Where the open settings panel is drawn: a desktop and the phones held
// sideways of 844 x 390 and (as the browser passes one of 932 x 430 points
// at a ratio of 3) 1864 x 860 at 2 pixels a point.
constexpr Shape kPanelShapes[] = {{1280, 720, 1}, {844, 390, 1}, {1864, 860, 2}};

const ContrastScreen& screenNamed(const char* name) {
    return *std::find_if(contrastScreens().begin(), contrastScreens().end(),
                         [&](const ContrastScreen& e) { return e.name == std::string(name); });
}

bool inPanel(const SceneObject* o) {
    for (; o; o = o->parent())
        if (o->name() == "settingspanel") return true;
    return false;
}

// The names of the panel's controls laid out at that shape.
std::vector<std::string> panelControls(const HudLayout& layout) {
    std::vector<std::string> names;
    for (const HudItem& item : layout.items)
        if (inPanel(item.object) && isControl(*item.object)) names.push_back(item.object->name());
    return names;
}

// Every control on the open settings panel takes a tap at its centre, with
// and without high contrast, from the menu and from the pause panel, on
// each page a phone shows: neither a label's plate nor what the panel
// covers may take it instead.
TEST(SettingsTaps, EveryControlOfTheOpenPanelTakesATapAtItsCentre) {
    for (int contrast : {0, 1})
        for (const char* name : {"menusettings", "pausesettings"})
            for (const Shape& shape : kPanelShapes)
                for (int page : {0, 1}) {
                    const ContrastScreen& s = screenNamed(name);
                    SettingsGame g(s.scene, s.level, {{"set_contrast", contrast}});
                    g.playTo(s.at);
                    s.open(g);
                    if (page == 1) g.press("settingsshowkeys");
                    setHudPixelDensity(shape.density);
                    const HudLayout layout = layoutHud(g.engine(), shape.w, shape.h);
                    setHudPixelDensity(1);
                    const std::string where =
                        std::string(name) + " contrast " + std::to_string(contrast) + " at " +
                        std::to_string(shape.w) + " page " + std::to_string(page);
                    int probed = 0;
                    for (const HudItem& item : layout.items) {
                        const SceneObject* o = item.object;
                        if (!isControl(*o)) continue;
                        const float x = (item.box.x0 + item.box.x1) / 2,
                                    y = (item.box.y0 + item.box.y1) / 2;
                        const HudHit hit = hitTest(layout, x, y);
                        const SceneObject* took = hit.button   ? &hit.button->object()
                                                  : hit.slider ? &hit.slider->object()
                                                  : hit.toggle ? &hit.toggle->object()
                                                               : nullptr;
                        EXPECT_EQ(took, o) << where << ": " << o->name();
                        ++probed;
                    }
                    EXPECT_GT(probed, layout.smallScreen ? 7 : 15) << where;
                }
}

// A phone shows the panel one page at a time: the sound and view settings
// with "Keys", or the keys with "Sound & view"; the panel opens on the first
// page each time. A desktop shows everything and neither page button.
TEST(SettingsPages, APhoneShowsOnePageAtATimeADesktopBoth) {
    const ContrastScreen& s = screenNamed("menusettings");
    SettingsGame g(s.scene, s.level);
    g.playTo(s.at);
    s.open(g);
    auto has = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    auto phone = [&] { return panelControls(layoutHud(g.engine(), 844, 390)); };
    const std::vector<std::string> desktop = panelControls(layoutHud(g.engine(), 1280, 720));
    EXPECT_TRUE(has(desktop, "settingsmusic") && has(desktop, "settingskey11") &&
                has(desktop, "settingsdone"));
    EXPECT_FALSE(has(desktop, "settingsshowkeys") || has(desktop, "settingsshowsound"));
    struct Page {
        std::vector<const char*> shown, hidden;
    };
    const Page sound{
        {"settingsmusic", "settingsmotion", "settingscamera", "settingsshowkeys", "settingsdone"},
        {"settingskey1", "settingsresetkeys", "settingsshowsound"}};
    const Page keys{
        {"settingskey1", "settingskey11", "settingsresetkeys", "settingsshowsound", "settingsdone"},
        {"settingsmusic", "settingscamera", "settingsshowkeys"}};
    auto expectPage = [&](const Page& page, const std::string& where) {
        const std::vector<std::string> names = phone();
        for (const char* n : page.shown) EXPECT_TRUE(has(names, n)) << where << ": " << n;
        for (const char* n : page.hidden) EXPECT_FALSE(has(names, n)) << where << ": " << n;
    };
    expectPage(sound, "opened");
    g.press("settingsshowkeys");
    expectPage(keys, "after Keys");
    EXPECT_EQ(panelControls(layoutHud(g.engine(), 1280, 720)), desktop)
        << "a desktop ignores the page";
    g.press("settingsshowsound");
    expectPage(sound, "after Sound & view");
    g.press("settingsshowkeys");
    g.press("settingsdone");
    g.press("settingsbtn");
    expectPage(sound, "opened again");
}

// On a phone every control of each page is at least 44 points each way and
// no text under 12 points, with normal and large text; the controls do not
// overlap, and everything of the panel stays on screen below the banner strip.
TEST(SettingsPages, EachPageFitsAPhoneWithNormalAndLargeText) {
    for (int large : {0, 1})
        for (const char* name : {"menusettings", "pausesettings"})
            for (const Shape& shape : kPanelShapes) {
                if (shape.w == 1280) continue;
                const ContrastScreen& s = screenNamed(name);
                SettingsGame g(s.scene, s.level, {{"set_text", large}});
                g.playTo(s.at);
                s.open(g);
                for (int page : {0, 1}) {
                    if (page == 1) g.press("settingsshowkeys");
                    const std::string where = std::string(name) + (large ? " large text" : "") +
                                              " at " + std::to_string(shape.w) + "x" +
                                              std::to_string(shape.h) + " page " +
                                              std::to_string(page);
                    setHudPixelDensity(shape.density);
                    const HudLayout layout = layoutHud(g.engine(), shape.w, shape.h);
                    render(g.engine(), shape.w, shape.h);
                    setHudPixelDensity(1);
                    ASSERT_TRUE(layout.smallScreen) << where;
                    const float d = shape.density;
                    const float top = static_cast<float>(shape.h) - 68 * layout.scale;
                    std::vector<const HudItem*> controls;
                    for (const HudItem& item : layout.items) {
                        if (!inPanel(item.object)) continue;
                        const ScreenBox& b = item.box;
                        EXPECT_TRUE(b.x0 >= -0.5f && b.y0 >= -0.5f && b.x1 <= shape.w + 0.5f &&
                                    b.y1 <= top + 0.5f)
                            << where << ": " << item.object->name() << " " << describe(b);
                        if (!isControl(*item.object)) continue;
                        EXPECT_GE(b.x1 - b.x0, 44 * d - 0.01f)
                            << where << ": " << item.object->name() << " is too narrow to touch";
                        EXPECT_GE(b.y1 - b.y0, 44 * d - 0.01f)
                            << where << ": " << item.object->name() << " is too low to touch";
                        for (const HudItem* other : controls)
                            EXPECT_FALSE(
                                std::min(b.x1, other->box.x1) - std::max(b.x0, other->box.x0) >
                                    0.5f &&
                                std::min(b.y1, other->box.y1) - std::max(b.y0, other->box.y0) >
                                    0.5f)
                                << where << ": " << item.object->name() << " overlaps "
                                << other->object->name();
                        controls.push_back(&item);
                    }
                    EXPECT_GE(controls.size(), 8u) << where;
                    const RenderStats& stats = offscreenRenderer().stats();
                    EXPECT_GE(stats.smallestHudText, 12 * d - 0.01f)
                        << where << ": \"" << stats.smallestHudTextRun << "\" is drawn too small";
                }
            }
}

}  // namespace
}  // namespace ts::test
