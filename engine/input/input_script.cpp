/*
 * Loads a JSON list of input events and plays them into a world's Input on the frames or game
 * times they name. Load checks the document and fills the event list; Apply, called once per
 * frame, lifts the last frame's taps, moves running drags on, then fires what has come due, using
 * mFired to play an event once. Fire turns an event into Input calls. PlayInputScript sets the
 * order within a frame: recorded duration, script, live feed, recorder, then the game's controls.
 */
#include "engine/input/input_script.h"

#include "engine/core/json_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/world.h"
#include "engine/input/input_recorder.h"

namespace engine {

namespace {
using T = InputScriptEvent::Type;
// Names are matched exactly, capitals included. A new type needs a row here, a case in Fire and,
// unless it takes a position, its own branch in Load, whose last `else` asks for 'position' or
// 'screen'.
const std::pair<const char*, T> kTypes[] = {{"touchDown", T::TouchDown}, {"touchMove", T::TouchMove},
                                            {"touchUp", T::TouchUp},     {"tap", T::Tap},
                                            {"drag", T::Drag},           {"keyDown", T::KeyDown},
                                            {"keyUp", T::KeyUp},         {"mouseDown", T::MouseDown},
                                            {"mouseUp", T::MouseUp},     {"mouseMove", T::MouseMove},
                                            {"padConnect", T::PadConnect}, {"padDisconnect", T::PadDisconnect},
                                            {"padDown", T::PadDown},     {"padUp", T::PadUp},
                                            {"padAxis", T::PadAxis},     {"clear", T::Clear},
                                            {"applicationPause", T::ApplicationPause}};

// Recordings pass through the same check, so a button name missing here makes a recording that
// uses it fail to load.
const char* const kPadButtons[] = {"a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
                                   "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright",
                                   "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad"};
const char* const kPadAxes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

template <size_t N>
bool OneOf(const std::string& s, const char* const (&names)[N]) {
    for (const char* n : names)
        if (s == n) return true;
    return false;
}

// Points outside the screen are accepted. The finite test is made after the conversion to float,
// because a valid JSON number such as 1e300 is too large for one.
bool ReadPoint(const Json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}
}  // namespace

// Clears the state of any earlier script first, so a player can be loaded again. The document is
// either an object with "events" or the bare event list, which then has no recorded flag and no
// frame times.
bool InputScriptPlayer::Load(const Json& doc, const std::string& file, std::string& error) {
    mEvents.clear();
    mFired.clear();
    mDrags.clear();
    mPendingUps.clear();
    mFrameTimes.clear();
    mRecorded = false;
    const Json* list = &doc;
    if (doc.is_object()) {
        if (!doc.contains("events")) {
            error = file + ": expected {\"events\": [...]}";
            return false;
        }
        list = &doc["events"];
        if (doc.contains("recorded")) {
            if (!doc["recorded"].is_boolean()) {
                error = file + ": 'recorded' must be true or false";
                return false;
            }
            mRecorded = doc["recorded"].get<bool>();
        }
        if (doc.contains("frameTimes")) {
            const Json& runs = doc["frameTimes"];
            // Run lengths are turned into the number of each run's last frame: [120, 0.016667],
            // [1, 0.02] is stored as (120, 0.016667), (121, 0.02). Since a run has at least one
            // frame the numbers rise strictly, which the binary search in FrameTime relies on.
            long last = 0;
            for (size_t i = 0; runs.is_array() && i < runs.size(); ++i) {
                const Json& r = runs[i];
                // The type tests come before the get calls, which throw on a value of the wrong
                // type.
                if (!r.is_array() || r.size() != 2 || !r[0].is_number_integer() || r[0].get<long long>() < 1 ||
                    r[0].get<long long>() > 100000000 || !r[1].is_number() || !(r[1].get<double>() > 0) ||
                    r[1].get<double>() > 1) {
                    error = fmt::format("{}: frameTimes entry {}: expected [frames >= 1, seconds in (0, 1]]", file, i);
                    return false;
                }
                last += long(r[0].get<long long>());
                mFrameTimes.push_back({last, r[1].get<float>()});
            }
            // A value that is not a list gives the loop above no turns and is reported here.
            if (!runs.is_array()) {
                error = file + ": 'frameTimes' must be a list of [frames, seconds]";
                return false;
            }
        }
    }
    if (!list->is_array()) {
        error = file + ": 'events' must be a list";
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        // Returns false so that a check can set the message and leave Load in one statement.
        auto fail = [&](const std::string& field, const std::string& msg) {
            error = fmt::format("{}: event {}, field '{}': {}", file, i, field, msg);
            return false;
        };
        if (!j.is_object()) return fail("", "an event must be an object");
        InputScriptEvent e;
        if (!j.contains("type") || !j["type"].is_string()) return fail("type", "missing");
        std::string type = j["type"].get<std::string>();
        bool known = false;
        for (auto& [n, t] : kTypes)
            if (type == n) e.type = t, known = true;
        if (!known) return fail("type", "'" + type + "' is not an input event type");
        bool hasFrame = j.contains("frame"), hasTime = j.contains("time");
        // Equal flags mean both were given or neither, and both cases are refused.
        if (hasFrame == hasTime) return fail("frame", "give either 'frame' or 'time'");
        // The field that is not given keeps its -1; Apply tells the two kinds apart by `frame >
        // 0`.
        if (hasFrame) {
            if (!j["frame"].is_number_integer() || j["frame"].get<long long>() < 1)
                return fail("frame", "must be a whole number from 1");
            e.frame = long(j["frame"].get<long long>());
        } else {
            if (!j["time"].is_number() || !(j["time"].get<double>() >= 0))
                return fail("time", "must be seconds >= 0");
            e.time = j["time"].get<double>();
        }
        if (j.contains("id")) {
            if (!j["id"].is_number_integer() || j["id"].get<long long>() < 0 || j["id"].get<long long>() > 9)
                return fail("id", "a finger is 0..9");
            e.id = j["id"].get<int>();
        }
        bool isKey = e.type == T::KeyDown || e.type == T::KeyUp;
        const bool bare = e.type == T::PadConnect || e.type == T::PadDisconnect || e.type == T::Clear;
        // Left empty on purpose: these types need no further fields, and without this branch they
        // would fall to the last `else` and be refused for lacking a position.
        if (bare) {
        } else if (e.type == T::ApplicationPause) {
            if (!j.contains("paused") || !j["paused"].is_boolean()) return fail("paused", "expected true or false");
            e.paused = j["paused"].get<bool>();
        } else if (e.type == T::PadDown || e.type == T::PadUp) {
            if (!j.contains("button") || !j["button"].is_string() || !OneOf(j["button"].get<std::string>(), kPadButtons))
                return fail("button", "a pad button such as \"a\", \"start\" or \"dpup\"");
            e.key = j["button"].get<std::string>();
        } else if (e.type == T::PadAxis) {
            if (!j.contains("axis") || !j["axis"].is_string() || !OneOf(j["axis"].get<std::string>(), kPadAxes))
                return fail("axis", "one of leftx, lefty, rightx, righty, lefttrigger, righttrigger");
            e.key = j["axis"].get<std::string>();
            if (!j.contains("value") || !j["value"].is_number()) return fail("value", "a number in -1..1");
            e.value = j["value"].get<float>();
            // Triggers go from 0 to 1 and sticks from -1 to 1: -0.5 is accepted for "lefty" and
            // refused for "lefttrigger".
            const float lo = e.key.find("trigger") != std::string::npos ? 0.0f : -1.0f;
            if (!(e.value >= lo && e.value <= 1.0f))
                return fail("value", lo == 0 ? "a trigger is 0..1" : "a stick is -1..1");
        } else if (isKey) {
            if (!j.contains("key") || !j["key"].is_string() || j["key"].get<std::string>().empty())
                return fail("key", "a key name such as \"escape\"");
            e.key = j["key"].get<std::string>();
            // Key names are stored in lower case, so "Escape" and "escape" are the same key.
            // tolower is undefined for negative values, hence the cast. Pad names are not folded
            // and must match their table as written.
            for (auto& ch : e.key) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        } else if (e.type == T::Drag) {
            // A drag keeps its start in `position`, the field Fire uses for the touch down.
            if (!j.contains("from") || !ReadPoint(j["from"], e.position))
                return fail("from", "expected [x, y]");
            if (!j.contains("to") || !ReadPoint(j["to"], e.to)) return fail("to", "expected [x, y]");
            if (j.contains("frames")) {
                if (!j["frames"].is_number_integer() || j["frames"].get<long long>() < 1 ||
                    j["frames"].get<long long>() > 100000)
                    return fail("frames", "a whole number from 1");
                e.frames = j["frames"].get<int>();
            }
            if (j.contains("fractions")) {
                if (!j["fractions"].is_boolean()) return fail("fractions", "expected true or false");
                e.fractions = j["fractions"].get<bool>();
            }
        } else {
            bool hasPos = j.contains("position"), hasScreen = j.contains("screen");
            if (hasPos == hasScreen)
                return fail("position", "give either 'position' (pixels) or 'screen' (fractions)");
            if (!ReadPoint(hasPos ? j["position"] : j["screen"], e.position))
                return fail(hasPos ? "position" : "screen", "expected [x, y]");
            // Fractions stay as they are here and become pixels when the event fires, because
            // loading has no world to ask for the screen size.
            e.fractions = hasScreen;
        }
        // For pad events "button" is a name that has already been read, so the mouse button check
        // must pass them by.
        if (j.contains("button") && e.type != T::PadDown && e.type != T::PadUp) {
            if (!j["button"].is_number_integer() || j["button"].get<long long>() < 0 ||
                j["button"].get<long long>() > 2)
                return fail("button", "0 (primary), 1 or 2");
            e.button = j["button"].get<int>();
        }
        mEvents.push_back(e);
    }
    // Apply uses one index for mFired and mEvents, so the two must have the same length; play a
    // script only after Load has returned true.
    mFired.assign(mEvents.size(), false);
    return true;
}

bool InputScriptPlayer::LoadFile(const std::filesystem::path& file, std::string& error) {
    Json doc;
    if (!ReadJsonFile(file, doc, error)) return false;
    return Load(doc, file.string(), error);
}

// On a 1080 by 1920 screen the fractions [0.5, 0.25] become [540, 480]. The size is read at each
// call, and Apply converts both ends of a drag again on each step.
Vector2 InputScriptPlayer::Pixels(World& world, Vector2 p, bool fractions) const {
    if (!fractions) return p;
    return {p.x * float(world.platform().screenWidth), p.y * float(world.platform().screenHeight)};
}

void InputScriptPlayer::Touch(World& world, int kind, int id, Vector2 pos) {
    Input& in = world.input();
    if (kind == 0)
        in.TouchDown(id, pos);
    else if (kind == 1)
        in.TouchMove(id, pos);
    else
        in.TouchUp(id, pos);
    // On desktop the first finger is also the mouse, as on a touch screen (a recording has the
    // mouse's own events).
    if (id == 0 && !in.mouseMakesTouches && !mRecorded) {
        // The position is set before the button, so that a press or release happens where the
        // finger is. A move (kind 1) leaves the button alone.
        in.SetMousePosition(pos);
        if (kind != 1) in.MouseButton(0, kind == 0);
    }
}

void InputScriptPlayer::Fire(World& world, const InputScriptEvent& e) {
    Input& in = world.input();
    Vector2 p = Pixels(world, e.position, e.fractions);
    switch (e.type) {
        case T::TouchDown:
            Touch(world, 0, e.id, p);
            break;
        case T::TouchMove:
            Touch(world, 1, e.id, p);
            break;
        case T::TouchUp:
            Touch(world, 2, e.id, p);
            break;
        case T::Tap:
            Touch(world, 0, e.id, p);
            // The finger goes up in the next Apply, which empties this list before it fires
            // anything, so the frame in between sees it held down.
            mPendingUps.push_back({e.id, p});
            break;
        case T::Drag:
            Touch(world, 0, e.id, p);
            // Step 0 stands for the touch down just made; the first movement comes with the next
            // Apply.
            mDrags.push_back({e, 0});
            break;
        case T::KeyDown:
            in.Key(e.key, true);
            break;
        case T::KeyUp:
            in.Key(e.key, false);
            break;
        case T::MouseDown:
        case T::MouseUp:
        case T::MouseMove: {
            in.SetMousePosition(p);
            if (e.type != T::MouseMove) in.MouseButton(e.button, e.type == T::MouseDown);
            // The phones take the primary button as touch 0, as the real mouse does there.
            if (in.mouseMakesTouches && e.button == 0 && !mRecorded) {
                if (e.type == T::MouseDown)
                    in.TouchDown(0, p);
                else if (e.type == T::MouseUp)
                    in.TouchUp(0, p);
                else if (in.GetMouseButton(0))
                    in.TouchMove(0, p);
            }
            break;
        }
        case T::PadConnect:
        case T::PadDisconnect:
            in.PadConnection(e.type == T::PadConnect);
            break;
        case T::PadDown:
        case T::PadUp:
            in.PadButton(e.key, e.type == T::PadDown);
            break;
        case T::PadAxis:
            in.PadAxis(e.key, e.value);
            break;
        case T::Clear:
            in.Clear();
            break;
        case T::ApplicationPause:
            world.SetApplicationPaused(e.paused);
            break;
    }
}

// Finds the first run whose last frame is not before `frame`. With runs ending at 120 and 121,
// frame 120 takes the first, 121 the second, and 122 returns false and leaves `dt` as it was.
bool InputScriptPlayer::FrameTime(long frame, float& dt) const {
    auto it = std::lower_bound(mFrameTimes.begin(), mFrameTimes.end(), frame,
                               [](const std::pair<long, float>& run, long f) { return run.first < f; });
    if (it == mFrameTimes.end()) return false;
    dt = it->second;
    return true;
}

void InputScriptPlayer::Apply(World& world, float dt) {
    const Time& t = world.time();
    long frame = long(t.frameCount) + 1;  // the frame about to run
    // The game time this frame will reach, with the duration capped and scaled: time 2.0, dt 0.5,
    // a maximum of 0.1 and a scale of 0.5 give 2.05.
    double time = t.time + double(std::min(dt, t.maximumDeltaTime) * t.timeScale);
    // Lifts come before new events, so a second tap with the same finger on this frame is seen as
    // up, then down.
    for (auto& [id, p] : mPendingUps) Touch(world, 2, id, p);
    mPendingUps.clear();
    for (auto it = mDrags.begin(); it != mDrags.end();) {
        Drag& d = *it;
        ++d.step;
        // A drag fired on frame 30 with 20 frames is at step 10, halfway, on frame 40 and lifts at
        // its end point on frame 50. With 1 frame it lifts on the next frame, with no move
        // between.
        float f = float(d.step) / float(d.e.frames);
        Vector2 a = Pixels(world, d.e.position, d.e.fractions), b = Pixels(world, d.e.to, d.e.fractions);
        Vector2 p = a + (b - a) * std::min(f, 1.0f);
        if (d.step >= d.e.frames) {
            Touch(world, 2, d.e.id, p);
            // erase returns the element after the removed one, so the iterator is advanced only in
            // the other branch.
            it = mDrags.erase(it);
        } else {
            Touch(world, 1, d.e.id, p);
            ++it;
        }
    }
    // The whole list is scanned on each call, so events need not be sorted by time; those due
    // together fire in list order.
    for (size_t i = 0; i < mEvents.size(); ++i) {
        if (mFired[i]) continue;
        const InputScriptEvent& e = mEvents[i];
        // An event whose frame has gone by still fires at the next call. The small margin covers
        // rounding in summed time: ten steps of 0.1 add up to just under 1.0 and must still reach
        // an event at 1.0.
        bool due = e.frame > 0 ? frame >= e.frame : time + 1e-9 >= e.time;
        if (!due) continue;
        mFired[i] = true;
        Fire(world, e);
    }
}

// A fired event may still have work left, so running drags and taps waiting for their lift count
// as unfinished. Frame times are not looked at: a recording can have frames left after its last
// event.
bool InputScriptPlayer::Finished() const {
    for (bool f : mFired)
        if (!f) return false;
    return mDrags.empty() && mPendingUps.empty();
}

bool InstallInputScript(World& world, const std::string& file, std::string& error) {
    auto player = std::make_unique<InputScriptPlayer>();
    // The player joins the world only after a successful load, so a bad script leaves the world
    // without one.
    if (!player->LoadFile(file, error)) return false;
    // Logged before the move below, which leaves `player` empty.
    world.log().Infof("input script: {} ({} events)", file, player->EventCount());
    world.Add(std::move(player));
    return true;
}

float PlayInputScript(World& world, float dt) {
    Input& in = world.input();
    auto* player = world.Get<InputScriptPlayer>();
    // Has to come first, because Apply works out the game time from dt and the feeds and the
    // recorder get the same value. Without a recorded duration dt stays the caller's.
    if (player) player->FrameTime(long(world.time().frameCount) + 1, dt);
    if (player) player->Apply(world, dt);
    if (auto* f = world.Get<InputFeed>()) f->Feed(world, dt);
    // Runs after the script, so a pause the script has just set is recorded on this frame.
    if (auto* r = world.Get<InputRecorder>()) r->Frame(dt, world.ApplicationPaused());
    if (auto* c = world.Get<ControlFeed>()) {
        const bool was = in.recording;
        // Touches the controls make from keys are kept out of the recording; a replay runs the
        // controls again and would otherwise get them twice. The earlier value is put back
        // afterwards, so recording that was off stays off.
        in.recording = false;
        c->Feed(world, dt);
        in.recording = was;
    }
    // The caller should run the frame with this value, not the one it passed in, or a replay would
    // drift from its recorded times.
    return dt;
}

}  // namespace engine
