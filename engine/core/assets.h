#pragma once
// Assets by path: "Prefab/Pin/Pin" with the extension implied, searched in the asset roots in
// order (the source assets, then the build's generated assets). Loaded assets are cached.
// A path that leaves its root ("..", absolute) is refused; a missing asset gives null and an
// error line naming the path.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

class Log;
class World;

struct Asset {
    std::string assetPath;  // as requested, without extension
    virtual ~Asset() = default;
};

// Specialise for each asset type:
//   template <> struct AssetTraits<Material> {
//       static constexpr const char* extensions[] = {".json"};
//       static std::shared_ptr<Material> Load(Assets&, const std::filesystem::path& file, Log&);
//   };
template <class A>
struct AssetTraits;

// A template: a tree of objects as JSON, instantiated by World::Instantiate.
struct Template : Asset {
    Json root;
};

class Assets {
public:
    Assets(Log& log, std::vector<std::filesystem::path> roots);

    void SetRoots(std::vector<std::filesystem::path> roots);
    const std::vector<std::filesystem::path>& Roots() const { return mRoots; }
    void SetWorld(World* w) { mWorld = w; }
    World* world() const { return mWorld; }
    Log& log() const { return mLog; }

    // True when the path stays inside the roots (no "..", not absolute, not empty).
    static bool IsSafePath(std::string_view path);
    // The file for path + one of the extensions, first root first; nullopt when absent or refused
    // (refusals and misses are logged unless quiet).
    std::optional<std::filesystem::path> Resolve(std::string_view path, std::initializer_list<const char*> extensions,
                                                 bool quiet = false) const;
    std::optional<std::filesystem::path> Resolve(std::string_view path, const std::vector<const char*>& extensions,
                                                 bool quiet = false) const;
    std::optional<std::string> ReadText(std::string_view path, std::initializer_list<const char*> extensions,
                                        bool quiet = false) const;
    // Parsed JSON (cached); null on a missing file or a syntax error (logged with the position).
    std::shared_ptr<const Json> LoadJson(std::string_view path, bool quiet = false);
    bool Exists(std::string_view path, std::initializer_list<const char*> extensions) const;

    template <class A>
    std::shared_ptr<A> Load(std::string_view path, bool quiet = false);

    // A record read from a JSON data asset; null when missing or unreadable. Field errors are
    // logged and the fields keep their defaults.
    template <class T>
    std::shared_ptr<T> LoadData(std::string_view path, bool quiet = false);

    void Unload(std::string_view path);
    void UnloadAll();

private:
    Log& mLog;
    World* mWorld = nullptr;
    std::vector<std::filesystem::path> mRoots;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> mCache;
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> mJsonCache;
};

template <>
struct AssetTraits<Template> {
    static std::shared_ptr<Template> Load(Assets& assets, std::string_view path, bool quiet);
};

template <class A>
struct AssetLoaderDispatch {
    static std::shared_ptr<A> Load(Assets& assets, std::string_view path, bool quiet) {
        if constexpr (requires { AssetTraits<A>::Load(assets, path, quiet); }) {
            return AssetTraits<A>::Load(assets, path, quiet);
        } else {
            std::vector<const char*> exts(std::begin(AssetTraits<A>::extensions), std::end(AssetTraits<A>::extensions));
            auto file = assets.Resolve(path, exts, quiet);
            if (!file) return nullptr;
            return AssetTraits<A>::Load(assets, *file, assets.log());
        }
    }
};

template <class A>
std::shared_ptr<A> Assets::Load(std::string_view path, bool quiet) {
    auto key = std::make_pair(std::type_index(typeid(A)), std::string(path));
    if (auto it = mCache.find(key); it != mCache.end()) return std::static_pointer_cast<A>(it->second);
    std::shared_ptr<A> a = AssetLoaderDispatch<A>::Load(*this, path, quiet);
    if (!a) return nullptr;
    a->assetPath = std::string(path);
    mCache[key] = a;
    return a;
}

void ReadDataRecordContext(Assets& assets, std::string_view path, ReadContext& ctx);

template <class T>
std::shared_ptr<T> Assets::LoadData(std::string_view path, bool quiet) {
    auto json = LoadJson(path, quiet);
    if (!json) return nullptr;
    auto out = std::make_shared<T>();
    ReadContext ctx;
    ReadDataRecordContext(*this, path, ctx);
    ReadRecord(*json, *out, ctx);
    return out;
}

// Asset references in fields: a path string, or null for none.
template <class A>
    requires std::is_base_of_v<Asset, A>
struct FieldCodec<std::shared_ptr<A>> {
    static bool Read(const Json& j, std::shared_ptr<A>& v, ReadContext& ctx);
    static Json Write(const std::shared_ptr<A>& v, WriteContext&) {
        if (!v) return nullptr;
        return v->assetPath;
    }
};

Assets* AssetsOf(ReadContext& ctx);

template <class A>
    requires std::is_base_of_v<Asset, A>
bool FieldCodec<std::shared_ptr<A>>::Read(const Json& j, std::shared_ptr<A>& v, ReadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.Error(std::string("expected an asset path, got ") + std::string(JsonKindName(j)));
        return false;
    }
    Assets* assets = AssetsOf(ctx);
    if (!assets) {
        ctx.Error("asset references need a world");
        return false;
    }
    v = assets->Load<A>(j.get<std::string>());
    if (!v) {
        ctx.Error("asset '" + j.get<std::string>() + "' could not be loaded");
        return false;
    }
    return true;
}

}  // namespace engine
