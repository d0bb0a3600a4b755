/*
 * Declares a widget that keeps no numbers of its own: the setters write to two counters, and the
 * readers take the text back from them.
 */
#pragma once
// ClearInfoData: the clear condition on screen: its caption (score, strikes, spares or pins), the
// current value and the target.
#include <string>

#include "engine/core/ref.h"
#include "game/hud/hud_widget_ports.h"
#include "game/hud/number_counter.h"

namespace game {

class ClearInfoData final : public ClearInfoDataPort {
  public:
    // Designer fields.
    engine::Ref<NumberCounter> nowClearScore;
    engine::Ref<NumberCounter> clearScore;
    // Start switches on one of these four captions and hides none, so the others have to be
    // inactive in the scene.
    engine::Ref<engine::GameObject> scoreMozi;
    engine::Ref<engine::GameObject> strikeMozi;
    engine::Ref<engine::GameObject> spareMozi;
    engine::Ref<engine::GameObject> pinMozi;

    static void Reflect(engine::TypeInfo<ClearInfoData>& t);
    void Start() override;

    void SetNowClearScore(int SetNum) override;
    void SetClearScore(int SetNum) override;

    // An unassigned counter reads as an empty string here.
    std::string DisplayedNow() const { return nowClearScore ? nowClearScore->DisplayedText() : ""; }
    std::string DisplayedTarget() const { return clearScore ? clearScore->DisplayedText() : ""; }
    // These two fill the caller's string instead of returning a new one.
    void ReadDisplayedNow(std::string& out) const { Read(nowClearScore, out); }
    void ReadDisplayedTarget(std::string& out) const { Read(clearScore, out); }

  private:
    static void Read(const engine::Ref<NumberCounter>& counter, std::string& out) {
        if (counter) counter->ReadDisplayedText(out);
        else out.clear();
    }
};

}  // namespace game
