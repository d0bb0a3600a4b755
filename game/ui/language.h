#pragma once
// The game's language rule: a Japanese device gets the Japanese art and texts, every other
// language the English ones. Read when each element is created, so the debug language switch
// (F4) reaches only what is made after it.
#include <string>

#include "engine/core/world.h"

namespace game {

inline bool IsJapanese(engine::World& world) {
    return world.platform().language == engine::SystemLanguage::Japanese;
}
// "_jp" or "_en": the suffix of a sprite's language variant.
inline const char* LanguageSuffix(engine::World& world) {
    return IsJapanese(world) ? "_jp" : "_en";
}
// "jp/" or "en/": the folder of a text asset below "Text/".
inline const char* LanguageFolder(engine::World& world) {
    return IsJapanese(world) ? "jp/" : "en/";
}

}  // namespace game
