/*
 * Builds the menu scene that the menu tests share and turns display lists into short strings for
 * comparison. The builder creates the objects in the scene it is given, sets their starting
 * visibility and binds them to the fields of a Menu component. It returns pointers to the same
 * objects, so a test sees directly what the menu's commands and start step changed. These are
 * plain pointers to objects of that scene and must not be used once it is gone.
 */
#include "menu_scene.h"

#include "platform/audio/sound_source.h"
#include "platform/ui/button.h"

namespace ts::test {

namespace {
SceneObject& inactiveObject(Scene& s, const std::string& name) {
    SceneObject& o = s.createObject(name);
    o.setActive(false);
    return o;
}
}  // namespace

MenuScene buildMenuScene(Scene& s, int lockCount) {
    MenuScene out;
    Menu& m = s.createObject("menu").add<Menu>();
    out.menu = &m;
    m.loadingpanel = &inactiveObject(s, "loadingpanel");
    m.menupanel = &s.createObject("menupanel");
    m.levelpanel = &inactiveObject(s, "levelpanel");
    m.Modepanel = &inactiveObject(s, "Modepanel");
    SceneObject& select = s.createObject("Select");
    // Starts switched off, so that the select command has a visible effect.
    select.add<Button>().setInteractable(false);
    m.Select = &select;
    for (int i = 0; i < lockCount; ++i)
        out.locks.push_back(&s.createObject("lock" + std::to_string(i)));
    for (int i = 0; i < 5; ++i) {
        out.completed.push_back(&inactiveObject(s, "done" + std::to_string(i)));
        // Only the first highlight starts active, which reads as "10000".
        out.highlights.push_back(i == 0 ? &s.createObject("sel0")
                                        : &inactiveObject(s, "sel" + std::to_string(i)));
    }
    m.locklevels.items = out.locks;
    m.completelevels.items = out.completed;
    m.seletedlevels.items = out.highlights;
    SoundSource& click = s.createObject("BtnSound").add<SoundSource>();
    click.clip = "tap";
    m.BtnSound = &click;
    m.privacyPolicyLink = kPrivacyLink;
    m.developerPageLink = kDeveloperLink;
    m.gamePageLink = kGameLink;
    return out;
}

// Reads each object's own flag, in list order; an empty list gives an empty string and a null
// entry is not allowed.
std::string activePattern(const std::vector<SceneObject*>& objects) {
    std::string out;
    for (const SceneObject* o : objects) out += o->activeSelf() ? '1' : '0';
    return out;
}

}  // namespace ts::test
