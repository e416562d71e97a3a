#pragma once
// Menu: the main menu. It shows the level progress from the completion keys,
// leads from the main panel to the mode and level panels, starts the chosen
// level, and offers quitting, the outbound links and the sound switches. Its
// statics carry the chosen level and the sound switches into the level scene.
#include <string>

#include "platform/audio/sound_source.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"

namespace ts {

class Menu final : public Component {
  public:
    static constexpr const char* kindName = "Menu";
    static void describe(KindBuilder<Menu>& k);

    // The level index, 0..4 (the player sees level index + 1).
    static inline int levelNo = 0;
    // Music off for the next level scene.
    static inline bool soundon = false;
    // Button sounds off for the next level scene.
    static inline bool btnsound = false;

    Ref<SceneObject> loadingpanel;
    Ref<SceneObject> menupanel;
    Ref<SceneObject> levelpanel;
    Ref<SceneObject> Modepanel;
    Ref<SceneObject> Select;
    RefList<SceneObject> locklevels;      // entry i locks level i + 2
    RefList<SceneObject> completelevels;  // entry i marks level i + 1 completed
    RefList<SceneObject> seletedlevels;   // entry i highlights level i + 1
    Ref<SoundSource> BtnSound;
    // The outbound links (settings of the scene).
    std::string privacyPolicyLink;
    std::string developerPageLink;
    std::string gamePageLink;

    void startStep() override;

    void Levels(int lvl);
    void play();
    void Trainingmode();
    void selectintrect();
    void yes();
    void showaddexit();
    void hideaddexit();
    void pp();
    void Moregames();
    void Ratus();
    void Open_URL(const std::string& link);
    void Soundon();
    void btnsound1();

  private:
    // Shows locks, completed marks and the highlight from the completion keys.
    void applyLevelProgress();
    // Plays the click sound (skipped, with one log line, when the scene left it unset).
    void click();
};

}  // namespace ts
