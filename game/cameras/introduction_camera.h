#pragma once
// IntroductionCamera: the course fly-over at the start of a stage. A loop of shots, each a scene
// camera drifting at a constant local velocity; after a shot's time the screen fades through black
// to the next one. IntroductionEnd (bound to the introduction page's control) turns the shots off,
// gives the view back to the player camera and starts the HUD's ready/go.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/cameras/camera_base.h"

namespace game {

// One shot of a fly-over (scene data).
struct IntroductionShot {
    engine::Ref<engine::GameObject> camera;
    float changeTime = 4.0f;  // seconds shown
    engine::Vector3 moveSpeed{0, 0, 0};  // local units per second
    engine::Vector3 startPoint{0, 0, 0};  // the camera's local position when the fly-over starts

    static void Reflect(engine::RecordInfo<IntroductionShot>& r);
};

// What both fly-over controllers do with their shots.
namespace flyover {
// Each shot's current local position becomes its start point.
void StoreStartPoints(std::vector<IntroductionShot>& shots);
// Every shot drifts by its speed for dt seconds, shown or not.
void Drift(std::vector<IntroductionShot>& shots, float dt);
// Only shot `index`'s camera object is active.
void ShowOnly(std::vector<IntroductionShot>& shots, int index);
void HideAll(std::vector<IntroductionShot>& shots);
}  // namespace flyover

class IntroductionCamera : public CameraBase {
  public:
    using CameraData = IntroductionShot;

    std::vector<CameraData> cameraDataArray;
    engine::Ref<engine::Camera> playerCamera;  // the player camera's lens, found at run time
    bool fadeFlg = false;
    float timeCount = 0;
    int dataCount = 0;

    static void Reflect(engine::TypeInfo<IntroductionCamera>& t);

    void Start() override;
    void Update() override;

    void CompleteFadeOut();
    void CompleteFadeIn();
    void IntroductionEnd();

    bool IsEnded() const { return mEnded; }

  private:
    void ChangeCamera();
    bool mEnded = false;
};

}  // namespace game
