/*
 * Finds asset files under a list of root folders and caches parsed JSON by path. Asset paths are
 * relative, use forward slashes and carry no extension; Resolve adds the extensions while it
 * searches. ReadText builds on Resolve, LoadJson on ReadText, and the Template loader on LoadJson.
 * Failures are logged where they occur and come back as an empty result.
 */
#include "engine/core/assets.h"


#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Assets::Assets(Log& log, std::vector<std::filesystem::path> roots) : mLog(log), mRoots(std::move(roots)) {}

void Assets::SetRoots(std::vector<std::filesystem::path> roots) {
    mRoots = std::move(roots);
    // The caches are keyed by asset path without the root, so old entries would hide the files of
    // the new roots.
    UnloadAll();
}

// Judges the text alone and never touches the disk. "Sound/Coin" passes; "/a", "../a", "a//b" and
// "a:b" do not.
bool Assets::IsSafePath(std::string_view path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" start becomes 2, equal to the size, and the
    // empty last part is refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == ".." || part.empty()) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Assets::Resolve(std::string_view path,
                                                     std::initializer_list<const char*> extensions, bool quiet) const {
    // Building a vector selects the other overload, which does the search.
    return Resolve(path, std::vector<const char*>(extensions), quiet);
}

// Roots come before extensions: with roots A and B and .wav then .ogg, the order is A .wav, A
// .ogg, B .wav, B .ogg. A refused path is logged even when quiet is set.
std::optional<std::filesystem::path> Assets::Resolve(std::string_view path, const std::vector<const char*>& extensions,
                                                     bool quiet) const {
    if (!IsSafePath(path)) {
        mLog.Error("asset path '" + std::string(path) + "' refused: it must stay inside the asset folder");
        return std::nullopt;
    }
    for (auto& root : mRoots)
        for (const char* ext : extensions) {
            std::filesystem::path p = root / (std::string(path) + ext);
            // With an error code, a path that cannot be examined counts as not found instead of
            // throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec)) return p;
        }
    if (!quiet) {
        std::string exts;
        for (const char* e : extensions) exts += std::string(exts.empty() ? "" : "|") + e;
        mLog.Error("missing asset '" + std::string(path) + "' (" + exts + ")");
    }
    return std::nullopt;
}

bool Assets::Exists(std::string_view path, std::initializer_list<const char*> extensions) const {
    if (!IsSafePath(path)) return false;
    for (auto& root : mRoots)
        for (const char* ext : extensions) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(root / (std::string(path) + ext), ec)) return true;
        }
    return false;
}

std::optional<std::string> Assets::ReadText(std::string_view path, std::initializer_list<const char*> extensions,
                                            bool quiet) const {
    auto file = Resolve(path, extensions, quiet);
    if (!file) return std::nullopt;
    std::string text, error;
    // The JSON size limit applies here to any text asset. Read errors are logged whatever quiet
    // says, since the file does exist.
    if (!ReadTextFile(*file, JsonLimits{}.maxBytes, text, error)) {
        mLog.Error("asset '" + std::string(path) + "' could not be read: " + error);
        return std::nullopt;
    }
    return text;
}

// Callers share one constant document per path. Failures are not cached, so a corrected file loads
// on the next call, and a broken one is parsed and logged again.
std::shared_ptr<const Json> Assets::LoadJson(std::string_view path, bool quiet) {
    if (auto it = mJsonCache.find(path); it != mJsonCache.end()) return it->second;
    auto text = ReadText(path, {".json"}, quiet);
    if (!text) return nullptr;
    Json doc;
    std::string error;
    if (!ParseJsonText(*text, std::string(path) + ".json", doc, error)) {
        mLog.Error(error);
        return nullptr;
    }
    auto j = std::make_shared<const Json>(std::move(doc));
    mJsonCache.emplace(std::string(path), j);
    return j;
}

void Assets::Unload(std::string_view path) {
    for (auto it = mCache.begin(); it != mCache.end();) {
        // Matches the second part of the key alone, so one path can remove several entries. erase
        // returns the next iterator, which is why the loop advances by itself only when nothing
        // was removed.
        if (it->first.second == path) it = mCache.erase(it);
        else ++it;
    }
    if (auto it = mJsonCache.find(path); it != mJsonCache.end()) mJsonCache.erase(it);
}

void Assets::UnloadAll() {
    mCache.clear();
    mJsonCache.clear();
}

std::shared_ptr<Template> AssetTraits<Template>::Load(Assets& assets, std::string_view path, bool quiet) {
    auto j = assets.LoadJson(path, quiet);
    if (!j) return nullptr;
    if (!j->is_object()) {
        assets.log().Error(std::string(path) + ".json: a template must be one object");
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    // Copies the document, so the template does not depend on the cached JSON staying loaded.
    t->root = *j;
    return t;
}

void ReadDataRecordContext(Assets& assets, std::string_view path, ReadContext& ctx) {
    ctx.world = assets.world();
    ctx.log = &assets.log();
    // Same form of name that LoadJson passes to the parser, so messages from both stages point at
    // the same file.
    ctx.file = std::string(path) + ".json";
}

}  // namespace engine
