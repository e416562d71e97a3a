/*
 * Turns the "level" member of a level file into a LevelRow and looks rows up by level index.
 * readLevelRow goes through the JSON members, passing step lists to readSteps, which has readStep
 * split each string into an operation and its argument. Names of operations and objects are
 * resolved through constant tables into enum values and member pointers, so a misspelt name fails
 * while the file is read, not during play. Errors travel upwards as text, where an empty string
 * means success, and the first one ends the reading.
 */
#include "game/level/level_row.h"

#include <cstdlib>
#include <string_view>

#include "game/level/game_manager.h"
#include "game/route/gameplay.h"
#include "platform/content/json.h"

namespace ts {

namespace {

// Pairs a name used in level files with a pointer to member. The pointer belongs to no particular
// GameManager, so a row can be read before one exists; the object is found when the pointer is
// applied to an instance.
struct RefName {
    std::string_view name;
    Ref<SceneObject> GameManager::*member;
};
struct ListName {
    std::string_view name;
    RefList<SceneObject> GameManager::*member;
};
struct RouteName {
    std::string_view name;
    Ref<SceneObject> Gameplay::*member;
};

// These tables decide what a step may name. A GameManager field that is not listed, such as
// `cameara`, is reported as an error, so a new field needs an entry here before level files can
// use it.
constexpr RefName kManagerRefs[] = {
    {"canvace", &GameManager::canvace},
    {"tarrain0", &GameManager::tarrain0},
    {"playerbtn", &GameManager::playerbtn},
    {"skipbtn", &GameManager::skipbtn},
    {"Pausepanel", &GameManager::Pausepanel},
    {"filimage", &GameManager::filimage},
    {"tocam", &GameManager::tocam},
    {"swipbtn", &GameManager::swipbtn},
    {"crowedsound", &GameManager::crowedsound},
    {"flagsound", &GameManager::flagsound},
    {"mainCame", &GameManager::mainCame},
    {"lvl2png", &GameManager::lvl2png},
    {"cubeanimy", &GameManager::cubeanimy},
    {"camedooropen", &GameManager::camedooropen},
    {"greentrunright", &GameManager::greentrunright},
    {"whitetrunright", &GameManager::whitetrunright},
    {"greentrunleft", &GameManager::greentrunleft},
    {"whitetrunleft", &GameManager::whitetrunleft},
    {"leftbtngreen", &GameManager::leftbtngreen},
    {"leftbtnwhite", &GameManager::leftbtnwhite},
    {"rightbtnwhite", &GameManager::rightbtnwhite},
    {"rightbtngreen", &GameManager::rightbtngreen},
    {"pickpassenger", &GameManager::pickpassenger},
    {"demopassenger", &GameManager::demopassenger},
    {"startdooropn", &GameManager::startdooropn},
    {"opndoorbtn", &GameManager::opndoorbtn},
    {"completepanel", &GameManager::completepanel},
    {"enddooranim", &GameManager::enddooranim},
    {"loadingassets", &GameManager::loadingassets},
    {"Drivebutton", &GameManager::Drivebutton},
    {"Reversbutton", &GameManager::Reversbutton},
    {"fisrstscen", &GameManager::fisrstscen},
    {"lastscen", &GameManager::lastscen},
    {"celebrpanel", &GameManager::celebrpanel},
    {"sound", &GameManager::sound},
    {"btnsound", &GameManager::btnsound},
};
// Searched after kManagerRefs, so a name present in both tables would resolve to the single
// reference.
constexpr ListName kManagerLists[] = {
    {"Levels", &GameManager::Levels},
    {"cutscen", &GameManager::cutscen},
    {"trains", &GameManager::trains},
    {"trainchar", &GameManager::trainchar},
    {"door", &GameManager::door},
    {"droopansenger", &GameManager::droopansenger},
    {"Camer", &GameManager::Camer},
    {"finshcam", &GameManager::finshcam},
    {"camdooor", &GameManager::camdooor},
    {"passengerpick", &GameManager::passengerpick},
    {"passengerdemo", &GameManager::passengerdemo},
    {"doorfinish", &GameManager::doorfinish},
    {"lvlenvmnt", &GameManager::lvlenvmnt},
    {"train", &GameManager::train},
    {"traintrack", &GameManager::traintrack},
    {"splitscren", &GameManager::splitscren},
};
// Some names, such as "completepanel" and "Camer", also exist in the GameManager tables. The
// "route." prefix decides which class is meant.
constexpr RouteName kRouteRefs[] = {
    {"completepanel", &Gameplay::completepanel},
    {"finshcam", &Gameplay::finshcam},
    {"panelstop", &Gameplay::panelstop},
    {"brackcube", &Gameplay::brackcube},
    {"stoppanelcube", &Gameplay::stoppanelcube},
    {"brackimage", &Gameplay::brackimage},
    {"brackfill", &Gameplay::brackfill},
    {"bracknotfill", &Gameplay::bracknotfill},
    {"lefttrunarow", &Gameplay::lefttrunarow},
    {"Righttrunarow", &Gameplay::Righttrunarow},
    {"brakesSFX", &Gameplay::brakesSFX},
    {"hornsound", &Gameplay::hornsound},
    {"crowedsound", &Gameplay::crowedsound},
    {"opndoorbtn", &Gameplay::opndoorbtn},
    {"Camer", &Gameplay::Camer},
    {"departsound", &Gameplay::departsound},
    {"traffipng", &Gameplay::traffipng},
    {"gateanimation", &Gameplay::gateanimation},
    {"nogateanimation", &Gameplay::nogateanimation},
    {"demobridge", &Gameplay::demobridge},
    {"lvl2assets", &Gameplay::lvl2assets},
    {"dooranim", &Gameplay::dooranim},
    {"nodooranim", &Gameplay::nodooranim},
    {"trainduringlevel", &Gameplay::trainduringlevel},
    {"traianim", &Gameplay::traianim},
    {"stopbtn", &Gameplay::stopbtn},
    {"brakpanel", &Gameplay::brakpanel},
    {"failpanel", &Gameplay::failpanel},
    {"firescen", &Gameplay::firescen},
    {"trainroad", &Gameplay::trainroad},
    {"effectfire", &Gameplay::effectfire},
    {"effectfire1", &Gameplay::effectfire1},
    {"faircame", &Gameplay::faircame},
    {"wagonfinish", &Gameplay::wagonfinish},
    {"wagonstart", &Gameplay::wagonstart},
    {"traincrash", &Gameplay::traincrash},
    {"drivbts", &Gameplay::drivbts},
    {"driveanimation", &Gameplay::driveanimation},
    {"wagonfinish4", &Gameplay::wagonfinish4},
    {"wagonstart4", &Gameplay::wagonstart4},
    {"emptycube", &Gameplay::emptycube},
    {"cubefinsh", &Gameplay::cubefinsh},
    {"opendoorlv4", &Gameplay::opendoorlv4},
    {"lv4droppassenger", &Gameplay::lv4droppassenger},
    {"lv4finshcame", &Gameplay::lv4finshcame},
    {"doorfinish4", &Gameplay::doorfinish4},
    {"passengercam4", &Gameplay::passengercam4},
    {"flycame", &Gameplay::flycame},
    {"cutscnarmy", &Gameplay::cutscnarmy},
    {"jeep", &Gameplay::jeep},
    {"jeep1", &Gameplay::jeep1},
    {"crossobject", &Gameplay::crossobject},
    {"trainlvl5", &Gameplay::trainlvl5},
    {"animationcame", &Gameplay::animationcame},
    {"flycame5", &Gameplay::flycame5},
    {"boatanimation", &Gameplay::boatanimation},
    {"villagecam", &Gameplay::villagecam},
    {"viewcame", &Gameplay::viewcame},
    {"speedcube", &Gameplay::speedcube},
    {"soundtunel", &Gameplay::soundtunel},
    {"mountianbridg", &Gameplay::mountianbridg},
};

// Links an operation's word to its enum value and to the kind of argument that readStep must
// check. Animated is narrower than Object: it refuses fields of Gameplay.
struct OpName {
    std::string_view name;
    LevelStep::Op op;
    enum Arg { None, Number, Object, Animated } arg;
};
constexpr OpName kOps[] = {
    {"wait", LevelStep::Op::Wait, OpName::Number},
    {"show", LevelStep::Op::Show, OpName::Object},
    {"hide", LevelStep::Op::Hide, OpName::Object},
    {"animate", LevelStep::Op::Animate, OpName::Animated},
    {"still", LevelStep::Op::Still, OpName::Animated},
    {"listener-volume", LevelStep::Op::ListenerVolume, OpName::Number},
    {"train-speed", LevelStep::Op::TrainSpeed, OpName::Number},
    {"throttle-max", LevelStep::Op::ThrottleMax, OpName::Number},
    {"resume-train", LevelStep::Op::ResumeTrain, OpName::None},
    {"finish", LevelStep::Op::Finish, OpName::None},
    {"show-hint-panel", LevelStep::Op::ShowHintPanel, OpName::None},
    {"hide-hint-panel", LevelStep::Op::HideHintPanel, OpName::None},
    {"show-hint", LevelStep::Op::ShowHint, OpName::Number},
    {"hide-hint", LevelStep::Op::HideHint, OpName::Number},
    {"emergency-brake-on", LevelStep::Op::EmergencyBrakeOn, OpName::None},
    {"emergency-brake-off", LevelStep::Op::EmergencyBrakeOff, OpName::None},
    {"halt-train", LevelStep::Op::HaltTrain, OpName::None},
};

// Puts the position of the offending value in front of the message, as in "12:7: unknown step".
std::string at(const JsonValue& v, const std::string& message) {
    return std::to_string(v.line) + ":" + std::to_string(v.column) + ": " + message;
}

// Resolves a step's object: a GameManager field, or "route.<field>" of Gameplay.
bool findTarget(std::string_view name, LevelStep::Target& target) {
    // substr shortens its result when the name has fewer than six characters, so short names
    // simply fail the comparison.
    if (name.substr(0, 6) == "route.") {
        name.remove_prefix(6);
        for (const RouteName& r : kRouteRefs)
            if (r.name == name) return target = r.member, true;
        // A name with the prefix does not fall back to the GameManager tables, so "route.trains"
        // is not found even though `trains` is a GameManager list.
        return false;
    }
    for (const RefName& r : kManagerRefs)
        if (r.name == name) return target = r.member, true;
    for (const ListName& l : kManagerLists)
        if (l.name == name) return target = l.member, true;
    return false;
}

// A step is one string: an operation, then its argument if it takes one
// ("wait 3.3", "show cutscen", "hide route.Camer", "finish").
std::string readStep(const JsonValue& v, LevelStep& step) {
    if (!v.isString())
        return at(v, "a step is a string such as \"wait 1.5\", found " + describe(v));
    std::string_view text = v.asString();
    // Only the first space splits the text: "wait 3.3" gives the word "wait" and the argument
    // "3.3". In "finish" no space is found, so substr takes the whole text as the word and the
    // argument stays empty.
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    const std::string_view arg = space == std::string_view::npos ? "" : text.substr(space + 1);
    const OpName* op = nullptr;
    for (const OpName& o : kOps)
        if (o.name == word) op = &o;
    if (!op)
        return at(v, "unknown step \"" + std::string(word) + "\" (steps: docs/adding-a-level.md)");
    step.op = op->op;
    switch (op->arg) {
        case OpName::None:
            if (!arg.empty()) return at(v, "step \"" + std::string(word) + "\" takes no argument");
            break;
        case OpName::Number: {
            // strtod needs a terminated string, which a string_view does not promise, so the
            // argument is copied first.
            const std::string number(arg);
            char* end = nullptr;
            // strtod stops at the first character it can't use, so "1.5s" leaves `end` on the "s"
            // and is refused. An empty argument leaves `end` on the terminator, which is why
            // emptiness is tested separately.
            step.value = std::strtod(number.c_str(), &end);
            if (number.empty() || *end != '\0' || step.value < 0)
                return at(v, "step \"" + std::string(word) +
                                 "\" needs a number of zero or more, found \"" + number + "\"");
            break;
        }
        case OpName::Object:
        case OpName::Animated:
            if (!findTarget(arg, step.target))
                return at(v, "step \"" + std::string(word) + "\": \"" + std::string(arg) +
                                 "\" is not an object field of GameManager (or route.<field> of "
                                 "Gameplay)");
            // findTarget accepts both classes, so the limit for "animate" and "still" is applied
            // afterwards, by looking at which alternative the target holds.
            if (op->arg == OpName::Animated &&
                std::holds_alternative<Ref<SceneObject> Gameplay::*>(step.target))
                return at(v, "step \"" + std::string(word) + "\" takes a GameManager field");
            break;
    }
    return "";
}

// Appends the steps in file order, which is the order they are run in, and stops at the first bad
// one. An empty list is valid and gives a sequence without steps.
std::string readSteps(const JsonValue& v, const std::string& member, LevelSteps& steps) {
    if (!v.isArray()) return at(v, "\"" + member + "\" is a list of steps, found " + describe(v));
    for (const JsonValue& item : v.items()) {
        LevelStep step;
        std::string error = readStep(item, step);
        if (!error.empty()) return error;
        steps.push_back(step);
    }
    return "";
}

// On a value of the wrong type the flag keeps its default.
std::string readFlag(const JsonValue& v, const std::string& member, bool& flag) {
    if (!v.isBool()) return at(v, "\"" + member + "\" is true or false, found " + describe(v));
    flag = v.asBool();
    return "";
}

}  // namespace

// Fills a local row and hands it over only after all checks pass, so a failed read leaves `out`
// untouched.
std::string readLevelRow(const JsonValue& json, std::any& out) {
    if (!json.isObject()) return at(json, "a level is a JSON object, found " + describe(json));
    LevelRow row;
    // The step lists; `seen` starts true for the optional ones.
    struct StepList {
        const char* name;
        // Points to the list inside LevelRow, so one loop can fill all the step lists through
        // `row.*r.steps`. A new list needs just an entry in this array.
        LevelSteps LevelRow::*steps;
        bool seen;
    } lists[] = {
        {"intro", &LevelRow::intro, false},         {"skip", &LevelRow::skip, false},
        {"openDoors", &LevelRow::openDoors, false}, {"closeDoors", &LevelRow::closeDoors, false},
        {"wagon", &LevelRow::wagon, true},          {"passingTrain", &LevelRow::passingTrain, true},
        {"leftTurn", &LevelRow::leftTurn, true},    {"slowDown", &LevelRow::slowDown, true}};
    for (const JsonValue::Member& m : json.members()) {
        std::string error;
        bool known = false;
        for (StepList& r : lists) {
            if (m.first != r.name) continue;
            // Marks the member as present even if its list is empty, so "skip": [] satisfies the
            // check for required lists while leaving "skip" out does not.
            known = r.seen = true;
            error = readSteps(m.second, m.first, row.*r.steps);
        }
        if (m.first == "sky") {
            known = true;
            // The value is checked here because startStep compares it with "Desertskybox" only and
            // would treat any other text as the normal sky.
            if (!m.second.isString() ||
                (m.second.asString() != "Normalskybox" && m.second.asString() != "Desertskybox"))
                error = at(m.second, "\"sky\" is \"Normalskybox\" or \"Desertskybox\", found " +
                                         describe(m.second));
            else
                row.sky = m.second.asString();
        } else if (m.first == "sceneryAtStart") {
            known = true;
            error = readFlag(m.second, m.first, row.sceneryAtStart);
        } else if (m.first == "doorsStayShut") {
            known = true;
            error = readFlag(m.second, m.first, row.doorsStayShut);
        } else if (m.first == "mainCameraAtStations") {
            known = true;
            error = readFlag(m.second, m.first, row.mainCameraAtStations);
        } else if (m.first == "crash") {
            known = true;
            // A value that is not a string becomes an empty one, matches none of the kinds and so
            // ends in the same error as an unknown word.
            const std::string kind = m.second.isString() ? m.second.asString() : "";
            if (kind == "none") {
                row.crash = LevelRow::Crash::None;
            } else if (kind == "fire") {
                row.crash = LevelRow::Crash::Fire;
            } else if (kind == "fire-camera") {
                row.crash = LevelRow::Crash::FireCamera;
            } else {
                error = at(m.second, "\"crash\" is \"none\", \"fire\" or \"fire-camera\", found " +
                                         describe(m.second));
            }
        } else if (m.first == "flyoverCamera") {
            known = true;
            LevelStep::Target target;
            const std::string name = m.second.isString() ? m.second.asString() : "";
            // Adding the prefix limits the search to Gameplay fields: "flycame" is looked up as
            // "route.flycame". A target that was found therefore holds a Gameplay reference, and
            // the std::get below cannot throw.
            if (!findTarget("route." + name, target))
                error = at(m.second, "\"flyoverCamera\" is an object field of Gameplay, found " +
                                         describe(m.second));
            else
                row.flyoverCamera = std::get<Ref<SceneObject> Gameplay::*>(target);
        }
        // Unknown members are errors, so a misspelt optional member is reported instead of
        // silently leaving its default in place.
        if (!known) error = at(m.second, "unknown member \"" + m.first + "\" of a level");
        if (!error.empty()) return error;
    }
    // Runs after all members are read, since they may come in any order. The four lists that start
    // with `seen` false must be present.
    for (const StepList& r : lists)
        if (!r.seen) return at(json, "the level has no \"" + std::string(r.name) + "\" steps");
    // levelRowOf casts to exactly LevelRow, so the type stored here and the type named there must
    // stay the same.
    out = std::move(row);
    return "";
}

// Returns null for an index outside the list and, through the pointer form of any_cast, for an
// entry that holds some other type. The result points into `levels`, so it must not be kept after
// that vector changes.
const LevelRow* levelRowOf(const std::vector<std::any>& levels, int level) {
    // The negative test comes first because the cast would turn -1 into a huge unsigned number.
    if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) return nullptr;
    return std::any_cast<LevelRow>(&levels[static_cast<std::size_t>(level)]);
}

}  // namespace ts
