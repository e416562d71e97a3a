/*
 * Watches the level being played and turns what happens into a score. startStep hooks heard() onto
 * the buttons and sizes the state to the level's rules. From then on heard() notes presses as they
 * come, while lateStep polls prompts, speed and junctions; both add to the same tally. When the
 * result or fail panel is active, finish() shows the card or the faults, offers a completed card
 * as the new best and calls the listener. It also sets a flag that stops both ways in.
 */
#include "game/score/score_recorder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/frontend/menu.h"
#include "game/level/game_manager.h"
#include "game/score/best_card.h"
#include "game/score/level_score.h"
#include "game/score/score_card_view.h"
#include "packages/rail/locomotive_controller.h"
#include "packages/rail/track/track_network.h"
#include "packages/rail/train.h"
#include "platform/content/json.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace ts {

namespace {

// Metres per second times 3.6 gives km/h: 10 m/s is 36 km/h.
constexpr double kKmhPerMs = 3.6;

std::string at(const JsonValue& j, const std::string& message) {
    return std::to_string(j.line) + ":" + std::to_string(j.column) + ": " + message;
}

// Reads [{"shown": object, "answers": [button objects], "doors": bool}].
std::string readPrompts(ScoreRecorder& r, const JsonValue& j, ContentResolver& resolver) {
    if (!j.isArray()) return at(j, "prompts is a list of {\"shown\", \"answers\"}");
    std::vector<ScoreRecorder::Prompt> prompts;
    for (const JsonValue& entry : j.items()) {
        if (!entry.isObject()) return at(entry, "a prompt is {\"shown\", \"answers\"}");
        ScoreRecorder::Prompt p;
        for (const auto& [key, value] : entry.members()) {
            if (key == "shown") {
                if (!value.isString()) return at(value, "prompts.shown is an object name");
                p.shown = resolver.object(value.asString());
                if (!p.shown) return at(value, "no object named \"" + value.asString() + "\"");
            } else if (key == "answers") {
                // An empty list is refused, since a prompt without buttons could only ever be
                // missed.
                if (!value.isArray() || value.items().empty())
                    return at(value, "prompts.answers is a list of buttons");
                for (const JsonValue& name : value.items()) {
                    if (!name.isString()) return at(name, "prompts.answers holds object names");
                    auto* b = dynamic_cast<Button*>(resolver.component(name.asString(), "Button"));
                    if (!b) return at(name, "object \"" + name.asString() + "\" has no Button");
                    p.answers.push_back(b);
                }
            } else if (key == "doors") {
                if (!value.isBool()) return at(value, "prompts.doors is true or false");
                p.doors = value.asBool();
            } else {
                return at(value, "a prompt has no member \"" + key + "\"");
            }
        }
        // Tested after the member loop because the keys may come in any order. "doors" is optional
        // and keeps its default.
        if (!p.shown || p.answers.empty())
            return at(entry, "a prompt needs \"shown\" and \"answers\"");
        prompts.push_back(std::move(p));
    }
    // Assigned only when every entry has passed, so an error leaves the earlier prompts in place.
    r.prompts = std::move(prompts);
    return "";
}

}  // namespace

// "heard" is registered as an operation so that startStep can look it up by name and bind it to
// buttons. "boarding" is not required, and heard() copes with a level that has no group.
void ScoreRecorder::describe(KindBuilder<ScoreRecorder>& k) {
    k.perLevel("rules", &ScoreRecorder::rules)
        .required()
        .field("manager", &ScoreRecorder::manager)
        .required()
        .field("body", &ScoreRecorder::body)
        .required()
        .field("limitSlider", &ScoreRecorder::limitSlider)
        .required()
        .field("automaticBrakes", &ScoreRecorder::automaticBrakes)
        .required()
        .field("lever", &ScoreRecorder::lever)
        .required()
        .field("stopPanel", &ScoreRecorder::stopPanel)
        .required()
        .field("closeDoors", &ScoreRecorder::closeDoors)
        .required()
        .perLevel("boarding", &ScoreRecorder::boarding)
        .field("resultPanel", &ScoreRecorder::resultPanel)
        .required()
        .field("failPanel", &ScoreRecorder::failPanel)
        .required()
        .field("view", &ScoreRecorder::view)
        .required()
        .custom("prompts", readPrompts,
                [](ScoreRecorder& to, const ScoreRecorder& from) { to.prompts = from.prompts; })
        .operation("heard", &ScoreRecorder::heard);
}

void ScoreRecorder::startStep() {
    // Listens last on every answering button: the press has done its work by then.
    const OperationInfo* op = kind().operation("heard");
    auto listen = [&](Button* button) {
        if (!button) return;
        // A button can answer several prompts or also be the close-doors button. The check gives
        // it one binding, so one press calls heard() once.
        for (const Binding& b : button->onClick)
            if (b.target == this) return;
        Binding b;
        b.action = Binding::Action::Call;
        b.target = this;
        b.operation = op;
        // heard() receives nothing but this name, so two buttons with the same object name would
        // count as one.
        b.arg = button->object().name();
        button->onClick.push_back(b);
    };
    for (Prompt& p : prompts)
        for (Button* b : p.answers) listen(b);
    listen(closeDoors.get());
    // The two lists run parallel to the rules and are matched by index. Without rules for the
    // level they stay as they are, and lateStep returns early.
    if (LevelScore* level = rules.at(Menu::levelNo)) {
        limits_.assign(level->rules.limits.size(), {});
        junctionDone_.assign(level->rules.junctions.size(), false);
        seenPieces_.clear();
        // Zero means no version seen: watchJunctions never takes its shortcut on 0.
        seenVersion_ = 0;
    }
}

void ScoreRecorder::heard(const std::string& button) {
    if (finished_) return;
    const double now = engine().time();
    // The break below leaves only the button loop, so one press can answer several open prompts.
    for (Prompt& p : prompts) {
        if (!p.open) continue;
        for (Button* b : p.answers) {
            if (b->object().name() != button) continue;
            // A prompt opened at 12.0 and answered at 14.5 adds 2.5 seconds. A doors prompt goes
            // into both lists.
            tally_.reactions.push_back(now - p.since);
            if (p.doors) tally_.doorOpenings.push_back(now - p.since);
            p.open = false;
            // Keeps watchPrompts from opening the prompt again while it is still on screen.
            p.answered = true;
            break;
        }
    }
    if (closeDoors && button == closeDoors->object().name()) {
        ++tally_.doorsClosed;
        // Closing counts as early while the level's boarding group is still active.
        SceneObject* group = boarding.at(Menu::levelNo);
        if (group && group->activeInHierarchy()) ++tally_.doorsClosedEarly;
    }
}

void ScoreRecorder::lateStep() {
    if (finished_) return;
    LevelScore* level = rules.at(Menu::levelNo);
    if (!level) return;
    const ScoreRules& r = level->rules;
    // The watchers run before the panels are looked at, so the frame that ends the level still
    // counts.
    watchPrompts(engine().time());
    watchSpeed(r, engine().frameTime());
    watchJunctions(r);
    // The result panel is asked first, so a level with both panels active counts as completed.
    if (resultPanel && resultPanel->activeInHierarchy()) {
        finish(r, true);
    } else if (failPanel && failPanel->activeInHierarchy()) {
        finish(r, false);
    }
}

void ScoreRecorder::watchPrompts(double now) {
    for (Prompt& p : prompts) {
        const bool shown = p.shown->activeInHierarchy();
        // A prompt opens once per showing, and its time runs from the frame in which it was first
        // seen.
        if (shown && !p.open && !p.answered) {
            p.open = true;
            p.since = now;
        } else if (!shown) {
            // Hidden while still open means missed. An answered prompt is no longer open, so
            // hiding it only resets it for its next showing.
            if (p.open) ++tally_.missedPrompts;
            p.open = false;
            p.answered = false;
        }
    }
}

void ScoreRecorder::watchSpeed(const ScoreRules& r, double dt) {
    SceneObject* train = manager ? manager->trains.at(Menu::levelNo) : nullptr;
    auto* loco = train ? train->find<LocomotiveController>() : nullptr;
    if (!loco) return;
    // The absolute value makes driving backwards count like driving forwards.
    const double kmh = std::fabs(loco->speed()) * kKmhPerMs;
    // True while the controller is enabled, even at speed 0.
    const bool moving = loco->enabledInHierarchy();

    // Infinity stands for no limit, so the comparison further down can never be true without one.
    double limit = std::numeric_limits<double>::infinity();
    // The slider's limit counts only while the automatic brakes are switched off.
    if (limitSlider && automaticBrakes && !automaticBrakes->isOn()) limit = limitSlider->value();
    for (std::size_t i = 0; i < r.limits.size() && i < limits_.size(); ++i) {
        LimitState& s = limits_[i];
        if (!s.reached) {
            // Looked up by name again only when the scene's objects changed since.
            const std::uint64_t version = scene().structureVersion() + 1;
            // The version has 1 added, so even the first one differs from a foundAt of 0. A name
            // that was not found is tried again only after the scene changes.
            if (s.foundAt != version) {
                s.from = scene().findObject(r.limits[i].from);
                s.foundAt = version;
            }
            auto* volume = s.from ? s.from->find<BoxCollider>() : nullptr;
            // Once true this is not tested again, so the stretch runs on by distance after the
            // train has left the volume.
            s.reached = body && volume && body->worldBounds().overlaps(volume->worldBounds());
        } else if (moving) {
            // Turns km/h back into metres: 36 km/h for 0.5 seconds adds 5.
            s.runSince += kmh / kKmhPerMs * dt;
        }
        // The lowest limit wins: a slider at 80 and a stretch of 40 give 40. The stretch ends when
        // the distance run reaches its metres.
        if (s.reached && s.runSince < r.limits[i].metres) limit = std::min(limit, r.limits[i].kmh);
    }
    // Over the limit and not slowing down: braking towards a new limit is no fault, nor is a
    // train the emergency brake holds.
    if (moving && !loco->emergencyBrake() && kmh > limit + r.speedTolerance &&
        kmh >= lastKmh_ - 1e-6)
        tally_.secondsOverLimit += dt;
    // Set after the test above, which needs the speed of the previous look. The 1e-6 there lets a
    // steady speed still count as not slowing down.
    lastKmh_ = kmh;

    if (lever) {
        const float v = lever->value();
        const bool asked = stopPanel && stopPanel->activeInHierarchy();
        // The brake came on with the lever moved and no stop panel asking for it: the player's.
        if (!lastBrake_ && loco->emergencyBrake() && v != lastLever_ && !asked)
            ++tally_.playerBrakes;
        // Updated after the comparison, so a lever moved earlier and now at rest does not make a
        // later brake the player's.
        lastLever_ = v;
    }
    // Kept even without a lever. A brake that stays on is counted once, at the change from off to
    // on.
    lastBrake_ = loco->emergencyBrake();
}

void ScoreRecorder::watchJunctions(const ScoreRules& r) {
    SceneObject* object = manager ? manager->trains.at(Menu::levelNo) : nullptr;
    Train* train = object ? object->find<Train>() : nullptr;
    const TrackNetwork* track = train ? train->track() : nullptr;
    if (!track) return;
    const std::size_t junctions = std::min(r.junctions.size(), junctionDone_.size());
    // Ends the work early once every junction has been decided.
    bool open = false;
    for (std::size_t j = 0; j < junctions && !open; ++j) open = !junctionDone_[j];
    if (!open) return;
    // The pieces the cars stand on, front to back. While they are the ones the
    // last look found on the same track and rules, no open junction can be
    // decided now: it would have been then. While the train's pieces version
    // stays, they are.
    const std::uint64_t version = train->piecesVersion();
    // The track and the rules are compared too, as an equal version number from another train
    // would prove nothing.
    if (version != 0 && version == seenVersion_ && track == seenTrack_ && &r == seenRules_) return;
    seenVersion_ = version;
    carPieces_.clear();
    for (std::size_t car = 0; car < train->carCount(); ++car)
        carPieces_.push_back(train->carLocation(car).piece);
    // The version can change while the cars stand on the same pieces; the junction search is then
    // skipped as well.
    if (track == seenTrack_ && &r == seenRules_ && carPieces_ == seenPieces_) return;
    // Swapping keeps the storage of both lists for the next look instead of allocating it again.
    seenPieces_.swap(carPieces_);
    seenTrack_ = track;
    seenRules_ = &r;
    for (std::size_t j = 0; j < junctions; ++j) {
        if (junctionDone_[j]) continue;
        // The first car from the front that stands on either piece decides. With want under car 0
        // and other under car 3, the junction counts as right.
        for (const PieceIndex index : seenPieces_) {
            const std::string_view piece = track->pieceId(index);
            if (piece == r.junctions[j].want) {
                tally_.rightJunctions.push_back(r.junctions[j].name);
            } else if (piece == r.junctions[j].other) {
                tally_.wrongJunctions.push_back(r.junctions[j].name);
            } else {
                continue;
            }
            // Decided for the rest of the level, so crossing the other piece later changes
            // nothing.
            junctionDone_[j] = true;
            break;
        }
    }
}

void ScoreRecorder::finish(const ScoreRules& r, bool completed) {
    finished_ = true;
    // Prompts still open when the level ends were not answered.
    for (Prompt& p : prompts)
        if (p.open) ++tally_.missedPrompts;
    // Must follow the count of open prompts, which it may report. It is worked out for a completed
    // level too, because the listener receives it either way.
    const std::vector<std::string> found = faults(r, tally_);
    if (completed) {
        card_ = scoreCard(r, tally_);
        if (view) view->showCard(card_);
        // Runs even without a view. recordBestCard itself turns down a card that does not beat the
        // stored one.
        recordBestCard(engine(), Menu::levelNo, card_);
    } else if (view) {
        view->showFaults(found);
    }
    // A failed level hands over an empty card together with its faults.
    if (listener) listener(Menu::levelNo, completed ? card_ : ScoreCard{}, found);
}

}  // namespace ts
