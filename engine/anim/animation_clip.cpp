/*
 * Turns animation JSON into a clip and samples its keys at a given time. Loading goes through
 * LoadFile, or through Load once the path is resolved, into FromJson, which reads field by field,
 * reports mistakes through a Reader and keeps what it could read. Sampling goes from the two
 * Sample methods into SampleKeys, which holds the end values outside the keyed range and
 * interpolates inside it. The binary search there needs keys in time order, so FromJson sorts each
 * key list before storing it.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <fstream>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace engine {

namespace {

template <class K>
size_t Segment(const std::vector<K>& keys, float t) {
    // Index i with keys[i].time <= t < keys[i+1].time (keys.size() >= 2, t inside).
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    // upper_bound finds the first key later than t, so the one before it starts the segment: with
    // keys at 0, 0.5 and 1, t = 0.5 finds index 2 and returns 1. Of several keys at one time the
    // last is taken, so two such keys make a jump.
    return size_t(std::max<std::ptrdiff_t>(0, (it - keys.begin()) - 1));
}

// u = 0 gives p1 and u = 1 gives p2; p0 and p3 only shape the slopes. With values 0, 0, 10, 10 and
// u = 0.25 the result is about 2.03, where a straight line gives 2.5. Between keys the curve can
// pass beyond p1 and p2.
template <class V>
V CatmullRom(const V& p0, const V& p1, const V& p2, const V& p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

template <class K, class V>
V SampleKeys(const std::vector<K>& keys, Interpolation interp, float t, V none) {
    if (keys.empty()) return none;
    // For a finite t, these end cases leave Segment a time between the first and the last key, so
    // keys[i + 1] exists.
    if (t <= keys.front().time || keys.size() == 1) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = Segment(keys, t);
    const K& a = keys[i];
    const K& b = keys[i + 1];
    if (interp == Interpolation::Step) return a.value;
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    if (interp == Interpolation::Smooth) {
        // The first and last segments lack an outer neighbour, so their own end key is used twice.
        // The spacing of the keys is not taken into account, so unevenly spaced keys can change
        // speed at a key.
        const V& p0 = i > 0 ? keys[i - 1].value : a.value;
        const V& p3 = i + 2 < keys.size() ? keys[i + 2].value : b.value;
        return CatmullRom(p0, a.value, b.value, p3, u);
    }
    return a.value + (b.value - a.value) * u;
}

struct Reader {
    Log& log;
    std::string label;
    int errors = 0;
    void Error(const std::string& where, const std::string& what) {
        log.Error(label + ": " + where + ": " + what);
        ++errors;
    }
};

// An absent field leaves `out` as the caller set it. So does a wrong one, after the error, and
// both callers ignore the result and go on with linear.
bool ReadInterpolation(Reader& r, const Json& j, const std::string& where, Interpolation& out) {
    if (!j.contains("interpolation")) return true;
    const Json& v = j["interpolation"];
    std::string s = v.is_string() ? v.get<std::string>() : "";
    if (s == "linear")
        out = Interpolation::Linear;
    else if (s == "step")
        out = Interpolation::Step;
    else if (s == "smooth")
        out = Interpolation::Smooth;
    else {
        r.Error(where, "interpolation must be \"linear\", \"step\" or \"smooth\", got " + v.dump());
        return false;
    }
    return true;
}

// [[t, value], ...] or [{"time": t, "value": value}, ...]
template <class F>
void ReadKeys(Reader& r, const Json& j, const std::string& where, F onKey) {
    // A bad key is reported and skipped while the rest are still read. onKey stores the value, or
    // returns false when it is of the wrong kind.
    if (!j.is_array()) {
        r.Error(where, "expected a list of [time, value] keys");
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& k = j[i];
        const Json* time = nullptr;
        const Json* value = nullptr;
        if (k.is_array() && k.size() == 2) {
            time = &k[0];
            value = &k[1];
        } else if (k.is_object() && k.contains("time") && k.contains("value")) {
            time = &k["time"];
            value = &k["value"];
        }
        std::string w = where + " key " + std::to_string(i);
        // `time` is still null when the key has neither form, a list of three for example, so the
        // null test has to come first.
        if (!time || !time->is_number() || !(time->get<double>() >= 0)) {
            r.Error(w, "expected [time, value] with a time >= 0");
            continue;
        }
        if (!onKey(float(time->get<double>()), *value)) r.Error(w, "bad value " + value->dump());
    }
}

// On failure `out` may already hold the first numbers, so the caller must drop it, as the track
// reader does.
bool ReadVec3(const Json& v, Vector3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!v[size_t(i)].is_number()) return false;
        out[i] = float(v[size_t(i)].get<double>());
    }
    return true;
}

template <class K>
void SortKeys(std::vector<K>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

}  // namespace

// Without keys this is a zero vector, which as a scale would shrink the object to nothing;
// FromJson therefore stores no track without keys.
Vector3 TransformTrack::Sample(float t) const {
    return SampleKeys(keys, interpolation, t, Vector3(0));
}
float FloatCurve::Sample(float t) const {
    return SampleKeys(keys, interpolation, t, 0.0f);
}

// The first match wins. The pointer leads into `curves` and is invalid once that vector grows or
// the clip is gone.
const FloatCurve* AnimationClip::FindCurve(std::string_view curveName) const {
    for (auto& c : curves)
        if (c.name == curveName) return &c;
    return nullptr;
}

// Returns a clip even when the input is not an object, so mistakes show in the log and not in the
// result. The length is settled after the loop, because it depends on the last time among tracks,
// curves and events, whatever order the fields come in.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& label, Log& log) {
    Reader r{log, label};
    auto clip = std::make_shared<AnimationClip>();
    if (!j.is_object()) {
        r.Error("clip", "expected an object");
        return clip;
    }
    float lastKey = 0;
    bool lengthGiven = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "length") {
            if (v.is_number() && v.get<double>() > 0) {
                clip->length = float(v.get<double>());
                lengthGiven = true;
            } else {
                r.Error("length", "expected a number of seconds > 0");
            }
        } else if (key == "loop") {
            if (v.is_boolean())
                clip->loop = v.get<bool>();
            else
                r.Error("loop", "expected true or false");
        } else if (key == "tracks") {
            if (!v.is_array()) {
                r.Error("tracks", "expected a list");
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                const Json& t = v[i];
                std::string where = "tracks[" + std::to_string(i) + "]";
                if (!t.is_object()) {
                    r.Error(where, "expected an object");
                    continue;
                }
                std::string path =
                    t.contains("path") && t["path"].is_string() ? t["path"].get<std::string>() : "";
                Interpolation interp = Interpolation::Linear;
                ReadInterpolation(r, t, where, interp);
                bool any = false;
                // One entry may key several properties; each becomes a track of its own with the
                // shared path and interpolation.
                for (auto [prop, propName] : {std::pair{TrackProperty::Position, "position"},
                                              std::pair{TrackProperty::Rotation, "rotation"},
                                              std::pair{TrackProperty::Scale, "scale"}}) {
                    if (!t.contains(propName)) continue;
                    any = true;
                    TransformTrack track;
                    track.path = path;
                    track.property = prop;
                    track.interpolation = interp;
                    ReadKeys(r, t[propName], where + "." + propName, [&](float time, const Json& value) {
                        Vector3Key k{time, Vector3(0)};
                        if (!ReadVec3(value, k.value)) return false;
                        track.keys.push_back(k);
                        lastKey = std::max(lastKey, time);
                        return true;
                    });
                    SortKeys(track.keys);
                    if (!track.keys.empty()) clip->tracks.push_back(std::move(track));
                }
                for (auto k = t.begin(); k != t.end(); ++k)
                    if (k.key() != "path" && k.key() != "interpolation" && k.key() != "position" &&
                        k.key() != "rotation" && k.key() != "scale")
                        r.Error(where, "unknown field '" + k.key() + "'");
                if (!any) r.Error(where, "needs \"position\", \"rotation\" or \"scale\" keys");
            }
        } else if (key == "curves") {
            if (!v.is_object()) {
                r.Error("curves", "expected an object of name: keys");
                continue;
            }
            for (auto c = v.begin(); c != v.end(); ++c) {
                FloatCurve curve;
                curve.name = c.key();
                std::string where = "curves." + c.key();
                const Json* keys = &c.value();
                // A curve is either a bare key list, which is linear, or an object that holds
                // "keys" and may name an interpolation.
                if (c.value().is_object()) {
                    ReadInterpolation(r, c.value(), where, curve.interpolation);
                    keys = c.value().contains("keys") ? &c.value()["keys"] : nullptr;
                    if (!keys) {
                        r.Error(where, "needs \"keys\"");
                        continue;
                    }
                }
                ReadKeys(r, *keys, where, [&](float time, const Json& value) {
                    if (!value.is_number()) return false;
                    curve.keys.push_back({time, float(value.get<double>())});
                    lastKey = std::max(lastKey, time);
                    return true;
                });
                SortKeys(curve.keys);
                // Unlike a track, a curve without usable keys is kept; it samples as 0.
                clip->curves.push_back(std::move(curve));
            }
        } else if (key == "events") {
            if (!v.is_array()) {
                r.Error("events", "expected a list");
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                const Json& e = v[i];
                std::string where = "events[" + std::to_string(i) + "]";
                // Each contains() must come before the lookup of its key, because a const JSON
                // object may not be indexed by a missing one.
                if (!e.is_object() || !e.contains("time") || !e["time"].is_number() ||
                    e["time"].get<double>() < 0 || !e.contains("function") || !e["function"].is_string() ||
                    e["function"].get<std::string>().empty()) {
                    r.Error(where, "needs \"time\" (seconds >= 0) and \"function\" (a method name)");
                    continue;
                }
                AnimationEvent ev;
                ev.time = float(e["time"].get<double>());
                ev.function = e["function"].get<std::string>();
                // Fields other than time and function count as arguments, wrong ones too. Errors
                // here do not drop the event: with two valid arguments it keeps the one read last.
                // "float" takes a whole number, but "int" does not take 1.5.
                int args = 0;
                for (auto f = e.begin(); f != e.end(); ++f) {
                    const std::string& k = f.key();
                    if (k == "time" || k == "function") continue;
                    ++args;
                    if (k == "int" && f.value().is_number_integer())
                        ev.arg = f.value().get<int>();
                    else if (k == "float" && f.value().is_number())
                        ev.arg = float(f.value().get<double>());
                    else if (k == "string" && f.value().is_string())
                        ev.arg = f.value().get<std::string>();
                    else
                        r.Error(where, "'" + k + "' is not an int, float or string argument");
                }
                if (args > 1) r.Error(where, "takes one argument at most");
                lastKey = std::max(lastKey, ev.time);
                clip->events.push_back(std::move(ev));
            }
            // Animator::FireEvents stops at the first event past its window, so it relies on this
            // order. Events at the same time keep their file order and fire in it.
            std::stable_sort(
                clip->events.begin(), clip->events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        } else if (key == "name") {
            if (v.is_string()) clip->name = v.get<std::string>();
        } else {
            r.Error("clip", "unknown field '" + key + "'");
        }
    }
    // The length never cuts off a key: with a length of 1.0 and the last key at 1.2 the clip lasts
    // 1.2 s. A length beyond the last key stays, and the end values are held until then.
    if (!lengthGiven)
        clip->length = lastKey;
    else if (clip->length < lastKey)
        clip->length = lastKey;
    if (clip->length <= 0) clip->length = 1.0f / 60.0f;  // a pose: one frame long
    return clip;
}

// Null means the file could not be read as JSON; wrong fields inside it still give a clip.
std::shared_ptr<AnimationClip> AssetTraits<AnimationClip>::LoadFile(Assets&,
                                                                    const std::filesystem::path& file,
                                                                    Log& log) {
    Json j;
    std::string error;
    if (!ReadJsonFile(file, j, error)) {
        log.Error("animation clip " + error);
        return nullptr;
    }
    auto clip = AnimationClip::FromJson(j, file.string(), log);
    // stem() runs twice to drop both extensions: walk.anim.json becomes walk.anim, then walk. A
    // name given in the file wins.
    if (clip->name.empty()) clip->name = file.stem().stem().string();
    return clip;
}

}  // namespace engine

namespace engine {

std::shared_ptr<AnimationClip> AssetTraits<AnimationClip>::Load(Assets& assets, std::string_view path,
                                                                bool quiet) {
    // `quiet` goes to the path lookup alone; errors in a file that was found are logged
    // regardless.
    auto file = assets.Resolve(path, {".anim.json"}, quiet);
    if (!file) return nullptr;
    return LoadFile(assets, *file, assets.log());
}

}  // namespace engine
