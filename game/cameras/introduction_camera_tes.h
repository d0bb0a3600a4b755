#pragma once
// IntroductionCameraTes: the course fly-over with cross-fades. The next shot renders into a render
// texture that a RenderTextureFade shows over the current one, rising to full; then the next shot
// takes the screen. Same shots, loop and dismissal as IntroductionCamera; a stage uses one of them.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "game/cameras/introduction_camera.h"

namespace engine {
class RenderTexture;
}

namespace game {

class RenderTextureFade;

class IntroductionCameraTes : public engine::Behaviour {
  public:
    using CameraData = IntroductionShot;

    std::vector<CameraData> cameraDataArray;
    engine::Ref<RenderTextureFade> renderTextureFade;
    engine::Ref<CameraPort> playerCamera;               // the stage's player camera, taken at start
    std::shared_ptr<engine::RenderTexture> renderTexture;  // made at start to the screen's size
    bool fadeFlg = false;
    float timeCount = 0;
    int dataCount = 0;

    static void Reflect(engine::TypeInfo<IntroductionCameraTes>& t);

    void Start() override;
    void Update() override;

    void CompleteFadeOut();
    void CompleteFadeIn();
    void IntroductionEnd();

    bool IsEnded() const { return mEnded; }

  private:
    void RenderInto(int shot, bool texture);
    void HoldPlayerCameraOff();
    bool mEnded = false;
};

}  // namespace game
