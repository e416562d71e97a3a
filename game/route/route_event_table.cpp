// The route-event table: what entering a tagged trigger volume does.
#include <array>
#include <string_view>

#include "game/frontend/menu.h"
#include "game/level/game_manager.h"
#include "game/level/shared_operations.h"
#include "game/route/gameplay.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene_object.h"

namespace ts {

// Looks the volume's tag up in a fixed table and runs the action of each row whose text equals it.
// The comparison is exact and case-sensitive, so "Righttrun" needs its capital R, and a tag
// without a row does nothing. The tag is read again after an action has run, so the volume must
// stay readable until the loop ends.
void Gameplay::triggerEntry(BoxCollider& volume) {
    struct Row {
        std::string_view tag;
        void (*act)(Gameplay& g, BoxCollider& volume);
    };
    // Every row is tested on every entry, in this order; the volume's tag is
    // read again for each row.
    static constexpr std::array<Row, 28> kRows{{
        {"complete",
         [](Gameplay& g, BoxCollider& v) {
             activate(g.need(g.crowedsound));
             v.object().destroy();
             deactivate(g.playerbtn());
             // The sequence names are not always the tag plus "call", so a new row must spell its
             // own name out in full.
             g.startSequence("completecal");
         }},
        {"stopbrack",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             g.startSequence("stopbrackcall");
         }},
        {"stopanel",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             g.startSequence("stopanelcal");
         }},
        {"lefttrun",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             // Names Gameplay::lefttruncall, which runs the leftTurn steps of the current level's
             // row.
             g.startSequence("lefttruncall");
             activate(g.need(g.departsound));
         }},
        {"Righttrun",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             g.startSequence("Righttruncall");
         }},
        {"crowed",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             // crowedcall switches crowedsound on itself and off again after 5 seconds, so this
             // row leaves the sound alone.
             g.startSequence("crowedcall");
         }},
        {"dooropen",
         [](Gameplay& g, BoxCollider& v) {
             v.object().destroy();
             // dooropencall does not touch crowedsound, so the row has to switch it on here.
             activate(g.need(g.crowedsound));
             activate(g.need(g.opndoorbtn));
             // Halting the train and changing the cameras is left to dooropencall.
             g.startSequence("dooropencall");
         }},
        {"traffic",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             haltTrain();
             // Comes after haltTrain, so the brake request is false at the end of the halt
             // whatever the halt did with it.
             setEmergencyBrake(false);
             g.startSequence("trafficcall");
         }},
        {"bridge",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             haltTrain();
             setEmergencyBrake(false);
             g.startSequence("bridgecall");
         }},
        {"animdoor",
         [](Gameplay& g, BoxCollider&) {
             // The volume is neither disarmed nor destroyed here, and the swap gives the same
             // result when it is entered again.
             deactivate(g.need(g.dooranim));
             activate(g.need(g.nodooranim));
         }},
        {"animdooroff",
         [](Gameplay& g, BoxCollider&) {
             deactivate(g.need(g.dooranim));
             deactivate(g.need(g.nodooranim));
             // Without a manager both door objects still go off, and nothing replaces them.
             if (GameManager* gm = g.manager()) activate(g.need(gm->enddooranim));
         }},
        {"lvltrain",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             g.startSequence("lvltraincall");
         }},
        {"speedslow", [](Gameplay& g, BoxCollider&) { g.startSequence("speedslowcall"); }},
        {"traincom",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             g.startSequence("traincomcall");
         }},
        {"floor",
         [](Gameplay& g, BoxCollider& v) {
             // This row disarms the volume last, after the log entry, the sequence and the crash
             // object.
             g.engine().log("fail");
             g.startSequence("failcall");
             activate(g.need(g.traincrash));
             g.disarm(v);
         }},
        {"wagon", [](Gameplay& g, BoxCollider&) { g.startSequence("callwagon"); }},
        {"lettext", [](Gameplay& g, BoxCollider&) { g.startSequence("lettextcall"); }},
        {"revers",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             g.startSequence("reverscall");
             // The engine is switched off only after the sequence has been started, so a change to
             // reverscall has to reckon with this later call.
             setEngineOn(false);
         }},
        {"finshlv4",
         [](Gameplay& g, BoxCollider& v) {
             v.object().destroy();
             haltTrain();
             setEmergencyBrake(false);
             g.disarm(v);
             // No sequence is started by this row; what follows depends on the object activated
             // here.
             activate(g.need(g.opendoorlv4));
         }},
        {"busytrack",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             // Hints 0 to 4 are switched off one by one so that only hint 5 is left of these six.
             // busytrackcall takes the panel and hint 5 away again after 3.5 seconds.
             setHintPanel(true);
             showHint(1, false);
             showHint(2, false);
             showHint(0, false);
             showHint(3, false);
             showHint(4, false);
             showHint(5, true);
             g.startSequence("busytrackcall");
         }},
        {"flyover",
         [](Gameplay& g, BoxCollider& v) {
             // Only on a level whose row names a fly-over camera.
             const LevelRow* row = g.levelRow();
             // Without a level row or a camera the whole action is skipped, disarm included, so
             // the volume stays as it was.
             if (row && row->flyoverCamera) {
                 deactivate(g.playerbtn());
                 g.disarm(v);
                 // flyoverCamera is a pointer to a member of Gameplay, so the level row picks the
                 // field and g supplies the object that holds it.
                 activate(g.need(g.*(row->flyoverCamera)));
                 haltTrain();
                 g.startSequence("flyovercall");
             }
         }},
        {"armyscen",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             haltTrain();
             activate(g.need(g.cutscnarmy));
             g.startSequence("armyscencall");
         }},
        {"busytrack5",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             haltTrain();
             // The digit sits inside the sequence name, unlike in the tag. busy5trackcall resumes
             // the train itself after its 4.3 second wait, which ends the halt made here.
             g.startSequence("busy5trackcall");
         }},
        {"boat",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             haltTrain();
             g.startSequence("boatcall");
         }},
        {"vilagecam",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             haltTrain();
             // The sequence name has an extra "e" compared with the tag.
             g.startSequence("vilagecamecall");
         }},
        {"camview", [](Gameplay& g, BoxCollider&) { g.startSequence("camviewcall"); }},
        {"tunelsound",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             g.startSequence("tunelsoundcall");
         }},
        {"bridgmountian",
         [](Gameplay& g, BoxCollider& v) {
             g.disarm(v);
             // Only an object is switched on here: no sequence starts and the train is not halted.
             activate(g.need(g.mountianbridg));
         }},
    }};

    // There is no break, so two rows with the same tag would both run, in table order.
    for (const Row& row : kRows)
        if (volume.object().tag() == row.tag) row.act(*this, volume);
}

}  // namespace ts
