#pragma once
// AutoTextSetter: fills the text mesh on its object from a paged text asset in the device's
// language, "Text/" + "jp/" or "en/" + textFileName, with "_<page>" appended when the text has
// more than one page (pages count from 0). Loads page 0 when created.
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace engine {
class TextMesh;
}

namespace game {

class AutoTextSetter final : public engine::Behaviour {
  public:
    static constexpr const char* RootPath = "Text/";

    std::string textFileName;
    int pageNum = 1;
    bool isLoop = false;

    // Shows `page` (and makes it the current page).
    void LoadText(int page);
    void NextPage();
    void PrevPage();
    int CurrentPage() const { return mCurrentPage; }
    int PageNum() const { return pageNum; }
    bool IsLasPage() const { return pageNum == mCurrentPage + 1; }
    // The asset path of a page in the device's language.
    std::string PagePath(int page);

    // The text of a text asset (".txt", UTF-8); none, with the error "Missing:" and the path
    // (once per path), when there is none.
    static std::optional<std::string> GetText(engine::World& world, const std::string& path);

    void Awake() override;
    static void Reflect(engine::TypeInfo<AutoTextSetter>& t);

  private:
    engine::TextMesh* mTextMesh = nullptr;
    int mCurrentPage = 0;
};

}  // namespace game
