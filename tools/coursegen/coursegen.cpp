// coursegen: makes course scenes from an existing course and a short recipe, so a course that
// differs only in its ball, its sky and where its scenery stands is not a second copy of a scene
// file to keep in step by hand. Reads assets/Data/CourseVariants.json:
//
//   {"courses": [{"scene": "Stage101", "from": "Stage100", "ballHolder": "Prefab/Ball/BallHolderSoccer",
//                 "renderSettings": {"skyTopColor": [r, g, b, a], ...}, "sceneryShift": 2.5}]}
//
// and writes <out>/Scenes/<scene>.json: the source scene with the map renamed after the new
// scene's number (references to it follow), the ball holder's template swapped, the render
// settings' fields replaced, and the scenery beside the lane (palms, buoys, rocks, the bunker and
// rough isles) moved sideways by sceneryShift metres. The lane, the pins and the holes stay where
// the stage record expects them.
//
//   coursegen RECIPE SCENES_DIR OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

bool Fail(const std::string& what) {
    std::fprintf(stderr, "coursegen: %s\n", what.c_str());
    return false;
}

// Every string that is or starts with a path through the old map's name now goes through the new one.
void RenameMap(json& j, const std::string& from, const std::string& to) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (const std::string& prefix : {from + "/", "/" + from + "/"})
            if (s.rfind(prefix, 0) == 0) s = (prefix[0] == '/' ? "/" : "") + to + "/" + s.substr(prefix.size());
        if (s == from) s = to;
        j = s;
    } else if (j.is_array() || j.is_object()) {
        for (auto& v : j) RenameMap(v, from, to);
    }
}

bool IsScenery(const std::string& name) {
    for (const char* p : {"Palm", "Buoy", "Rocks", "RoughIsle", "BunkerIsle"})
        if (name.rfind(p, 0) == 0) return true;
    return false;
}

bool MakeCourse(const json& recipe, const fs::path& scenes, const fs::path& out) {
    const std::string scene = recipe.value("scene", ""), from = recipe.value("from", "");
    if (scene.size() != 8 || scene.rfind("Stage", 0) != 0 || from.empty())
        return Fail("a course needs \"scene\" (Stage + three digits) and \"from\": " + recipe.dump());
    std::ifstream in(scenes / (from + ".json"));
    if (!in) return Fail(scene + ": no scene " + from);
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("objects")) return Fail(scene + ": " + from + ".json is not a scene");
    const std::string oldMap = "Map" + from.substr(5), newMap = "Map" + scene.substr(5);
    bool haveMap = false, haveHolder = false, haveSettings = !recipe.contains("renderSettings");
    const float shift = recipe.value("sceneryShift", 0.0f);
    for (json& o : doc["objects"]) {
        const std::string name = o.value("name", "");
        if (name == oldMap) {
            haveMap = true;
            o["name"] = newMap;
            if (!o.contains("children")) continue;
            for (json& c : o["children"]) {
                if (!IsScenery(c.value("name", ""))) continue;
                json& p = c["transform"]["position"];
                if (!p.is_array() || p.size() != 3) p = json::array({0, 0, 0});
                p[0] = p[0].get<float>() + shift;
            }
        } else if (name == "BallHolder" && recipe.contains("ballHolder")) {
            haveHolder = true;
            o["template"] = recipe["ballHolder"];
        }
        if (!o.contains("components")) continue;
        for (json& c : o["components"])
            if (c.value("type", "") == "RenderSettings" && recipe.contains("renderSettings")) {
                haveSettings = true;
                for (auto& [k, v] : recipe["renderSettings"].items()) c[k] = v;
            }
    }
    if (!haveMap) return Fail(scene + ": " + from + " has no object " + oldMap);
    if (recipe.contains("ballHolder") && !haveHolder) return Fail(scene + ": " + from + " has no BallHolder");
    if (!haveSettings) return Fail(scene + ": " + from + " has no RenderSettings");
    RenameMap(doc, oldMap, newMap);
    fs::create_directories(out);
    const fs::path file = out / (scene + ".json"), tmp = out / (scene + ".json.tmp");
    {
        std::ofstream o(tmp);
        o << doc.dump(1) << "\n";
        if (!o) return Fail("cannot write " + tmp.string());
    }
    fs::rename(tmp, file);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: coursegen RECIPE SCENES_DIR OUT_DIR\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    json recipe = json::parse(in, nullptr, false);
    if (!in || recipe.is_discarded() || !recipe.contains("courses") || !recipe["courses"].is_array()) {
        std::fprintf(stderr, "coursegen: %s: needs a \"courses\" list\n", argv[1]);
        return 1;
    }
    for (const json& c : recipe["courses"])
        if (!MakeCourse(c, argv[2], fs::path(argv[3]) / "Scenes")) return 1;
    return 0;
}
