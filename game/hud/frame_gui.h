#pragma once
// FrameGUI: the frame sheet. Ten boxes in a row; a stage of FrameLimit frames uses the last
// FrameLimit of them, shifted so its first frame stands where box 0 stood. Five boxes show at
// once: once the current frame passes the window's fourth place the row scrolls left, never past
// the last frame, and never back. A marker sits behind the current frame's box.
#include <vector>

#include "engine/core/ref.h"
#include "engine/gui/sprite.h"
#include "game/hud/clear_info_data.h"
#include "game/hud/hud_widget_ports.h"
#include "game/hud/score_waku_data.h"

namespace game {

class FrameGUI final : public FrameGUIPort {
  public:
    static constexpr int BoxCount = 10;  // StageFlowBase::MaxFrame

    // Designer fields.
    engine::Ref<engine::GameObject> frame;                   // the row; moved sideways to scroll
    std::vector<engine::Ref<engine::GameObject>> scoreWaku;  // ten boxes, evenly spaced, left to right
    engine::Ref<engine::GameObject> scoreBG;                 // marker behind the current frame
    engine::Ref<engine::Sprite> scoreBGSprite;
    engine::Ref<ClearInfoData> cleaarInfo;
    int dispScoreFrame = 5;  // boxes visible at once
    int prevDisp = 3;        // window slot the current frame keeps once the sheet scrolls
    int adjustFrame = 0;     // unused boxes at the left: 10 - FrameLimit
    int addLeft = 0;         // boxes scrolled out to the left
    int oldAddLeft = 0;      // scroll already applied to `frame`

    static void Reflect(engine::TypeInfo<FrameGUI>& t);
    void Start() override;

    ClearInfoDataPort* CleaarInfo() override { return cleaarInfo.get(); }
    void MoveLeft(int move_num);
    void SetBGAtNowScore() override;
    void SetDownPins(int scoreNum, int scoreNo, int shotNo, ResultType resultFlg) override;
    void SetNowScore(int scoreNum, int scoreNo) override;
    void MoveCenter();
    void MoveCenter(int from, int here, float center_pos) override;

    ScoreWakuData* Box(int index) const;
    // Box index of the current-frame marker; -1 when it sits on none.
    int MarkedBox() const;

  private:
    float Spacing() const;
    int FrameLimit() const;
    bool mWarnedBoxes = false;
};

}  // namespace game
