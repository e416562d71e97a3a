/*
 * Runs scripts through a ScriptPlayer against a small scene and checks their effects. SetUp builds
 * the scene Yard, and play parses a script, creates the player and runs the commands due by a
 * given time. Results are read from the journal that Probe components write, from the recorded
 * trace events and log lines, and from the scene objects themselves. Each runDue call goes on from
 * where the last one stopped, so a test can advance time in steps.
 */
#include "app/lib/scenario_player.h"

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

// Writes every call and trigger entry it receives into a shared journal.
class Probe : public Component {
  public:
    static constexpr const char* kindName = "Probe";
    // Makes the methods callable from a script as Probe.ping and so on. Between them they take no
    // argument, an integer, a string and a component pointer, so each kind of conversion is
    // exercised.
    static void describe(KindBuilder<Probe>& k) {
        k.operation("ping", &Probe::ping)
            .operation("level", &Probe::level)
            .operation("name", &Probe::name)
            .operation("watch", &Probe::watch);
    }
    // The journal is borrowed, not owned, and must outlive the component. With null, nothing is
    // noted.
    explicit Probe(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    void ping() { note("ping"); }
    void level(int n) { note("level " + std::to_string(n)); }
    void name(const std::string& s) { note("name " + s); }
    void watch(Slider* s) { note("watch " + (s ? s->object().name() : "null")); }
    // Notes who received the entry and who caused it, so the journal shows both the set of
    // receivers and their order.
    void triggerEntry(BoxCollider& other) override { note("entry from " + other.object().name()); }

  private:
    void note(const std::string& what) {
        if (journal_) journal_->push_back(object().name() + ": " + what);
    }
    std::vector<std::string>* journal_;
};

// A kind with an operation and no instance in the scene.
class Absent : public Component {
  public:
    static constexpr const char* kindName = "Absent";
    static void describe(KindBuilder<Absent>& k) { k.operation("ping", &Absent::ping); }
    void ping() {}
};

class ScenarioPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.loadScene("Yard", [this](Scene& s) {
            // An untagged body comes first: the tagged one must still be chosen.
            SceneObject& wagon = s.createObject("wagon");
            wagon.add<RigidBody>();
            wagon.add<BoxCollider>();
            // This is the first Probe in the scene, and so the one that a "call Probe" command
            // reaches.
            wagon.add<Probe>(&journal);
            SceneObject& train = s.createObject("train");
            train.setTag("Player");
            train.add<RigidBody>();
            train.add<Probe>(&journal);
            SceneObject& cab = s.createObject("cab", &train);  // the body's collider on a child
            // The collider is on cab while the RigidBody is on train, so an entry has two
            // different receivers on this side.
            cab.add<BoxCollider>();
            cab.add<Probe>(&journal);

            SceneObject& stop1 = s.createObject("stop_1");
            // Set apart from the objects left at the origin, so that an entry here comes from the
            // script and not from an overlap.
            stop1.setLocalPosition({0, 0, 500});
            stop1.add<BoxCollider>();
            stop1.add<Probe>(&journal);
            SceneObject& stop2 = s.createObject("stop_2");
            stop2.add<BoxCollider>().setEnabled(false);

            SceneObject& panel = s.createObject("panel");
            // Starts inactive so that the binding on the button go has a visible effect when it is
            // pressed.
            panel.setActive(false);
            Binding open;
            open.action = Binding::Action::Activate;
            open.object = &panel;
            s.createObject("go").add<Button>().onClick.push_back(open);
            s.createObject("locked").add<Button>().setInteractable(false);
            s.createObject("speed").add<Slider>().setMaxValue(100);
            s.createObject("brakes").add<Toggle>();
            // Exists but has no components, for commands that find their object and then lack the
            // right part on it.
            s.createObject("plain");
        });
        // Loading the scene records events of its own. Dropping them leaves only what the script
        // causes.
        fx.events.clear();
    }

    // The default of 100 s lies past the times in these scripts, so one call plays a script to its
    // end unless a wait-until holds it back.
    void play(const char* text, double until = 100) {
        // Passing the engine's kinds makes the parser check call lines, so a kind named in a
        // script must be registered before play is called.
        ScriptParseResult r = parseScript(text, "t.script", &fx.engine.kinds());
        ASSERT_TRUE(r.ok()) << r.error;
        player = std::make_unique<ScriptPlayer>(fx.engine, std::move(r.script));
        player->runDue(until);
    }

    // Members are destroyed in reverse order: first the player, which refers to the engine, then
    // the engine with its probes, and last the journal that those probes point to.
    std::vector<std::string> journal;
    test::EngineFixture fx;
    std::unique_ptr<ScriptPlayer> player;
};

TEST_F(ScenarioPlayerTest, EnterDeliversLikeThePhysicsWorld) {
    play("at 1 enter stop_1");
    // Collider object, then the rigid body's object, then the volume with the body's collider.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"cab: entry from stop_1", "train: entry from stop_1",
                                        "stop_1: entry from cab"}));
    auto entries = fx.eventsOf(TraceKind::TriggerEntry);
    // Three components were told, but the entry is recorded as a single event.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].object, "stop_1");
    EXPECT_EQ(entries[0].value, TraceValue(std::string("cab")));
}

TEST_F(ScenarioPlayerTest, ActsAsThePlayer) {
    // Commands with the same time run in the order written. The slider stops at its maximum, so
    // 250 becomes 100. The toggle is set on and the press flips it back to off; that press is
    // recorded like the one on go, which makes two.
    play("at 1 press go\nat 1 slider speed 250\nat 1 toggle brakes on\nat 1 press brakes");
    EXPECT_TRUE(fx.engine.activeScene()->findObject("panel")->activeSelf());
    EXPECT_EQ(fx.engine.activeScene()->findObject("speed")->find<Slider>()->value(), 100);
    EXPECT_FALSE(fx.engine.activeScene()->findObject("brakes")->find<Toggle>()->isOn());
    EXPECT_EQ(fx.eventsOf(TraceKind::ButtonPress).size(), 2u);
    EXPECT_TRUE(fx.logLines().empty());
}

TEST_F(ScenarioPlayerTest, CallsTheFirstComponentOfTheKind) {
    // Words are converted to the type the operation takes: 3 to an integer, the quoted text to one
    // string, speed to the Slider on that object. For plain there is no Slider, so a line is
    // logged and watch is not called.
    play(
        "at 1 call Probe.ping\nat 2 call Probe.level 3\nat 2 call Probe.name \"a b\"\n"
        "at 2 call Probe.watch speed\nat 2 call Probe.watch plain");
    EXPECT_EQ(journal, (std::vector<std::string>{"wagon: ping", "wagon: level 3", "wagon: name a b",
                                                 "wagon: watch speed"}));
    EXPECT_EQ(fx.logLines(),
              (std::vector<std::string>{"call Probe.watch: no Slider on \"plain\""}));
}

TEST_F(ScenarioPlayerTest, MissingTargetsLogOneLineAndTheScriptGoesOn) {
    // Registered but without an instance: if the kind were unknown, the parser would refuse the
    // line and the script would not start at all.
    fx.engine.kinds().add<Absent>();
    play(
        "at 1 call Absent.ping\nat 1 press locked\nat 1 press nobody\nat 1 press plain\nat 1 "
        "slider plain 3\n"
        "at 1 toggle nobody on\nat 1 enter stop_2\nat 1 enter plain\nat 1 enter nobody\n"
        "at 2 call Probe.ping");
    EXPECT_EQ(fx.logLines(), (std::vector<std::string>{
                                 "call Absent.ping: no Absent in the loaded scenes",
                                 "press locked: not pressable",
                                 "press nobody: no such object",
                                 "press plain: no Button or Toggle on the object",
                                 "slider plain: no Slider on the object",
                                 "toggle nobody: no such object",
                                 "enter stop_2: the volume is disabled; skipped",
                                 "enter plain: not a trigger volume",
                                 "enter nobody: no such object",
                             }));
    // The ping at 2 s still runs after nine commands that found no usable target.
    EXPECT_EQ(journal, (std::vector<std::string>{"wagon: ping"}));
    EXPECT_TRUE(fx.eventsOf(TraceKind::TriggerEntry).empty());
}

TEST_F(ScenarioPlayerTest, RunsCommandsOnlyOnceTheirTimeComes) {
    play("at 1 call Probe.ping\nat 2.5 call Probe.level 1\nat 4 quit", 0.5);
    EXPECT_TRUE(journal.empty());
    // A jump in time runs what came due in between, here the ping set for 1 s. The limit is
    // inclusive: 2.4999 holds back the command set for 2.5, and exactly 2.5 releases it.
    player->runDue(2.4999);
    EXPECT_EQ(journal.size(), 1u);
    player->runDue(2.5);
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_FALSE(fx.engine.quitRequested());
    player->runDue(4);
    EXPECT_TRUE(fx.engine.quitRequested());
    EXPECT_TRUE(player->finished());
}

TEST_F(ScenarioPlayerTest, WaitUntilHoldsBackTheRestUntilTheSceneRuns) {
    fx.addScene("Depot", [this](Scene& s) { s.createObject("depot").add<Probe>(&journal); });
    // Time is already 100 s here, far past both commands, so only the wait can be holding back the
    // ping.
    play("at 1 wait-until scene Depot\nat 1 call Probe.ping");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(player->finished());
    fx.engine.loadSceneNow("Depot");
    player->runDue(5);
    // The ping goes to the depot's Probe, not the wagon's: a call looks for its target when it
    // runs, not when the script is read.
    EXPECT_EQ(journal, (std::vector<std::string>{"depot: ping"}));
}

}  // namespace
}  // namespace ts
