// atlasgen: draws the GUI sprite atlases from their manifests at build time.
//   atlasgen --out DIR [--font NAME=FILE]... MANIFEST.json...
// Each manifest makes DIR/<manifest name>.json and its pages DIR/<manifest name>-<n>.png;
// DIR/index.json lists the atlases.
// A bad entry fails the build with a line naming the manifest and the entry.
#include <SDL.h>

#include <algorithm>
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

// Exit code 2 marks a wrong command line; failures during the work return 1.
int Usage() {
    std::cerr << "usage: atlasgen --out DIR [--font NAME=FILE]... MANIFEST.json...\n";
    return 2;
}

// Binary mode keeps "\n" as one byte on Windows too, so the output is the same on each platform.
// Writing to a stream that failed to open does nothing and leaves it failed, so the test at the
// end covers that case.
bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

// Pictures an earlier run drew for this atlas: "<atlas>.png" (before atlases had pages) and
// "<atlas>-<n>.png". A page that is no longer made must not linger beside the new ones.
void RemoveOldPages(const fs::path& dir, const std::string& atlas) {
    // With an error code, a directory that can't be listed gives an empty loop instead of an
    // exception. A failed removal is ignored as well.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string f = e.path().filename().string();
        bool old = f == atlas + ".png";
        // The 5 stands for "-" and ".png", so a longer name has at least one character for the
        // page number. For atlas "gui", "gui-12.png" gives n = "12".
        if (!old && f.size() > atlas.size() + 5 && f.compare(0, atlas.size() + 1, atlas + "-") == 0 &&
            f.compare(f.size() - 4, 4, ".png") == 0) {
            const std::string n = f.substr(atlas.size() + 1, f.size() - atlas.size() - 5);
            // Only digits count as a page number, so "gui-extra-0.png", a page of the atlas
            // "gui-extra", survives a run for "gui".
            old = std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
        }
        if (old) fs::remove(e.path(), ec);
    }
}

}  // namespace

// Arguments and font files are checked before anything is drawn. Manifests are then handled one at
// a time and index.json is written last, so a failed manifest leaves the index unwritten while
// files of earlier manifests are already in place.
int main(int argc, char** argv) {
    fs::path outDir;
    atlasgen::FontTable fonts;
    std::vector<fs::path> manifests;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last without its value fails this test and ends up in the branch for
        // unknown options, which prints the usage.
        if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (a == "--font" && i + 1 < argc) {
            std::string f = argv[++i];
            size_t eq = f.find('=');
            if (eq == std::string::npos) return Usage();
            // Splits at the first "=", so a path may contain more of them. Repeating a name
            // replaces the earlier file.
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
            // The outer handler knows only ManifestError, so a parse error is rewrapped here with
            // the manifest's path.
            try {
                doc = nlohmann::json::parse(in);
            } catch (const nlohmann::json::exception& e) {
                throw atlasgen::ManifestError(m.string() + ": " + e.what());
            }
            std::string atlas = m.stem().string();
            std::vector<atlasgen::SpriteArt> art = atlasgen::DrawManifest(m.string(), doc, fonts, cache);
            for (const auto& s : art) {
                // emplace leaves an existing entry alone, so on a clash it->second still names the
                // manifest that declared the sprite first.
                auto [it, fresh] = owner.emplace(s.name, m.string());
                if (!fresh)
                    throw atlasgen::ManifestError(m.string() + ": sprite name \"" + s.name +
                                                  "\" is already declared in " + it->second);
            }
            std::vector<atlasgen::PackedPage> pages = atlasgen::PackPages(atlas, art, doc.value("spacing", 2));
            // Runs after drawing and packing have succeeded, so a bad manifest doesn't cost the
            // old pages, and before saving, since it would delete the new pages too.
            RemoveOldPages(outDir, atlas);
            std::string err;
            int64_t pixels = 0;
            for (size_t i = 0; i < pages.size(); ++i) {
                const engine::RgbaImage& page = pages[i].atlas.page;
                if (!page.SavePng((outDir / atlasgen::PageFileName(atlas, i)).string(), &err))
                    throw atlasgen::ManifestError(err);
                // Widened before multiplying so the product is computed in 64 bits.
                pixels += int64_t(page.width()) * page.height();
            }
            if (!WriteText(outDir / (atlas + ".json"), atlasgen::FramesJson(atlas, pages)))
                throw atlasgen::ManifestError("cannot write " + (outDir / (atlas + ".json")).string());
            index["atlases"].push_back(atlas);
            // Adding 500 rounds to the nearest thousand: 1048576 pixels print as 1049.
            std::cout << "atlasgen: " << atlas << ": " << art.size() << " sprites on " << pages.size()
                      << " pages, " << (pixels + 500) / 1000 << " kpixels\n";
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
