/*
 * Turns a JSON recipe into the Sound that Render plays, refusing a bad one with an exception that
 * names the recipe and the place. ParseRecipe settles the sound's length and the length of a beat
 * first, because the layers need both: beats become seconds while a layer is read, and a looping
 * pattern is repeated to fill the length. Note lists, patterns and continuous layers all end up as
 * one list of notes in seconds and Hz. Nothing is kept between calls.
 */
#include "recipe.h"

#include <cmath>
#include <functional>
#include <sstream>

namespace soundgen {

using nlohmann::json;

// Counts semitones from C within the octave, then goes through MIDI numbers, where A4 is 69. "F#3"
// gives 5 + 1 = 6, then 12 * 4 + 6 = 54, which is 15 semitones below A4, or about 185 Hz. "Cb4"
// gives 59, the same as "B3", since the octave belongs to the letter before the accidental is
// applied.
double NoteFrequency(const std::string& pitch) {
    static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (pitch.size() < 2 || pitch[0] < 'A' || pitch[0] > 'G') throw RecipeError("bad pitch '" + pitch + "'");
    int semi = kSemis[pitch[0] - 'A'];
    size_t i = 1;
    if (pitch[i] == '#')
        semi += 1, ++i;
    else if (pitch[i] == 'b')
        semi -= 1, ++i;
    int octave = 0;
    try {
        size_t used = 0;
        octave = std::stoi(pitch.substr(i), &used);
        // Rejects trailing text, as in "C4x", where stoi would stop at the 4. The empty message
        // never gets out: the catch below replaces it, along with stoi's own exceptions for a
        // missing or huge octave.
        if (i + used != pitch.size()) throw RecipeError("");
    } catch (...) {
        throw RecipeError("bad pitch '" + pitch + "'");
    }
    int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

// Carries the place being parsed, so that a helper can fail with a full message such as "label:
// layers[2]: 'gain' must be a number".
struct Ctx {
    std::string label;
    std::string where;
    [[noreturn]] void Fail(const std::string& what) const {
        throw RecipeError(label + ": " + where + ": " + what);
    }
};

// An absent key gives the default, but a present one must be a number, so an explicit null fails.
// The contains test has to come first, as indexing a const json object needs an existing key.
float Num(const Ctx& c, const json& j, const char* key, float def) {
    if (!j.contains(key)) return def;
    if (!j[key].is_number()) c.Fail(std::string("'") + key + "' must be a number");
    return j[key].get<float>();
}

// An empty result means the key is absent. Callers rely on that to keep the Layer defaults, which
// works because they ask for at least two numbers.
std::vector<float> Nums(const Ctx& c, const json& j, const char* key, size_t minCount, size_t maxCount) {
    if (!j.contains(key)) return {};
    const json& a = j[key];
    if (!a.is_array() || a.size() < minCount || a.size() > maxCount)
        c.Fail(std::string("'") + key + "' must be a list of " + std::to_string(minCount) + " to " +
               std::to_string(maxCount) + " numbers");
    std::vector<float> out;
    for (auto& v : a) {
        if (!v.is_number()) c.Fail(std::string("'") + key + "' must hold numbers");
        out.push_back(v.get<float>());
    }
    return out;
}

double Pitch(const Ctx& c, const json& v) {
    if (v.is_number()) return v.get<double>();
    if (!v.is_string()) c.Fail("a pitch is a note name or a frequency in Hz");
    try {
        return NoteFrequency(v.get<std::string>());
    } catch (const RecipeError& e) {
        // Wraps the bare message again so that it also names the recipe and the layer.
        c.Fail(e.what());
    }
}

// The fields a layer may have. A new field must be added here as well as read in ParseLayer, or
// recipes that use it are refused. "comment" is accepted and not read.
const char* kLayerKeys[] = {"wave",   "duty",       "gain",      "envelope", "filter", "cutoff",  "cutoffEnd",
                            "q",      "sweep",      "sweepTime", "vibrato",  "fm",     "detune",  "tremolo",
                            "echo",   "continuous", "note",      "velocity", "notes",  "pattern", "step",
                            "legato", "offset",     "seed",      "comment"};

Layer ParseLayer(const Ctx& c, const json& j, double beat, double length, bool loop, uint32_t seed) {
    if (!j.is_object()) c.Fail("a layer is an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kLayerKeys) known |= it.key() == k;
        if (!known) c.Fail("unknown field '" + it.key() + "'");
    }
    Layer l;
    l.seed = j.contains("seed") ? j["seed"].get<uint32_t>() : seed;
    std::string wave = j.value("wave", std::string("sine"));
    if (wave == "sine")
        l.wave = Wave::Sine;
    else if (wave == "triangle")
        l.wave = Wave::Triangle;
    else if (wave == "square")
        l.wave = Wave::Square;
    else if (wave == "saw")
        l.wave = Wave::Saw;
    else if (wave == "noise")
        l.wave = Wave::Noise;
    else
        c.Fail("wave must be sine, triangle, square, saw or noise, got '" + wave + "'");
    l.duty = Num(c, j, "duty", 0.5f);
    l.gain = Num(c, j, "gain", 0.5f);
    if (auto e = Nums(c, j, "envelope", 4, 4); !e.empty()) {
        l.attack = e[0], l.decay = e[1], l.sustain = e[2], l.release = e[3];
    }
    std::string filter = j.value("filter", std::string("none"));
    if (filter == "none")
        l.filter = FilterMode::None;
    else if (filter == "lowpass")
        l.filter = FilterMode::LowPass;
    else if (filter == "highpass")
        l.filter = FilterMode::HighPass;
    else if (filter == "bandpass")
        l.filter = FilterMode::BandPass;
    else
        c.Fail("filter must be none, lowpass, highpass or bandpass, got '" + filter + "'");
    l.cutoff = Num(c, j, "cutoff", 8000);
    l.cutoffEnd = Num(c, j, "cutoffEnd", -1);
    l.q = Num(c, j, "q", 0.707f);
    l.sweep = Num(c, j, "sweep", 0);
    l.sweepTime = Num(c, j, "sweepTime", -1);
    // Only a positive time is scaled by the beat. The default of -1 stays negative, which tells
    // RenderNote to sweep over the held note.
    if (l.sweepTime > 0) l.sweepTime *= float(beat);
    if (auto v = Nums(c, j, "vibrato", 2, 2); !v.empty()) l.vibratoRate = v[0], l.vibratoDepth = v[1];
    // With two numbers fmDecay stays 0 and the modulation depth holds steady through the note.
    if (auto v = Nums(c, j, "fm", 2, 3); !v.empty()) {
        l.fmRatio = v[0], l.fmIndex = v[1];
        if (v.size() > 2) l.fmDecay = v[2];
    }
    l.detune = Num(c, j, "detune", 0);
    if (auto v = Nums(c, j, "tremolo", 2, 2); !v.empty()) l.tremoloRate = v[0], l.tremoloDepth = v[1];
    // Only the delay is a time in beats; feedback and mix are plain factors. At tempo 120 a beat
    // is 0.5 s, so a delay of 0.5 becomes 0.25 s.
    if (auto v = Nums(c, j, "echo", 3, 3); !v.empty())
        l.echoDelay = v[0] * float(beat), l.echoFeedback = v[1], l.echoMix = v[2];
    l.continuous = j.value("continuous", false);
    const double base = j.contains("note") ? Pitch(c, j["note"]) : 440.0;
    const float velocity = Num(c, j, "velocity", 1.0f);
    // A continuous layer is one note over the full length, so it returns before "notes" and
    // "pattern" are looked at.
    if (l.continuous) {
        l.notes.push_back({0, length, base, velocity});
        return l;
    }

    if (j.contains("notes")) {
        if (!j["notes"].is_array()) c.Fail("'notes' must be a list of [start, pitch, held, velocity?]");
        for (auto& n : j["notes"]) {
            if (!n.is_array() || n.size() < 3 || n.size() > 4 || !n[0].is_number() || !n[2].is_number())
                c.Fail("a note is [start, pitch, held, velocity?], got " + n.dump());
            // A note's own velocity multiplies the layer's. At tempo 120, [1, "A4", 2] starts at
            // 0.5 s and is held for 1 s.
            Note note{n[0].get<double>() * beat, n[2].get<double>() * beat, Pitch(c, n[1]),
                      n.size() > 3 ? n[3].get<float>() * velocity : velocity};
            l.notes.push_back(note);
        }
    }
    if (j.contains("pattern")) {
        if (!j["pattern"].is_string()) c.Fail("'pattern' must be a string of tokens");
        std::istringstream in(j["pattern"].get<std::string>());
        std::vector<std::string> tokens;
        for (std::string t; in >> t;) tokens.push_back(t);
        if (tokens.empty()) c.Fail("'pattern' is empty");
        const double step = Num(c, j, "step", 0.5f) * beat;
        const double legato = Num(c, j, "legato", 0.9f);
        const double offset = Num(c, j, "offset", 0) * beat;
        if (step <= 0) c.Fail("'step' must be > 0");
        // A loop takes as many steps as fit after the offset, cycling through the tokens; a
        // one-shot plays them once. Eight seconds at 0.25 s a step is 32 steps, and rounding keeps
        // a tiny division error from dropping the last one.
        const size_t total = loop ? size_t(std::llround((length - offset) / step)) : tokens.size();
        std::vector<size_t> open;  // notes of the last token, for "~"
        for (size_t i = 0; i < total; ++i) {
            std::string tok = tokens[i % tokens.size()];
            const double start = offset + double(i) * step;
            if (tok == "~") {
                // Adds a whole step without the legato factor, so the gap at the end keeps its
                // size: with a 0.25 s step and legato 0.9, "C4 ~" holds for 0.225 + 0.25 = 0.475
                // s. The open list is left alone, so several "~" in a row add up.
                for (size_t k : open) l.notes[k].duration += step;
                continue;
            }
            // Cleared before the rest test, so a "~" after "." has nothing to lengthen.
            open.clear();
            if (tok == ".") continue;
            float vel = velocity;
            // The velocity is cut off before the chord is split at "+", so in "C4+E4*0.5" it
            // applies to both notes.
            if (auto star = tok.find('*'); star != std::string::npos) {
                try {
                    vel *= std::stof(tok.substr(star + 1));
                } catch (...) {
                    c.Fail("bad velocity in token '" + tok + "'");
                }
                tok = tok.substr(0, star);
            }
            std::stringstream parts(tok);
            for (std::string p; std::getline(parts, p, '+');) {
                // Wrapping the text as a JSON string makes Pitch read it as a note name, so a
                // frequency in Hz is refused inside a pattern.
                double f = p == "x" ? base : Pitch(c, json(p));
                open.push_back(l.notes.size());
                l.notes.push_back({start, step * legato, f, vel});
            }
        }
    }
    // Also catches an empty "notes" list and a pattern made only of rests.
    if (l.notes.empty()) c.Fail("a layer needs \"notes\", a \"pattern\" or \"continuous\": true");
    return l;
}

}  // namespace

Sound ParseRecipe(const json& j, const std::string& name, const std::string& label) {
    Ctx c{label, "recipe"};
    if (!j.is_object()) c.Fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* keys[] = {"loop",     "rate", "length",    "tempo",  "bars",   "beatsPerBar",
                                     "loudness", "peak", "crossfade", "layers", "comment"};
        bool known = false;
        for (const char* k : keys) known |= it.key() == k;
        if (!known) c.Fail("unknown field '" + it.key() + "'");
    }
    Sound s;
    s.name = name;
    s.loop = j.value("loop", false);
    s.rate = j.contains("rate") ? j["rate"].get<int>() : 44100;
    if (s.rate < 8000 || s.rate > 96000) c.Fail("rate must be 8000..96000");
    // Without a tempo a beat is one second, so the scaling in ParseLayer changes nothing.
    double beat = 1;
    if (j.contains("tempo")) {
        float tempo = Num(c, j, "tempo", 120);
        if (tempo <= 0) c.Fail("tempo must be > 0");
        beat = 60.0 / tempo;
        // Tempo 120 with 4 bars of 4 beats gives 16 * 0.5 = 8 s. "length" is not read in this
        // branch.
        s.length = Num(c, j, "bars", 4) * Num(c, j, "beatsPerBar", 4) * beat;
    } else {
        s.length = Num(c, j, "length", 1);
    }
    // Written as a negated range so that a NaN length fails too. Both bounds are exclusive.
    if (!(s.length > 0.01 && s.length < 120)) c.Fail("the length must be 0.01..120 seconds");
    s.loudness = Num(c, j, "loudness", s.loop ? -20.0f : -16.0f);
    s.peak = Num(c, j, "peak", -1.0f);
    s.crossfade = Num(c, j, "crossfade", 0.5f);
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        c.Fail("needs a list of layers");
    // The noise seed comes from the sound's name, so it does not depend on the order of the
    // recipes on the command line. The layer index shifts it, giving noise layers of one sound
    // different sequences unless they set "seed".
    uint32_t seed = uint32_t(std::hash<std::string>{}(name)) | 1u;
    for (size_t i = 0; i < j["layers"].size(); ++i) {
        Ctx lc{label, "layers[" + std::to_string(i) + "]"};
        s.layers.push_back(
            ParseLayer(lc, j["layers"][i], beat, s.length, s.loop, seed + uint32_t(i) * 7919u));
    }
    return s;
}

}  // namespace soundgen
