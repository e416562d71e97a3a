#pragma once
// What a player sees on the screen at one moment: the controls a tap at their
// centre reaches, the texts shown, and how the train moves. The autopilot
// decides from this alone.
//
// The interface is laid out as the window draws it: every object active in
// the hierarchy with an Image, Button, Slider, Toggle, TextLabel or a coloured
// ScreenRect is an element, in hierarchy order with siblings (and the roots of
// a scene) sorted by ScreenRect::order, on a 1280 x 720 reference screen. A
// control is reachable when the front-most control under its centre is the
// control itself or lies inside it: another control drawn above it (a lock
// overlay, a panel's button) takes the tap. Images, panels and texts let taps
// through, as the content is made.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vec3.h"
#include "platform/ui/binding.h"
#include "platform/ui/screen_rect.h"

namespace ts {

class Engine;
class SceneObject;
class Button;
class Slider;
class Toggle;

// A control the player can use now.
struct SeenControl {
    enum class Type { Button, Slider, Toggle };
    Type type = Type::Button;
    Button* button = nullptr;
    Slider* slider = nullptr;
    Toggle* toggle = nullptr;
    const SceneObject* object = nullptr;
    ScreenBox box;
    std::string label;  // the text on it (Button, Slider, Toggle label)
    std::string icon;   // its icon sprite (buttons)
    // Its click or value-changed actions; what they call ("Kind.operation") is
    // the stand-in for the icon a player recognises.
    const BindingList* actions = nullptr;
    std::optional<long long> integerArgument;  // the first whole-number argument of its actions

    // True when one of its actions calls `operation` ("Kind.operation").
    bool calls(std::string_view operation) const;
    // How a log line names it: its label (or icon, or object name) and its object.
    std::string describe() const;
};

// A text shown on screen.
struct SeenText {
    const SceneObject* object = nullptr;
    std::string text;
    bool hint = false;  // shown under the hint panel (an ancestor named "hintPanel")
    ScreenBox box;
};

class Screen {
  public:
    // Takes in the loaded scenes as they are now.
    static Screen look(const Engine& engine);

    // The first loaded scene's name ("" when none).
    const std::string& sceneName() const { return sceneName_; }
    // Reachable controls, back to front.
    const std::vector<SeenControl>& controls() const { return controls_; }
    const std::vector<SeenText>& texts() const { return texts_; }

    // The front-most reachable control whose actions call `operation` ("Kind.op"):
    // the one a prompt shows above the panel, when both offer it.
    const SeenControl* find(std::string_view operation) const;
    std::vector<const SeenControl*> findAll(std::string_view operation) const;
    // The first reachable slider or toggle whose label (or object name) holds
    // one of the words, case-insensitive.
    const SeenControl* findSlider(std::initializer_list<std::string_view> words) const;
    const SeenControl* findToggle(std::initializer_list<std::string_view> words) const;

    // True when a visible hint text holds the word (case-insensitive).
    bool hintSays(std::string_view word) const;
    // True when any visible text holds the word.
    bool textSays(std::string_view word) const;
    // The visible hint texts joined by " / " (for log lines).
    std::string hintLine() const;
    // The text of the visible label on the object of that name, if shown.
    std::optional<std::string> textOn(std::string_view objectName) const;

    // Where the player's train stands: the active object tagged "Player" that
    // carries a locomotive (none before the train comes into view).
    std::optional<Vec3> trainPosition() const { return trainPosition_; }

  private:
    // One operation a reachable control's actions call, for find and findAll.
    struct Call {
        std::string_view kind, operation;  // "Kind" and "operation" of "Kind.operation"
        std::size_t control;               // index in controls_
        bool is(std::string_view name) const;
    };

    std::string sceneName_;
    std::vector<SeenControl> controls_;
    std::vector<Call> calls_;  // in the order of controls_ and their actions
    std::vector<SeenText> texts_;
    std::optional<Vec3> trainPosition_;
};

// Case-insensitive search of `word` in `text`.
bool containsWord(std::string_view text, std::string_view word);

}  // namespace ts
