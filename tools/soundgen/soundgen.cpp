// soundgen: renders the game's sounds from their recipes at build time.
//   soundgen OUTPUT_DIR RECIPE.json...   writes OUTPUT_DIR/<recipe name>.wav for each recipe
// Exits with 1 and a message naming the recipe and field when a recipe is bad.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "recipe.h"
#include "synth.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR RECIPE.json...\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path outDir = argv[1];
    std::error_code ec;
    // The error code overload does not throw. If the directory is not there afterwards, opening
    // the temporary file fails and the recipe is reported below.
    fs::create_directories(outDir, ec);
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const fs::path recipe = argv[i];
        const std::string name = recipe.stem().string();
        const std::string label = "SoundRecipes/" + recipe.filename().string();
        // One try per recipe: a bad one is reported and counted and the loop goes on, so a single
        // run shows the errors of all the recipes.
        try {
            std::ifstream in(recipe);
            if (!in) throw soundgen::RecipeError(label + ": cannot read the file");
            // The last argument turns parse exceptions off; bad JSON comes back as a discarded
            // value, which gets a message with the label.
            nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
            if (j.is_discarded()) throw soundgen::RecipeError(label + ": not valid JSON");
            soundgen::Sound sound = soundgen::ParseRecipe(j, name, label);
            soundgen::Rendered r = soundgen::Render(sound);
            auto bytes = soundgen::EncodeWav16(r.samples, sound.rate);
            const fs::path out = outDir / (name + ".wav");
            const fs::path tmp = outDir / (name + ".wav.tmp");
            {
                // The inner scope closes the stream, flushing it, before the file is renamed.
                std::ofstream f(tmp, std::ios::binary);
                f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
                if (!f) throw soundgen::RecipeError(label + ": cannot write " + out.string());
            }
            // The .wav name is only taken once the data has been written, so a failed write leaves
            // an earlier output in place.
            fs::rename(tmp, out);
            std::printf("soundgen: %-16s %6.2f s  peak %5.1f dBFS  rms %5.1f dBFS%s\n", name.c_str(),
                        sound.length, r.peakDb, r.rmsDb, sound.loop ? "  loop" : "");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "soundgen: %s\n", e.what());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
