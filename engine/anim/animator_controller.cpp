/*
 * Turns the JSON text of an animation state machine into an AnimatorController whose names have
 * all been replaced by list indices. The stages build on each other: parameters, inline clips,
 * states, curves, slots, then transitions, each looking up what the earlier ones stored. Bad input
 * is logged and then dropped or replaced by a default, so parsing always hands back a controller
 * with at least one state. Only a file that can't be found or read gives null.
 */
#include "engine/anim/animator_controller.h"

#include <fstream>
#include <map>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace engine {

// Linear search that returns the index or -1. The loader also uses it while the list is still
// growing, to spot a name that is already taken.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

namespace {

// A missing key and a value of the wrong type both come back as an empty string, so callers need
// only one check for the two.
std::string Str(const Json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

// A missing key counts as success and leaves out at the default the caller put there. False means
// the key is present but not a number, and out is untouched then too.
bool Num(const Json& j, const char* key, float& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) return false;
    out = float(j[key].get<double>());
    return true;
}

}  // namespace

namespace {
// A controller always has a state to be in: animators index the default state without checks.
void AddEmptyStateIfNone(AnimatorController& c) {
    if (!c.states.empty()) return;
    AnimState st;
    st.name = "Empty";
    auto empty = std::make_shared<AnimationClip>();
    empty->length = 1.0f / 60.0f;
    st.clip = empty;
    c.states.push_back(std::move(st));
}
}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& label,
                                                                 Log& log, Assets* assets) {
    auto c = std::make_shared<AnimatorController>();
    auto error = [&](const std::string& where, const std::string& what) {
        log.Error(label + ": " + where + ": " + what);
    };
    if (!j.is_object()) {
        error("controller", "expected an object");
        // Even a root that isn't an object yields a usable controller: one state, with
        // defaultState left at 0 pointing to it.
        AddEmptyStateIfNone(*c);
        return c;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "parameters" && it.key() != "states" && it.key() != "transitions" &&
            it.key() != "clips" && it.key() != "defaultState")
            error("controller", "unknown field '" + it.key() + "'");

    // Parameters.
    if (j.contains("parameters")) {
        const Json& ps = j["parameters"];
        // The is_array test sits in the loop condition, so a value that isn't a list is passed
        // over here and reported after the loop.
        for (size_t i = 0; ps.is_array() && i < ps.size(); ++i) {
            const Json& p = ps[i];
            std::string where = "parameters[" + std::to_string(i) + "]";
            AnimParameter par;
            par.name = Str(p, "name");
            std::string type = Str(p, "type");
            if (par.name.empty()) {
                error(where, "needs a \"name\"");
                continue;
            }
            // The first declaration stands and later ones are dropped, which keeps every name tied
            // to a single index.
            if (c->FindParameter(par.name) >= 0) {
                error(where, "parameter '" + par.name + "' is declared twice");
                continue;
            }
            if (type == "float")
                par.type = AnimParamType::Float;
            else if (type == "int")
                par.type = AnimParamType::Int;
            else if (type == "bool")
                par.type = AnimParamType::Bool;
            else if (type == "trigger")
                par.type = AnimParamType::Trigger;
            else {
                error(where, "type must be \"float\", \"int\", \"bool\" or \"trigger\", got '" + type + "'");
                continue;
            }
            // A default that doesn't fit is only reported; the parameter is still declared, with 0
            // or false. A float accepts 1 as well as 1.5, an int refuses 1.0, and a trigger
            // refuses any default because no branch takes it.
            if (p.contains("default")) {
                const Json& d = p["default"];
                if (par.type == AnimParamType::Float && d.is_number())
                    par.defaultFloat = d.get<float>();
                else if (par.type == AnimParamType::Int && d.is_number_integer())
                    par.defaultInt = d.get<int>();
                else if (par.type == AnimParamType::Bool && d.is_boolean())
                    par.defaultBool = d.get<bool>();
                else
                    error(where, "default " + d.dump() + " does not fit type " + type);
            }
            c->parameters.push_back(par);
        }
        if (!ps.is_array()) error("parameters", "expected a list");
    }

    // Inline clips.
    std::map<std::string, std::shared_ptr<const AnimationClip>> inlineClips;
    if (j.contains("clips")) {
        if (!j["clips"].is_object())
            error("clips", "expected an object of name: clip");
        else
            for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
                auto clip = AnimationClip::FromJson(it.value(), label + ": clips." + it.key(), log);
                clip->name = it.key();
                inlineClips[it.key()] = clip;
            }
    }

    // States.
    const Json* ss = j.contains("states") ? &j["states"] : nullptr;
    if (!ss || !ss->is_array() || ss->empty()) error("states", "needs a list of at least one state");
    for (size_t i = 0; ss && ss->is_array() && i < ss->size(); ++i) {
        const Json& s = (*ss)[i];
        std::string where = "states[" + std::to_string(i) + "]";
        AnimState st;
        st.name = Str(s, "name");
        // A refused state takes no index, so positions in states can differ from those in the
        // JSON: if entry 1 is refused, entry 2 is stored at index 1. Nothing after this may use
        // the JSON position as a state index.
        if (st.name.empty() || c->FindState(st.name) >= 0) {
            error(where, st.name.empty() ? "needs a \"name\"" : "state '" + st.name + "' is declared twice");
            continue;
        }
        std::string clipName = Str(s, "clip");
        // An inline clip wins over an asset with the same name; the asset loader is asked only
        // when the map has no match.
        if (auto found = inlineClips.find(clipName); found != inlineClips.end()) {
            st.clip = found->second;
        } else if (!clipName.empty() && assets) {
            st.clip = assets->Load<AnimationClip>(clipName);
        }
        if (!st.clip) {
            error(where, clipName.empty() ? "needs a \"clip\"" : "clip '" + clipName + "' not found");
            auto empty = std::make_shared<AnimationClip>();
            empty->length = 1.0f / 60.0f;
            st.clip = empty;
        }
        // The clip's own loop flag is the default, and a boolean "loop" on the state overrides it.
        st.loop = st.clip->loop;
        if (s.contains("loop")) {
            if (s["loop"].is_boolean())
                st.loop = s["loop"].get<bool>();
            else
                error(where, "loop must be true or false");
        }
        if (!Num(s, "speed", st.speed)) error(where, "speed must be a number");
        c->states.push_back(std::move(st));
    }
    // Covers a list that is missing or empty and one whose entries were all refused. It has to
    // come before the default state is chosen.
    AddEmptyStateIfNone(*c);
    if (j.contains("defaultState")) {
        // A value that isn't a string is looked up as an empty name, which no loaded state has, so
        // it lands in the same error. Without the field, index 0 stays.
        int d = c->FindState(Str(j, "defaultState"));
        if (d < 0)
            error("defaultState", "no state named " + j["defaultState"].dump() + "; using the first");
        else
            c->defaultState = d;
    }

    // Curves drive float parameters of the same name; declare the ones the file left out.
    for (auto& st : c->states)
        for (auto& curve : st.clip->curves) {
            // Works with an index, not a reference, because push_back may move the parameters.
            // With two parameters declared, a new curve name becomes index 2, and the next clip
            // with that curve finds 2 again.
            int p = c->FindParameter(curve.name);
            if (p < 0) {
                AnimParameter par;
                par.name = curve.name;
                c->parameters.push_back(par);
                p = int(c->parameters.size()) - 1;
            } else if (c->parameters[size_t(p)].type != AnimParamType::Float) {
                error("curves", "curve '" + curve.name + "' drives a parameter that is not a float");
                // The -1 holds the place, so curveParams keeps one entry per curve in the clip's
                // order; skipping it would shift every later curve onto the wrong parameter.
                st.curveParams.push_back(-1);
                continue;
            }
            c->parameters[size_t(p)].curveDriven = true;
            st.curveParams.push_back(p);
        }

    // Slots: every (path, property) any clip animates.
    for (auto& st : c->states)
        for (auto& track : st.clip->tracks) {
            // Clips that animate the same property of the same path share a slot. If one clip
            // moves Arm and Leg (slots 0 and 1) and the next moves Leg and Head, the second gets 1
            // and 2.
            int slot = -1;
            for (size_t k = 0; k < c->slots.size(); ++k)
                if (c->slots[k].path == track.path && c->slots[k].property == track.property) slot = int(k);
            if (slot < 0) {
                c->slots.push_back({track.path, track.property});
                slot = int(c->slots.size()) - 1;
            }
            st.trackSlots.push_back(slot);
        }

    // Transitions.
    if (j.contains("transitions")) {
        const Json& ts = j["transitions"];
        if (!ts.is_array()) error("transitions", "expected a list");
        for (size_t i = 0; ts.is_array() && i < ts.size(); ++i) {
            const Json& t = ts[i];
            std::string where = "transitions[" + std::to_string(i) + "]";
            AnimTransition tr;
            std::string from = Str(t, "from");
            tr.from = from == "any" ? -1 : c->FindState(from);
            tr.to = c->FindState(Str(t, "to"));
            // "any" and an unknown name both leave from at -1, so the text itself must be tested.
            // Otherwise a misspelt source state would turn into a transition from every state.
            if ((tr.from < 0 && from != "any") || tr.to < 0) {
                error(where, "unknown state in \"from\" ('" + from + "') or \"to\" ('" + Str(t, "to") + "')");
                continue;
            }
            bool ok = true;
            if (t.contains("exitTime")) {
                tr.hasExitTime = true;
                ok &= Num(t, "exitTime", tr.exitTime);
            }
            ok &= Num(t, "duration", tr.duration);
            // Only a literal true switches this on; any other value, such as 1 or "true", leaves
            // it off without an error.
            if (t.contains("canTransitionToSelf")) tr.canTransitionToSelf = t["canTransitionToSelf"] == true;
            if (!ok || tr.duration < 0) {
                error(where, "exitTime and duration must be numbers (duration >= 0)");
                continue;
            }
            if (t.contains("conditions")) {
                const Json& cs = t["conditions"];
                for (size_t k = 0; cs.is_array() && k < cs.size(); ++k) {
                    const Json& cj = cs[k];
                    std::string cw = where + ".conditions[" + std::to_string(k) + "]";
                    AnimCondition cond;
                    cond.parameter = c->FindParameter(Str(cj, "parameter"));
                    std::string mode = Str(cj, "mode");
                    if (cond.parameter < 0) {
                        error(cw, "unknown parameter '" + Str(cj, "parameter") + "'");
                        // One bad condition drops the whole transition, since without it the rest
                        // could fire too easily. The loop goes on so that the remaining conditions
                        // get their errors reported too.
                        ok = false;
                        continue;
                    }
                    // Parameters added for curves are already in the list, so a condition may test
                    // a curve that the file never declared as a parameter.
                    AnimParamType type = c->parameters[size_t(cond.parameter)].type;
                    bool boolish = type == AnimParamType::Bool || type == AnimParamType::Trigger;
                    // Each mode is tied to the types it can test: a trigger takes only "if", and a
                    // float only "greater" or "less". A missing mode is an empty string and ends
                    // in the error branch.
                    if (mode == "if" && boolish)
                        cond.mode = ConditionMode::If;
                    else if (mode == "ifNot" && type == AnimParamType::Bool)
                        cond.mode = ConditionMode::IfNot;
                    else if (mode == "greater" && !boolish)
                        cond.mode = ConditionMode::Greater;
                    else if (mode == "less" && !boolish)
                        cond.mode = ConditionMode::Less;
                    else if (mode == "equals" && type == AnimParamType::Int)
                        cond.mode = ConditionMode::Equals;
                    else if (mode == "notEqual" && type == AnimParamType::Int)
                        cond.mode = ConditionMode::NotEqual;
                    else {
                        error(cw, "mode '" + mode + "' does not fit parameter '" +
                                      c->parameters[size_t(cond.parameter)].name + "'");
                        ok = false;
                        continue;
                    }
                    if (!Num(cj, "threshold", cond.threshold)) {
                        error(cw, "threshold must be a number");
                        ok = false;
                        continue;
                    }
                    tr.conditions.push_back(cond);
                }
            }
            if (!ok) continue;
            // With neither a condition nor an exit time there would be nothing to wait for. This
            // one is reported but kept, with exit time 1, the end of the first pass.
            if (tr.conditions.empty() && !tr.hasExitTime) {
                error(where, "needs conditions or an exit time; waits for the end of the state");
                tr.hasExitTime = true;
                tr.exitTime = 1;
            }
            // Appending keeps the file order, which decides the winner when several transitions
            // could fire.
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

std::shared_ptr<AnimatorController> AssetTraits<AnimatorController>::LoadFile(
    Assets& assets, const std::filesystem::path& file, Log& log) {
    Json j;
    std::string error;
    if (!ReadJsonFile(file, j, error)) {
        log.Error("animator controller " + error);
        return nullptr;
    }
    // Passing assets on lets states name clips by asset path, and the file path becomes the label
    // in front of each error.
    return AnimatorController::FromJson(j, file.string(), log, &assets);
}

}  // namespace engine

namespace engine {

// The quiet flag goes only to the path lookup; once a file is found, errors in reading or parsing
// it are logged regardless.
std::shared_ptr<AnimatorController> AssetTraits<AnimatorController>::Load(Assets& assets,
                                                                          std::string_view path, bool quiet) {
    auto file = assets.Resolve(path, {".controller.json"}, quiet);
    if (!file) return nullptr;
    return LoadFile(assets, *file, assets.log());
}

}  // namespace engine
