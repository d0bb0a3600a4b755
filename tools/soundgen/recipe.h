#pragma once
// Sound recipes: JSON files in assets/SoundRecipes/, one per sound, named after the sound.
//
//   { "loop": false, "length": 0.4, "loudness": -14,
//     "layers": [ { "wave": "square", "duty": 0.25, "envelope": [0.002, 0.08, 0.6, 0.15],
//                   "notes": [[0, "B5", 0.07], [0.07, "E6", 0.25]] } ] }
//
// A recipe with a "tempo" counts times in beats and its length in "bars" of "beatsPerBar";
// without one, times are seconds. Layers play "notes" ([start, pitch, held, velocity?]) and/or a
// "pattern" of tokens one "step" apart: a pitch ("C4", "F#3", "Bb2"), a chord ("C4+E4+G4"), "x"
// (the layer's "note"), "." (rest) or "~" (hold the previous one); "*0.5" after a token sets its
// velocity. Patterns repeat to the end of loops.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "synth.h"

namespace soundgen {

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws RecipeError naming `label` and the field.
Sound ParseRecipe(const nlohmann::json& j, const std::string& name, const std::string& label);
double NoteFrequency(const std::string& pitch);  // "A4" = 440; throws on a bad name

}  // namespace soundgen
