#pragma once
// Sample behaviour of the GUI sample scene: puts the language variant on its sprites, fills its
// labels in English or Japanese, and counts presses of the sample buttons (bound by name).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Sprite;
class TextMesh;

class GuiSampleBoard final : public Behaviour {
  public:
    // Designer fields.
    std::vector<Ref<Sprite>> languageSprites;  // their spriteName gets "_jp" or "_en"
    Ref<TextMesh> caption;
    Ref<TextMesh> counter;
    std::vector<Ref<Sprite>> stars;  // lit one by one as presses add up
    Ref<Sprite> digit;               // last digit of the count, as a digit sprite
    std::string digitPrefix = "num_l_";
    std::string captionEn, captionJp;
    std::string counterEn = "Pressed {} times";  // "{}" is replaced by the count
    std::string counterJp = "{}回押しました";

    void Start() override;
    void OnPressed();
    void OnReset();
    int Count() const { return mCount; }
    static void Reflect(TypeInfo<GuiSampleBoard>& t);

  private:
    void Show();
    bool mJapanese = false;
    int mCount = 0;
};

}  // namespace engine
