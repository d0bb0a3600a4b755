/*
 * Holds the project's layer names and tags, starting from built-in defaults that Load overlays
 * with a JSON document. Load also keeps the whole document, from which Section hands out parts to
 * other code. Layer lookups turn names into indices 0 to 31, and GetMask turns those into bits.
 */
#include "engine/core/project_settings.h"

#include "engine/core/log.h"

namespace engine {

ProjectSettings::ProjectSettings() {
    // The classic built-in layers.
    mLayers[0] = "Default";
    mLayers[1] = "TransparentFX";
    mLayers[2] = "Ignore Raycast";
    mLayers[4] = "Water";
    mLayers[5] = "UI";
    mTags = {"Untagged", "MainCamera", "Player", "Respawn", "Finish", "EditorOnly", "GameController"};
}

void ProjectSettings::Load(const Json& j, const std::string& file, Log& log) {
    mRaw = j;
    if (!j.is_object()) {
        log.Error(file + ": expected an object");
        return;
    }
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_array() || it->size() > 32) {
            log.Error(file + ": field 'layers' must be a list of at most 32 names");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                // A null entry keeps the name already at that index, so a file can skip built-in
                // layers; an empty string clears it.
                if ((*it)[i].is_string()) mLayers[i] = (*it)[i].get<std::string>();
                else if (!(*it)[i].is_null()) log.Error(file + ": field 'layers[" + std::to_string(i) + "]' must be a name");
            }
        }
    }
    if (auto it = j.find("tags"); it != j.end()) {
        if (!it->is_array()) {
            log.Error(file + ": field 'tags' must be a list");
        } else {
            // Tags add to the existing list and repeats are dropped, so a file cannot remove a
            // built-in tag.
            for (auto& t : *it)
                if (t.is_string() && std::find(mTags.begin(), mTags.end(), t.get<std::string>()) == mTags.end())
                    mTags.push_back(t.get<std::string>());
        }
    }
}

// Empty slots are skipped, so an empty name gives -1. If two layers share a name, the lower index
// wins.
int ProjectSettings::NameToLayer(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
        if (!mLayers[size_t(i)].empty() && mLayers[size_t(i)] == name) return i;
    return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < 32 ? mLayers[size_t(layer)] : none;
}

// With the built-in layers, {"Default", "UI"} gives 1 | 32 = 33. Unknown names add no bit and
// raise no error.
uint32_t ProjectSettings::GetMask(std::initializer_list<std::string_view> names) const {
    uint32_t m = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

// The reference points into mRaw or at a shared null, so it must not be kept across another Load.
const Json& ProjectSettings::Section(std::string_view name) const {
    static const Json null;
    if (!mRaw.is_object()) return null;
    auto it = mRaw.find(std::string(name));
    return it == mRaw.end() ? null : *it;
}

}  // namespace engine
