// Probes of the shipped screens drawn with high contrast: every label on
// screen, every slider's label and every button's face measure at least
// 4.5:1 between their text colour and what lies behind it (large text:
// large_text_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/frontend/readable_text.h"
#include "packages/render/hud/hud_batch.h"
#include "packages/render/hud/hud_layout.h"
#include "render/render_support.h"
#include "settings_game.h"

namespace ts::test {
namespace {

struct Screen {
    const char* name;
    const char* scene;
    std::optional<int> level;
    double at;
    std::function<void(SettingsGame&)> open;  // what brings the screen up
};

const std::vector<Screen>& screens() {
    static const std::vector<Screen> list = {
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

void PrintTo(const Screen& s, std::ostream* os) {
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

SettingsGame* bringUp(const Screen& s, const StoredEntries& stored) {
    auto* g = new SettingsGame(s.scene, s.level, stored);
    g->playTo(s.at);
    if (s.open) s.open(*g);
    return g;
}

class ReadingSettings : public ::testing::TestWithParam<Screen> {};

// Every label, slider label and button face of the screen against what is behind it.
void probeContrast(const Screen& screen, const StoredEntries& stored, const std::string& where) {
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

INSTANTIATE_TEST_SUITE_P(Shipped, ReadingSettings, ::testing::ValuesIn(screens()),
                         [](const ::testing::TestParamInfo<Screen>& screen) {
                             return std::string(screen.param.name);
                         });

}  // namespace
}  // namespace ts::test

namespace ts::test {
namespace {

// Every control on the open settings panel takes a tap at its centre, with
// and without high contrast, from the menu and from the pause panel: neither
// a label's plate nor what the panel covers may take it instead.
TEST(SettingsTaps, EveryControlOfTheOpenPanelTakesATapAtItsCentre) {
    for (int contrast : {0, 1})
        for (const char* name : {"menusettings", "pausesettings"}) {
            const Screen& s =
                *std::find_if(screens().begin(), screens().end(),
                              [&](const Screen& e) { return e.name == std::string(name); });
            SettingsGame g(s.scene, s.level, {{"set_contrast", contrast}});
            g.playTo(s.at);
            s.open(g);
            const HudLayout layout = layoutHud(g.engine(), 1280, 720);
            int probed = 0;
            for (const HudItem& item : layout.items) {
                const SceneObject* o = item.object;
                if (!o->find<Button>() && !o->find<Slider>() && !o->find<Toggle>()) continue;
                const float x = (item.box.x0 + item.box.x1) / 2,
                            y = (item.box.y0 + item.box.y1) / 2;
                const HudHit hit = hitTest(layout, x, y);
                const SceneObject* took = hit.button   ? &hit.button->object()
                                          : hit.slider ? &hit.slider->object()
                                          : hit.toggle ? &hit.toggle->object()
                                                       : nullptr;
                EXPECT_EQ(took, o) << name << " contrast " << contrast << ": " << o->name();
                ++probed;
            }
            EXPECT_GT(probed, 15) << name;
        }
}

}  // namespace
}  // namespace ts::test
