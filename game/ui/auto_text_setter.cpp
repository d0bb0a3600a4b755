/*
 * Turns a page number into an asset path, reads that asset and writes it to the text mesh. Page
 * turns work out the next index and pass it to LoadText. Missing paths are remembered in a service
 * on the world, so the setters in it share one list.
 */
#include "game/ui/auto_text_setter.h"

#include <set>

#include "engine/core/assets.h"
#include "engine/core/service.h"
#include "engine/gui/text_mesh.h"
#include "game/ui/language.h"

namespace game {

namespace {
// Paths already reported missing in this world: a page flipped back and forth reports once.
struct MissingTexts final : engine::Service {
    std::set<std::string> paths;
};
}  // namespace

std::optional<std::string> AutoTextSetter::GetText(engine::World& world, const std::string& path) {
    if (auto text = world.assets().ReadText(path, {".txt"}, true)) return text;
    auto* missing = world.Get<MissingTexts>();
    if (!missing) missing = &world.Add(std::make_unique<MissingTexts>());
    // insert().second is true only for a path not yet in the set, which limits the error to the
    // first miss.
    if (missing->paths.insert(path).second) world.log().Error("Missing:" + path);
    return std::nullopt;
}

void AutoTextSetter::Awake() {
    mTextMesh = GetComponent<engine::TextMesh>();
    // Corrected before the first load: with a count of 0, NextPage without looping would stop at
    // page -1.
    if (pageNum <= 0) {
        world().log().Errorf("AutoTextSetter on '{}': pageNum {} of text \"{}\" is below 1; using 1", name(),
                             pageNum, textFileName);
        pageNum = 1;
    }
    LoadText(0);
}

std::string AutoTextSetter::PagePath(int page) {
    std::string path = std::string(RootPath) + LanguageFolder(world()) + textFileName;
    // A single page has no suffix; with three, page 0 ends in "_0".
    if (pageNum > 1) path += "_" + std::to_string(page);
    return path;
}

void AutoTextSetter::LoadText(int page) {
    if (!mTextMesh || textFileName.empty()) return;
    mCurrentPage = page;
    // A missing asset empties the mesh, so the previous page does not linger.
    mTextMesh->SetText(GetText(world(), PagePath(page)).value_or(std::string()));
}

void AutoTextSetter::NextPage() {
    int page = mCurrentPage + 1;
    // With three pages, going on from page 2 gives 0 when looping, else 2 again.
    if (page >= pageNum) page = isLoop ? 0 : pageNum - 1;
    mCurrentPage = page;
    LoadText(page);
}

void AutoTextSetter::PrevPage() {
    int page = mCurrentPage - 1;
    if (page < 0) page = isLoop ? pageNum - 1 : 0;
    mCurrentPage = page;
    LoadText(page);
}

void AutoTextSetter::Reflect(engine::TypeInfo<AutoTextSetter>& t) {
    t.Field("textFileName", &AutoTextSetter::textFileName);
    t.Field("pageNum", &AutoTextSetter::pageNum);
    t.Field("isLoop", &AutoTextSetter::isLoop);
    t.Method("NextPage", &AutoTextSetter::NextPage);
    t.Method("PrevPage", &AutoTextSetter::PrevPage);
    t.Method("LoadText", &AutoTextSetter::LoadText);
}

}  // namespace game

using game::AutoTextSetter;
ENGINE_REGISTER_COMPONENT(AutoTextSetter);
