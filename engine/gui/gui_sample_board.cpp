/*
 * Shows the press count and the chosen language on the sample scene's sprites and labels. Start
 * picks the language and its texts; OnPressed and OnReset change the count, and all three end in
 * Show, which repaints whatever depends on it. References left empty are skipped.
 */
#include "engine/gui/gui_sample_board.h"

#include "engine/core/world.h"
#include "engine/gui/sprite.h"
#include "engine/gui/text_mesh.h"
#include "engine/platform/app.h"

namespace engine {

void GuiSampleBoard::Start() {
    mJapanese = world().platform().language == SystemLanguage::Japanese;
    // The suffix goes onto the name the sprite has now, so a second run would give "title_en_en".
    for (auto& s : languageSprites)
        if (s) s->SetSprite(s->CurrentSprite() + (mJapanese ? "_jp" : "_en"));
    if (caption) caption->SetText(mJapanese ? captionJp : captionEn);
    Show();
}

void GuiSampleBoard::OnPressed() {
    ++mCount;
    Show();
}

void GuiSampleBoard::OnReset() {
    mCount = 0;
    Show();
}

void GuiSampleBoard::Show() {
    std::string text = mJapanese ? counterJp : counterEn;
    // Only the first "{}" is replaced; a text without one is shown unchanged.
    if (auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, std::to_string(mCount));
    if (counter) counter->SetText(text);
    // With a count of 2, stars 0 and 1 are lit and the rest are off.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetSprite(int(i) < mCount ? "frame_star_on" : "frame_star_off");
    // A count of 12 gives "num_l_2" with the default prefix.
    if (digit) digit->SetSprite(digitPrefix + std::to_string(mCount % 10));
    if (auto* summary = world().Get<RunSummary>()) summary->game["guiSamplePresses"] = mCount;
}

void GuiSampleBoard::Reflect(TypeInfo<GuiSampleBoard>& t) {
    t.Field("languageSprites", &GuiSampleBoard::languageSprites);
    t.Field("caption", &GuiSampleBoard::caption);
    t.Field("counter", &GuiSampleBoard::counter);
    t.Field("stars", &GuiSampleBoard::stars);
    t.Field("digit", &GuiSampleBoard::digit);
    t.Field("digitPrefix", &GuiSampleBoard::digitPrefix);
    t.Field("captionEn", &GuiSampleBoard::captionEn);
    t.Field("captionJp", &GuiSampleBoard::captionJp);
    t.Field("counterEn", &GuiSampleBoard::counterEn);
    t.Field("counterJp", &GuiSampleBoard::counterJp);
    t.Method("OnPressed", &GuiSampleBoard::OnPressed);
    t.Method("OnReset", &GuiSampleBoard::OnReset);
}

}  // namespace engine

using engine::GuiSampleBoard;
ENGINE_REGISTER_COMPONENT(GuiSampleBoard);
