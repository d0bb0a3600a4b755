#pragma once
// Builds objects from scene and template JSON. See docs/scene-format.md for the format.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class SceneLoader {
public:
    // Bounds of one load: objects nested deeper, or more objects than this, are left out with an
    // error naming the file (a template that includes itself is refused outright).
    static constexpr int MaxDepth = 64;
    static constexpr size_t MaxObjectsPerLoad = 65536;

    explicit SceneLoader(World& world);
    ~SceneLoader();

    // A scene document {"objects": [...]}: false when the document itself is unusable; errors in
    // single objects, components or fields are logged and that piece is left out.
    bool LoadScene(const Json& doc, const std::string& file);
    GameObject* InstantiateTemplate(const Template& t, Transform* parent, const Vector3* position = nullptr,
                                    const Quaternion* rotation = nullptr);
    GameObject* Clone(const GameObject& original, Transform* parent);

    // An object and its children as a node of the scene format (the scene dump, clones).
    static Json Serialize(const GameObject& go, WriteContext& ctx);

    struct Scope;

private:
    GameObject* BuildNode(const Json& node, Transform* parent, Scope& scope, const std::string& file,
                          const std::string& parentPath, int depth);
    GameObject* BuildInstance(const Json& node, Transform* parent, Scope& outer, const std::string& file,
                              const std::string& parentPath, int depth);
    void ReadComponentFields(const Json& cj, Component& c, ReadContext& ctx);
    void ReadComponents(const Json& list, GameObject& go, ReadContext& ctx, bool merge);
    bool ReadTransform(const Json& tj, Transform& t, ReadContext& ctx);
    void ApplyCommon(const Json& node, GameObject& go, Scope& scope, ReadContext& ctx);
    Scope& NewScope(GameObject* templateRoot);
    ReadContext MakeContext(Scope& scope, const std::string& file, const std::string& objectPath);
    void Finish(const std::vector<GameObject*>& newRoots);

    // True (with an error) once this load has made as many objects as one load may.
    bool OverObjectLimit(ReadContext& ctx);

    World& mWorld;
    std::vector<std::unique_ptr<Scope>> mScopes;
    std::vector<std::string> mTemplateStack;  // templates being built, outermost first
    bool mLimitReported = false;
    std::vector<DeferredRef> mDeferred;
    std::vector<GameObject*> mCreated;  // file order
    int mErrors = 0;
};

}  // namespace engine
