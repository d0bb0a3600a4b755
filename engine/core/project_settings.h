#pragma once
// Project-wide settings from the asset "ProjectSettings": layer names, tags, and sections other
// subsystems read (physics: the collision matrix; gui: the native resolution).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

class Log;

class ProjectSettings {
public:
    ProjectSettings();
    // Reads {"layers": ["Default", ...], "tags": [...], ...}; errors name the field.
    void Load(const Json& j, const std::string& file, Log& log);

    int NameToLayer(std::string_view name) const;  // -1 when unknown
    const std::string& LayerToName(int layer) const;
    uint32_t GetMask(std::initializer_list<std::string_view> names) const;
    const std::vector<std::string>& Tags() const { return mTags; }
    // A section for a subsystem ("physics", "gui"...); null JSON when absent.
    const Json& Section(std::string_view name) const;

private:
    std::array<std::string, 32> mLayers;
    std::vector<std::string> mTags;
    Json mRaw;
};

}  // namespace engine
