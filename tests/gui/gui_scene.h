#pragma once
// The GUI tests' scenes: a GUI camera and the given objects, on a portrait screen, log captured.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"

namespace guitest {

// `objects` is the JSON of the objects after the camera, comma-separated.
inline void LoadGuiScene(engine::World& world, const char* objects, const char* sceneName, int screenW = 540,
                         int screenH = 960) {
    world.platform().screenWidth = screenW;
    world.platform().screenHeight = screenH;
    world.log().SetCapture(true);
    world.log().SetStderrLevel(engine::LogLevel::None);
    std::string doc =
        std::string(R"({"objects": [{"name": "GUICamera", "components": [{"type": "GuiCamera"}]},)") + objects +
        "]}";
    EXPECT_TRUE(world.LoadSceneFromJson(engine::Json::parse(doc), sceneName));
}

}  // namespace guitest
