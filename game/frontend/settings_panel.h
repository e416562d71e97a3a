#pragma once
// SettingsPanel: the player's settings panel, in the menu and on the pause
// panel. Each time it is shown it sets its controls from the stored settings;
// each change is saved at once and takes effect at once: the music and
// effects volumes, large text, high contrast, reduced motion, the level's
// starting camera, and the train's key bindings. A binding is changed by
// pressing its button and then the new key (Escape cancels); a key that
// another binding holds moves over to it and the other takes the old key.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"
#include "platform/ui/widgets.h"

namespace ts {

class SettingsPanel : public Component {
  public:
    static constexpr const char* kindName = "SettingsPanel";
    static void describe(KindBuilder<SettingsPanel>& k);

    // The panel waiting for a key, if any.
    static inline Weak<SettingsPanel> capturing;

    Ref<Slider> musicSlider;    // 0..100
    Ref<Slider> effectsSlider;  // 0..100
    Ref<Toggle> largeTextToggle;
    Ref<Toggle> contrastToggle;
    Ref<Toggle> motionToggle;
    Ref<TextLabel> cameraText;
    // The names of the camera cycle's views, separated by "|", first view first.
    std::string cameraNames = "Cab|Front|Chase|Above";
    RefList<TextLabel> keyTexts;  // one per binding, in the driving panel's order
    Ref<TextLabel> promptText;    // what the panel waits for
    Ref<TextLabel> gamepadText;   // the game controller's bindings

    void enableStep() override;
    void disableStep() override;

    void MusicVolume(Slider* slider);
    void EffectsVolume(Slider* slider);
    void TextSize();
    void HighContrast();
    void ReducedMotion();
    void NextCamera();
    // Waits for the key of binding `binding` (0..10).
    void Rebind(int binding);
    void ResetKeys();

    // The key the player pressed while the panel waited; true when the panel took it.
    bool keyPressed(const std::string& key);

  private:
    void refresh();
    void showKeys();
    std::string cameraName(int index) const;
    int cameraCount() const;
    bool refreshing_ = false;
    int waitingFor_ = -1;
    // What the open panel hides: the shown objects beside it (the menu's
    // panels, the pause panel), so that nothing under it takes a tap; shown
    // again when it closes.
    std::vector<Weak<SceneObject>> covered_;
};

// The game controller's bindings as the settings panel lists them.
const char* gamepadBindingsText();

}  // namespace ts
