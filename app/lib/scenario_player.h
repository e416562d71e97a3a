#pragma once
// Plays a scenario script against a running engine, between frames: each
// command runs once the run time reaches its time, acting as the player would
// (presses, slider and toggle writes, a body entering a trigger volume) or
// calling a registered operation. A command whose object or component is
// missing writes one log line and the script goes on.
#include <cstddef>

#include "app/lib/scenario_script.h"

namespace ts {

class Engine;

class ScriptPlayer {
  public:
    ScriptPlayer(Engine& engine, Script script);

    // Runs every command due at `runTime` (seconds of run time since the run
    // started, a pause included), in order; a wait-until holds back the
    // commands after it.
    void runDue(double runTime);
    bool finished() const { return next_ >= script_.commands.size(); }

  private:
    // Runs one command; false when it waits (wait-until) and must be tried again.
    bool run(const ScriptCommand& cmd);
    void press(const ScriptCommand& cmd);
    void call(const ScriptCommand& cmd);
    void setSlider(const ScriptCommand& cmd);
    void setToggle(const ScriptCommand& cmd);
    void enter(const ScriptCommand& cmd);

    Engine& engine_;
    Script script_;
    std::size_t next_ = 0;
};

}  // namespace ts
