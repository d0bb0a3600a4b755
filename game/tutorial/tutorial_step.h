#pragma once
// TutorialStep: base of the step component every tutorial window carries. A step prepares the
// running practice stage when its window is first shown (SetUp, from Start), may run a
// demonstration every frame while the window is shown (a finger cursor moving along timed
// segments, and the character, aim guide or ball reacting), may page through its text, and undoes
// its changes in End, which the sequencer calls by name just before it hides the window.
//
// The plain steps that only hide some objects while shown are declared here too; the steps with a
// demonstration have their own files.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Transform;
}

namespace game {

class AutoTextSetter;
class FullScreenTouch;
class Player;
class StageFlowBase;

// One timed segment of a demonstration: the cursor goes from beforePoint to afterPoint.
struct MovePoint {
    float moveTime = 1;
    engine::Ref<engine::Transform> beforePoint;
    engine::Ref<engine::Transform> afterPoint;
    static void Reflect(engine::RecordInfo<MovePoint>& r);
};

class TutorialStep : public engine::Behaviour {
  public:
    // Designer fields.
    std::vector<engine::Ref<engine::GameObject>> vanishiObj;
    engine::Ref<AutoTextSetter> text;
    engine::Ref<FullScreenTouch> subMask;
    engine::Ref<FullScreenTouch> mainMask;
    engine::Ref<engine::GameObject> cursor;
    std::vector<MovePoint> movePoint;

    void Start() override;
    void Update() override;

    // Called by name by the sequencer just before the window is hidden.
    virtual void End() { ShowVanishObjects(true); }
    // Next text page (windows with pages); the last page hands the touches to the main mask.
    void TouchToNext();

    int NoCount() const { return noCount; }
    float TimeCount() const { return timeCount; }
    bool IsSetUp() const { return mSetUp; }

    static void Reflect(engine::TypeInfo<TutorialStep>& t);

  protected:
    // Once, when the window is first shown.
    virtual void SetUp() { ShowVanishObjects(false); }
    // Every frame while shown; `first` on the first of them.
    virtual void Step(bool first) { (void)first; }
    // Segments the demonstration needs for all its actions (an error names the step when short).
    virtual int SegmentsNeeded() const { return 0; }

    void ShowVanishObjects(bool shown);
    // Segment timing: returns the index of the segment that just ended, -1 when none did.
    int AdvanceSegment();
    // Interpolation factor of the current segment, 0..1.
    float SegmentFactor() const;
    // Moves the cursor's local x (or y) along the current segment; returns the frame's direction
    // in x: +1 grew, -1 shrank, 0 still.
    float MoveCursorX();
    void MoveCursorY();
    float MoveCursorAxis(int axis);  // 0 = x, 1 = y; the direction of the move
    StageFlowBase* Stage() const;
    Player* StagePlayer() const;
    std::string StepName() const;

    int noCount = 0;
    float timeCount = 0;

  private:
    bool mSetUp = false;
    bool mFirstFrame = true;
};

// Steps that only hide their objects while shown.
class Tutorial final : public TutorialStep {
  public:
    static void Reflect(engine::TypeInfo<Tutorial>& t) { t.Inherit<TutorialStep>(); }
};
class TutorialStart final : public TutorialStep {
  public:
    static void Reflect(engine::TypeInfo<TutorialStart>& t) { t.Inherit<TutorialStep>(); }
};
class TutorialStart2 final : public TutorialStep {
  public:
    static void Reflect(engine::TypeInfo<TutorialStart2>& t) { t.Inherit<TutorialStep>(); }
};
class TutorialBallSelect final : public TutorialStep {
  public:
    static void Reflect(engine::TypeInfo<TutorialBallSelect>& t) { t.Inherit<TutorialStep>(); }
};
class TutorialBallSelect2 final : public TutorialStep {
  public:
    static void Reflect(engine::TypeInfo<TutorialBallSelect2>& t) { t.Inherit<TutorialStep>(); }
};
class TutorialPinZoom final : public TutorialStep {
  public:
    static void Reflect(engine::TypeInfo<TutorialPinZoom>& t) { t.Inherit<TutorialStep>(); }
};
// Changes nothing at all (the ball select menu's own window is over it).
class TutorialBallSelect1 final : public TutorialStep {
  public:
    void End() override {}
    static void Reflect(engine::TypeInfo<TutorialBallSelect1>& t) { t.Inherit<TutorialStep>(); }

  protected:
    void SetUp() override {}
};

}  // namespace game
