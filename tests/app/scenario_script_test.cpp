/*
 * Checks the reader that turns a script, one "at TIME COMMAND" per line, into a list of commands
 * or into one error naming file and line. Without a KindRegistry, parseScript checks only the form
 * of the lines. With one, it also checks that a call names a known kind and operation and brings a
 * fitting argument. No command is carried out here, so no scene or engine is needed.
 */
#include "app/lib/scenario_script.h"

#include <gtest/gtest.h>

#include "platform/scene/kind_registry_impl.h"
#include "platform/ui/slider.h"

namespace ts {
namespace {

// A kind with one operation of each argument type.
class Panel : public Component {
  public:
    static constexpr const char* kindName = "Panel";
    // The names registered here and the parameter types of the methods are what a call line is
    // checked against. The methods are not run, so their bodies can stay empty.
    static void describe(KindBuilder<Panel>& k) {
        k.operation("open", &Panel::open)
            .operation("level", &Panel::level)
            .operation("rate", &Panel::rate)
            .operation("flag", &Panel::flag)
            .operation("name", &Panel::name)
            .operation("watch", &Panel::watch);
    }
    void open() {}
    void level(int) {}
    void rate(float) {}
    void flag(bool) {}
    void name(const std::string&) {}
    // In a script this argument is an object name. Whether that object has a Slider cannot be told
    // without a scene, so the parser accepts the name as it is.
    void watch(Slider*) {}
};

TEST(ScenarioScript, ReadsEveryCommand) {
    const char* text =
        "# comment line\n"
        "\n"
        "at 0 press skipbtn            # trailing comment\n"
        "at 3.5 call Panel.open\n"
        "at 3.5 call Panel.level 2\n"
        "at 4 call Panel.name \"two words\"\n"
        "at 5 slider maxSpeedSlider 80\n"
        "at 6 toggle automaticBrakes on\r\n"
        "at 6 toggle automaticBrakes false\n"
        "at 7 enter stopanel_1\n"
        "at 8 wait-until scene Menu\n"
        "\tat 9 quit";
    // No kinds are given, so Panel need not be registered for its call lines to be accepted.
    ScriptParseResult r = parseScript(text, "s.script");
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& c = r.script.commands;
    // The list must have the full length before the indexes below are used.
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c[0].verb, ScriptVerb::Press);
    EXPECT_EQ(c[0].target, "skipbtn");
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].verb, ScriptVerb::Call);
    EXPECT_EQ(c[1].target, "Panel");
    EXPECT_EQ(c[1].operation, "open");
    EXPECT_FALSE(c[1].argument);
    EXPECT_EQ(c[1].time, 3.5);
    // The argument is kept as text, since only the kinds could tell that an integer is wanted.
    // Quotes are removed and the space inside them stays.
    EXPECT_EQ(c[2].argument, "2");
    EXPECT_EQ(c[3].argument, "two words");
    EXPECT_EQ(c[4].verb, ScriptVerb::Slider);
    EXPECT_EQ(c[4].value, 80);
    EXPECT_EQ(c[5].verb, ScriptVerb::Toggle);
    EXPECT_TRUE(c[5].on);
    // The script says false here and on in the line before: both pairs of words are understood.
    EXPECT_FALSE(c[6].on);
    EXPECT_EQ(c[7].verb, ScriptVerb::Enter);
    EXPECT_EQ(c[7].target, "stopanel_1");
    EXPECT_EQ(c[8].verb, ScriptVerb::WaitForScene);
    EXPECT_EQ(c[8].target, "Menu");
    EXPECT_EQ(c[9].verb, ScriptVerb::Quit);
    EXPECT_EQ(c[9].line, 12);
}

TEST(ScenarioScript, BadLinesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"press x", "s.script:1: expected \"at TIME COMMAND\", found \"press\""},
        {"at", "s.script:1: \"at\" needs a time in seconds"},
        {"at soon quit", "s.script:1: bad time \"soon\", expected seconds (a number, 0 or more)"},
        {"at -1 quit", "s.script:1: bad time \"-1\", expected seconds (a number, 0 or more)"},
        {"at 1", "s.script:1: missing command after the time"},
        {"at 4 quit\n# fine\nat 3 quit",
         "s.script:3: time 3 is before the time of the command above it"},
        {"at 1 jump x",
         "s.script:1: unknown command \"jump\" (known: press, call, slider, toggle, enter, "
         "wait-until, quit)"},
        {"at 1 press", "s.script:1: press needs an object name"},
        {"at 1 enter", "s.script:1: enter needs an object name"},
        {"at 1 press a b", "s.script:1: unexpected \"b\" after press"},
        {"at 1 quit now", "s.script:1: unexpected \"now\" after quit"},
        {"at 1 call", "s.script:1: call needs Kind.operation"},
        {"at 1 call Panel",
         "s.script:1: call: write the target as Kind.operation, found \"Panel\""},
        {"at 1 call Panel.",
         "s.script:1: call: write the target as Kind.operation, found \"Panel.\""},
        {"at 1 call Panel.level 1 2", "s.script:1: unexpected \"2\" after call"},
        {"at 1 slider s", "s.script:1: slider needs an object name and a value"},
        {"at 1 slider s fast", "s.script:1: slider: bad value \"fast\", expected a number"},
        {"at 1 toggle t", "s.script:1: toggle needs an object name and on or off"},
        {"at 1 toggle t maybe", "s.script:1: toggle: expected on or off, found \"maybe\""},
        {"at 1 wait-until Menu", "s.script:1: wait-until needs \"scene NAME\""},
        {"at 1 press \"unclosed", "s.script:1: unterminated quoted text"},
    };
    for (const Case& c : cases) {
        // Without kinds these errors concern form alone: "Panel.level 1 2" is refused for its
        // extra word, before any question of what level accepts.
        ScriptParseResult r = parseScript(c.text, "s.script");
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

TEST(ScenarioScript, CallsAreCheckedAgainstTheKinds) {
    KindRegistry kinds;
    // Registering the kind is enough for the check; no Panel is created.
    kinds.add<Panel>();
    struct Case {
        const char* text;
        const char* error;  // "" for a good line
    };
    // A whole number passes where a number is wanted, as in "rate 4", but 2.5 does not pass as an
    // integer. A boolean takes on but not 1. An operation with a parameter needs its argument, and
    // one without a parameter refuses any.
    const Case cases[] = {
        {"at 1 call Panel.open", ""},
        {"at 1 call Panel.level -3", ""},
        {"at 1 call Panel.rate 0.25", ""},
        {"at 1 call Panel.rate 4", ""},
        {"at 1 call Panel.flag on", ""},
        {"at 1 call Panel.name Menu", ""},
        {"at 1 call Panel.watch speedSlider", ""},
        {"at 1 call Nope.open", "s.script:1: call: no component kind \"Nope\""},
        {"at 1 call Panel.shut", "s.script:1: call: Panel has no operation \"shut\""},
        {"at 1 call Panel.open 1", "s.script:1: call: Panel.open takes no argument, found \"1\""},
        {"at 1 call Panel.level", "s.script:1: call: Panel.level needs an integer argument"},
        {"at 1 call Panel.level 2.5",
         "s.script:1: call: Panel.level takes an integer argument, found \"2.5\""},
        {"at 1 call Panel.rate x",
         "s.script:1: call: Panel.rate takes a number argument, found \"x\""},
        {"at 1 call Panel.flag 1",
         "s.script:1: call: Panel.flag takes a boolean argument, found \"1\""},
    };
    for (const Case& c : cases) {
        ScriptParseResult r = parseScript(c.text, "s.script", &kinds);
        // A good line must leave the error empty, so one comparison serves both sorts of case.
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

TEST(ScenarioScript, MissingFileIsNamed) {
    ScriptParseResult r = loadScript("/nonexistent/dir/s.script");
    // rfind gives 0 only if the message begins with this text, and npos otherwise. Whatever
    // follows "cannot open" is left unchecked.
    EXPECT_EQ(r.error.rfind("/nonexistent/dir/s.script: cannot open", 0), 0u) << r.error;
}

}  // namespace
}  // namespace ts
