// atlasgen: draws the GUI sprite atlases from their manifests at build time.
//   atlasgen --out DIR [--font NAME=FILE]... MANIFEST.json...
// Each manifest makes DIR/<manifest name>.png and .json; DIR/index.json lists the atlases.
// A bad entry fails the build with a line naming the manifest and the entry.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "atlas_packer.h"
#include "manifest.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::cerr << "usage: atlasgen --out DIR [--font NAME=FILE]... MANIFEST.json...\n";
    return 2;
}

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path outDir;
    atlasgen::FontTable fonts;
    std::vector<fs::path> manifests;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (a == "--font" && i + 1 < argc) {
            std::string f = argv[++i];
            size_t eq = f.find('=');
            if (eq == std::string::npos) return Usage();
            fonts[f.substr(0, eq)] = f.substr(eq + 1);
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            manifests.push_back(a);
        }
    }
    if (outDir.empty() || manifests.empty()) return Usage();
    for (auto& [name, file] : fonts)
        if (!fs::exists(file)) {
            std::cerr << "atlasgen: font \"" << name << "\" file not found: " << file << "\n";
            return 1;
        }

    SDL_SetMainReady();
    std::error_code ec;
    fs::create_directories(outDir, ec);
    engine::FontCache cache;
    std::map<std::string, std::string> owner;  // sprite name -> manifest, names are global
    nlohmann::ordered_json index;
    index["atlases"] = nlohmann::json::array();
    try {
        for (const fs::path& m : manifests) {
            std::ifstream in(m);
            if (!in) throw atlasgen::ManifestError(m.string() + ": cannot be read");
            nlohmann::json doc;
            try {
                doc = nlohmann::json::parse(in);
            } catch (const nlohmann::json::exception& e) {
                throw atlasgen::ManifestError(m.string() + ": " + e.what());
            }
            std::string atlas = m.stem().string();
            std::vector<atlasgen::SpriteArt> art = atlasgen::DrawManifest(m.string(), doc, fonts, cache);
            for (const auto& s : art) {
                auto [it, fresh] = owner.emplace(s.name, m.string());
                if (!fresh)
                    throw atlasgen::ManifestError(m.string() + ": sprite name \"" + s.name +
                                                  "\" is already declared in " + it->second);
            }
            atlasgen::PackedAtlas packed = atlasgen::PackAtlas(atlas, art, doc.value("spacing", 2));
            std::string err;
            if (!packed.page.SavePng((outDir / (atlas + ".png")).string(), &err))
                throw atlasgen::ManifestError(err);
            if (!WriteText(outDir / (atlas + ".json"), atlasgen::FramesJson(atlas, packed)))
                throw atlasgen::ManifestError("cannot write " + (outDir / (atlas + ".json")).string());
            index["atlases"].push_back(atlas);
            std::cout << "atlasgen: " << atlas << ": " << art.size() << " sprites, " << packed.page.width()
                      << " x " << packed.page.height() << "\n";
        }
    } catch (const atlasgen::ManifestError& e) {
        std::cerr << "atlasgen: error: " << e.what() << "\n";
        return 1;
    }
    if (!WriteText(outDir / "index.json", index.dump(1) + "\n")) {
        std::cerr << "atlasgen: cannot write " << (outDir / "index.json") << "\n";
        return 1;
    }
    return 0;
}
