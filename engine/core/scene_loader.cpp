/*
 * Builds game objects from JSON scenes and templates, and copies live objects by writing them to
 * JSON and building from that. A load has two phases: BuildNode and BuildInstance recursively
 * create objects, set their fields and queue references in mDeferred, then Finish resolves the
 * queue, sets the active flags and wakes the new objects. Each queued reference keeps a pointer to
 * the Scope it was read in, so the scopes stay in mScopes until after Finish. mLoadingDepth is
 * raised before building and lowered in Finish, and mErrors gathers the error counts of the
 * separate read contexts.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <set>

namespace engine {

// The names that references in one file can use: its ids, plus either its root objects for a scene
// or templateRoot for a template. Each template instance gets its own, so two instances of a
// template can use the same ids without clashing.
struct SceneLoader::Scope : ReferenceResolver {
    World& world;
    GameObject* templateRoot = nullptr;
    std::vector<GameObject*> roots;
    std::map<std::string, GameObject*, std::less<>> ids;

    explicit Scope(World& w) : world(w) {}

    // The first character picks the search: "#door" looks in this scope's ids, "@42" finds a live
    // object by instance id, "/Map/Pins" starts at the world's roots, and anything else is
    // relative to the template root or the scene's own roots. Null means nothing was found.
    GameObject* Resolve(std::string_view ref) override {
        if (ref.empty()) return nullptr;
        if (ref[0] == '#') {
            auto it = ids.find(ref.substr(1));
            return it == ids.end() ? nullptr : it->second;
        }
        if (ref[0] == '@') {
            // The view is copied into a string because strtoull needs a terminating zero, which a
            // string_view does not promise.
            uint64_t id = std::strtoull(std::string(ref.substr(1)).c_str(), nullptr, 10);
            for (auto* r : world.RootObjects()) {
                // Depth-first walk with its own stack, so a deep hierarchy does not use up the
                // call stack.
                std::vector<Transform*> stack{&r->transform()};
                while (!stack.empty()) {
                    Transform* t = stack.back();
                    stack.pop_back();
                    if (t->gameObject().InstanceId() == id) return &t->gameObject();
                    for (auto* c : t->children()) stack.push_back(c);
                }
            }
            return nullptr;
        }
        if (ref[0] == '/') return FindFromRoots(world.RootObjects(), ref.substr(1));
        // Template paths start below the root and leave out its name: for a root "Map" with a
        // child "Pins" the path is "Pins". In a scene the same object would be "Map/Pins".
        if (templateRoot) {
            if (ref == ".") return templateRoot;
            Transform* t = templateRoot->transform().Find(ref);
            return t ? &t->gameObject() : nullptr;
        }
        return FindFromRoots(roots, ref);
    }

    // "Map/Pins" splits into the root name "Map" and the rest "Pins", which is searched below that
    // root. Roots may share a name, so when the rest isn't found under one, the next root of that
    // name is tried.
    static GameObject* FindFromRoots(const std::vector<GameObject*>& rs, std::string_view path) {
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (auto* r : rs) {
            if (r->name != first) continue;
            if (slash == std::string_view::npos) return r;
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }
};

// Expects j to be a string, which the reference codec checks first. Queues a step that resolves
// the string and passes the object to assign; a context without a resolver or a queue gets an
// error instead.
void DeferReference(ReadContext& ctx, const Json& j, std::function<void(GameObject*, ReadContext&)> assign) {
    if (!ctx.resolver || !ctx.deferred) {
        ctx.Error("object references are not allowed here");
        return;
    }
    std::string ref = j.get<std::string>();
    // The caller's context is gone by the time the step runs, so what error messages need is
    // copied. The error count is not copied, because the caller already adds up its own and it
    // would be counted twice.
    ReadContext saved;
    saved.world = ctx.world;
    saved.log = ctx.log;
    saved.file = ctx.file;
    saved.objectPath = ctx.objectPath;
    saved.component = ctx.component;
    saved.fieldStack = ctx.fieldStack;
    ReferenceResolver* resolver = ctx.resolver;
    // The resolver is captured as a plain pointer and must outlive the queue.
    ctx.deferred->push_back([ref, saved, resolver, assign](ReadContext& out) {
        ReadContext c = saved;
        GameObject* go = resolver->Resolve(ref);
        // When nothing is found, assign is not called, so the field keeps what it held before.
        if (!go) c.Error("reference '" + ref + "' resolves to nothing");
        else assign(go, c);
        out.errors += c.errors;
    });
}

// Goes up the parents and puts each name in front: "Pins" becomes "Map/Pins". The result has no
// leading slash.
static std::string PathOf(const GameObject* go) {
    std::string p = go->name;
    for (Transform* t = go->transform().parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

// A writer can supply its own naming through pathOf, as Clone does to tell objects inside the copy
// from those outside it.
std::string ReferenceString(const GameObject* go, WriteContext& ctx) {
    if (ctx.pathOf) return ctx.pathOf(go);
    return PathOf(go);
}

SceneLoader::SceneLoader(World& world) : mWorld(world) {}
SceneLoader::~SceneLoader() = default;

// Each scope is allocated on its own, so the returned reference and the pointers held by queued
// steps stay valid when mScopes grows.
SceneLoader::Scope& SceneLoader::NewScope(GameObject* templateRoot) {
    mScopes.push_back(std::make_unique<Scope>(mWorld));
    mScopes.back()->templateRoot = templateRoot;
    return *mScopes.back();
}

// Made anew for each node, with its own error count. Errors reach the load's total only when the
// caller adds ctx.errors to mErrors.
ReadContext SceneLoader::MakeContext(Scope& scope, const std::string& file, const std::string& objectPath) {
    ReadContext ctx;
    ctx.world = &mWorld;
    ctx.log = &mWorld.log();
    ctx.file = file;
    ctx.objectPath = objectPath;
    ctx.resolver = &scope;
    ctx.deferred = &mDeferred;
    return ctx;
}

// The component name is set only to label errors and is cleared on both ways out, so later errors
// of the object don't blame the transform. The result tells whether tj was an object; errors in
// single fields are only counted in ctx.
bool SceneLoader::ReadTransform(const Json& tj, Transform& t, ReadContext& ctx) {
    ctx.component = "Transform";
    if (!tj.is_object()) {
        ctx.Error("'transform' must be an object");
        ctx.component.clear();
        return false;
    }
    ReadComponentFields(tj, t, ctx);
    t.SetLocalRotation(t.localRotation());  // normalise and bump the version
    ctx.component.clear();
    return true;
}

// Goes through the keys of the file, so fields not mentioned keep their values. That lets the same
// code fill a new component and change one that a template already made.
void SceneLoader::ReadComponentFields(const Json& cj, Component& c, ReadContext& ctx) {
    const ComponentTypeInfo* type = c.GetTypeInfo();
    for (auto it = cj.begin(); it != cj.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        ctx.fieldStack.push_back(key);
        // Handled before the reflected fields because it belongs to Behaviour and goes through
        // SetEnabled. A reflected field with this name would never be reached.
        if (key == "enabled") {
            if (auto* b = dynamic_cast<Behaviour*>(&c)) {
                bool on = true;
                if (FieldCodec<bool>::Read(it.value(), on, ctx)) b->SetEnabled(on);
            } else {
                ctx.Error("only behaviours can be enabled or disabled");
            }
        } else if (const FieldEntry<Component>* f = type ? type->FindField(key) : nullptr) {
            f->read(it.value(), &c, ctx);
        } else {
            std::string valid;
            if (type)
                for (auto& fe : type->fields) valid += (valid.empty() ? "" : ", ") + fe.name;
            ctx.Error("unknown field (valid: " + (valid.empty() ? std::string("none") : valid) + ")");
        }
        ctx.fieldStack.pop_back();
    }
}

// A bad entry is reported and skipped, and the rest of the list is still read. Without merge each
// entry attaches a new component, so listing a type twice gives two of them.
void SceneLoader::ReadComponents(const Json& list, GameObject& go, ReadContext& ctx, bool merge) {
    if (!list.is_array()) {
        ctx.Error("'components' must be a list");
        return;
    }
    for (auto& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.Error("a component entry needs a string 'type'");
            continue;
        }
        std::string type = cj["type"].get<std::string>();
        ctx.component = type;
        auto* info = TypeRegistry::Instance().Find(type);
        if (!info) {
            ctx.Error("unknown component type");
        } else if (type == "Transform") {
            ctx.Error("the transform goes in 'transform', not in 'components'");
        } else {
            // On a template instance an entry changes the root's component of that type.
            Component* target = nullptr;
            // Types are compared by their info pointer, and the first match is taken, so two
            // entries of one type both change the same component. If the root has none of that
            // type, one is attached below.
            if (merge)
                for (auto& c : go.components())
                    if (c->GetTypeInfo() == info) {
                        target = c.get();
                        break;
                    }
            if (!target) target = go.AttachComponent(info->create(), info);
            ReadComponentFields(cj, *target, ctx);
        }
        ctx.component.clear();
    }
}

// Keys allowed on plain nodes and template instances together. BuildNode additionally refuses
// "overrides", which has a meaning only next to "template".
static const std::set<std::string, std::less<>> kNodeKeys = {"name", "tag", "layer", "active", "id", "transform",
                                                             "components", "children", "template", "overrides"};

// Applies the settings that plain nodes and instances share. A missing key changes nothing, so an
// instance keeps the template's tag, layer and so on unless it names its own.
void SceneLoader::ApplyCommon(const Json& node, GameObject& go, Scope& scope, ReadContext& ctx) {
    if (auto it = node.find("tag"); it != node.end()) {
        if (it->is_string()) go.tag = it->get<std::string>();
        else ctx.Error("'tag' must be a string");
    }
    if (auto it = node.find("layer"); it != node.end()) {
        // Numbers from 0 to 31 are layer indices, so 32 is refused. A string is looked up in the
        // world's settings, where a negative result means the name is unknown.
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
            go.SetLayer(it->get<int>());
        } else if (it->is_string()) {
            int l = mWorld.settings().NameToLayer(it->get<std::string>());
            if (l < 0) ctx.Error("unknown layer '" + it->get<std::string>() + "'");
            else go.SetLayer(l);
        } else {
            ctx.Error("'layer' must be a layer name or 0..31");
        }
    }
    if (auto it = node.find("active"); it != node.end()) {
        // Only the object's own flag is set here. Whether it is active in the hierarchy depends on
        // its ancestors and is worked out in Finish.
        if (it->is_boolean()) go.mActiveSelf = it->get<bool>();
        else ctx.Error("'active' must be a bool");
    }
    if (auto it = node.find("id"); it != node.end()) {
        // If an id appears twice in a scope, the later object replaces the earlier one. For an
        // instance this is the including file's scope, so that file can refer to the instance by
        // id.
        if (it->is_string()) scope.ids[it->get<std::string>()] = &go;
        else ctx.Error("'id' must be a string");
    }
    if (auto it = node.find("transform"); it != node.end()) ReadTransform(*it, go.transform(), ctx);
}

// True means the caller must not create another object. The count includes objects made by nested
// templates, and the flag keeps the message from repeating for each object left out.
bool SceneLoader::OverObjectLimit(ReadContext& ctx) {
    if (mCreated.size() < MaxObjectsPerLoad) return false;
    if (!mLimitReported) ctx.Error("more than " + std::to_string(MaxObjectsPerLoad) + " objects in one load; the rest are left out");
    mLimitReported = true;
    return true;
}

// Links the transform straight into the parent's child list. It does not take it out of an earlier
// parent's list, so it is only for objects that have no parent yet. With a null parent the object
// stays a root.
void SceneLoaderAttach(GameObject& go, Transform* parent) {
    if (!parent) return;
    Transform& t = go.transform();
    t.mParent = parent;
    parent->mChildren.push_back(&t);
    t.Touch();
}

// Builds one node and everything below it, and returns null if the node is left out. The parent
// must already exist, so objects are created from the top down.
GameObject* SceneLoader::BuildNode(const Json& node, Transform* parent, Scope& scope, const std::string& file,
                                   const std::string& parentPath, int depth) {
    if (!node.is_object()) {
        ReadContext ctx = MakeContext(scope, file, parentPath);
        ctx.Error("an object entry must be a JSON object");
        return nullptr;
    }
    // Checked before the template branch, so levels added by nested templates count towards the
    // limit too.
    if (depth > MaxDepth) {
        ReadContext ctx = MakeContext(scope, file, parentPath);
        ctx.Error("objects nested more than " + std::to_string(MaxDepth) + " deep; left out");
        mErrors += ctx.errors;
        return nullptr;
    }
    if (node.contains("template")) return BuildInstance(node, parent, scope, file, parentPath, depth);

    std::string name = "GameObject";
    // A name of the wrong type is passed over for now, because the path made from the name is
    // needed to set up the context that reports it a few lines further on.
    if (auto it = node.find("name"); it != node.end() && it->is_string()) name = it->get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ReadContext ctx = MakeContext(scope, file, path);
    if (OverObjectLimit(ctx)) {
        mErrors += ctx.errors;
        return nullptr;
    }
    if (auto it = node.find("name"); it != node.end() && !it->is_string()) ctx.Error("'name' must be a string");
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!kNodeKeys.count(it.key()) || it.key() == "overrides") ctx.Error("unknown key '" + it.key() + "'");

    // The world takes ownership, and the loader keeps only plain pointers.
    GameObject* go = mWorld.AdoptObject(std::make_unique<GameObject>(mWorld, name));
    SceneLoaderAttach(*go, parent);
    // Recorded before the children are built, so parents come before their children in the list
    // given to AwakeObjects.
    mCreated.push_back(go);
    ApplyCommon(node, *go, scope, ctx);

    if (auto it = node.find("components"); it != node.end()) ReadComponents(*it, *go, ctx, /*merge*/ false);
    // The result of a child is ignored: one that is left out doesn't stop its siblings.
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) ctx.Error("'children' must be a list");
        else
            for (auto& child : *it) BuildNode(child, &go->transform(), scope, file, path, depth + 1);
    }
    mErrors += ctx.errors;
    return go;
}

// Builds the template's own tree first, then lays the instance's values over it. The outer scope
// belongs to the file containing the instance, and the inner one made here belongs to the
// template.
GameObject* SceneLoader::BuildInstance(const Json& node, Transform* parent, Scope& outer, const std::string& file,
                                       const std::string& parentPath, int depth) {
    ReadContext ctx = MakeContext(outer, file, parentPath);
    if (!node["template"].is_string()) {
        ctx.Error("'template' must be an asset path");
        mErrors += ctx.errors;
        return nullptr;
    }
    std::string tpath = node["template"].get<std::string>();
    // The stack holds the templates being built at this moment. If A includes B and B includes A,
    // it holds A and B when A comes up again, and the message reads "A -> B -> A". Using a
    // template twice side by side is fine, since it is popped after each use.
    if (std::find(mTemplateStack.begin(), mTemplateStack.end(), tpath) != mTemplateStack.end()) {
        std::string chain;
        for (const auto& t : mTemplateStack) chain += t + " -> ";
        ctx.Error("template '" + tpath + "' includes itself (" + chain + tpath + "); object left out");
        mErrors += ctx.errors;
        return nullptr;
    }
    auto tpl = mWorld.assets().Load<Template>(tpath);
    if (!tpl) {
        ctx.Error("template '" + tpath + "' could not be loaded; object left out");
        mErrors += ctx.errors;
        return nullptr;
    }
    // The template's own references resolve inside the template.
    Scope& inner = NewScope(nullptr);
    mTemplateStack.push_back(tpath);
    // The template's root may itself be an instance of another template, in which case BuildNode
    // comes back here with the longer stack.
    GameObject* root = BuildNode(tpl->root, parent, inner, tpath + ".json", parentPath, depth + 1);
    mTemplateStack.pop_back();
    if (!root) {
        mErrors += ctx.errors;
        return nullptr;
    }
    // The root exists only now. That is soon enough, because references read during the build are
    // not resolved until Finish.
    inner.templateRoot = root;

    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string()) root->name = it->get<std::string>();
        else ctx.Error("'name' must be a string");
    }
    // Computed after renaming, so errors in the instance's values show the name it has in the
    // scene.
    std::string path = parentPath.empty() ? root->name : parentPath + "/" + root->name;
    ctx.objectPath = path;
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!kNodeKeys.count(it.key())) ctx.Error("unknown key '" + it.key() + "'");
    ApplyCommon(node, *root, outer, ctx);

    // Instance values resolve in the including file, so a scene can point a template's field at
    // one of its own objects.
    if (auto it = node.find("components"); it != node.end()) ReadComponents(*it, *root, ctx, /*merge*/ true);
    if (auto it = node.find("overrides"); it != node.end()) {
        if (!it->is_object()) {
            ctx.Error("'overrides' must map object paths to components");
        } else {
            // Each key is a path below the template's root, or "." for the root itself, and its
            // value maps component types to fields.
            for (auto ot = it->begin(); ot != it->end(); ++ot) {
                Transform* t = ot.key() == "." ? &root->transform() : root->transform().Find(ot.key());
                ReadContext octx = ctx;
                // The copied context starts counting from zero, because its errors are added back
                // to ctx afterwards and earlier ones would be counted twice.
                octx.errors = 0;
                octx.objectPath = path + (ot.key() == "." ? "" : "/" + ot.key());
                if (!t) {
                    octx.Error("override target '" + ot.key() + "' is not in the template");
                    ctx.errors += octx.errors;
                    continue;
                }
                if (!ot.value().is_object()) {
                    octx.Error("an override maps component types to fields");
                    ctx.errors += octx.errors;
                    continue;
                }
                for (auto ct = ot.value().begin(); ct != ot.value().end(); ++ct) {
                    octx.component = ct.key();
                    if (ct.key() == "Transform") {
                        ReadTransform(ct.value(), *t, octx);
                        continue;
                    }
                    auto* info = TypeRegistry::Instance().Find(ct.key());
                    Component* target = nullptr;
                    // An override only changes a component that is already there. Adding one is
                    // possible only on the root, through "components".
                    if (info)
                        for (auto& c : t->gameObject().components())
                            if (c->GetTypeInfo() == info) { target = c.get(); break; }
                    if (!target) octx.Error("no such component on the template object");
                    else if (!ct.value().is_object()) octx.Error("override fields must be an object");
                    else ReadComponentFields(ct.value(), *target, octx);
                }
                ctx.errors += octx.errors;
            }
        }
    }
    // Extra children go below the template's root, but their ids and references belong to the
    // including file.
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) ctx.Error("'children' must be a list");
        else
            for (auto& child : *it) BuildNode(child, &root->transform(), outer, file, path, depth + 1);
    }
    mErrors += ctx.errors;
    return root;
}

// An object is active in the hierarchy only if its own flag and those of all its ancestors are
// set, so the result is passed down the tree. The world is told only when a flag really changes.
void SceneLoaderRecomputeLoaded(GameObject& go, bool parentActive) {
    // Flags only: nothing has awoken yet.
    bool now = go.activeSelf() && parentActive;
    if (go.mActiveInHierarchy != now) go.mWorld->NoteObjectsChanged();
    go.mActiveInHierarchy = now;
    for (auto* c : go.transform().children()) SceneLoaderRecomputeLoaded(c->gameObject(), now);
}

// Must run once for each increase of mLoadingDepth. The order matters: references are filled and
// flags are set before AwakeObjects, so waking code finds the fields of the whole load in place.
void SceneLoader::Finish(const std::vector<GameObject*>& newRoots) {
    ReadContext sink;
    sink.log = &mWorld.log();
    // Steps run in the order they were queued. An instance's reference is queued after the
    // template's own for the same field, so the instance's value wins if it resolves.
    for (auto& d : mDeferred) d(sink);
    mDeferred.clear();
    mErrors += sink.errors;
    for (auto* r : newRoots) {
        // A new root may hang below an object that already exists, whose state then counts.
        // Without a parent it is treated as being under an active one.
        Transform* p = r->transform().parent();
        SceneLoaderRecomputeLoaded(*r, p ? p->gameObject().activeInHierarchy() : true);
    }
    mWorld.NoteLoadErrors(mErrors);
    mWorld.mLoadingDepth--;
    mWorld.AwakeObjects(mCreated);
}

// True means the document had the right shape; errors in single objects are logged and counted but
// don't fail the load. The shape is checked before mLoadingDepth is raised, so the early return
// has nothing to undo.
bool SceneLoader::LoadScene(const Json& doc, const std::string& file) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        mWorld.log().Error(file + ": a scene needs an 'objects' list");
        mWorld.NoteLoadErrors(1);
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") {
            mWorld.log().Error(file + ": unknown key '" + it.key() + "'");
            ++mErrors;
        }
    mWorld.mLoadingDepth++;
    Scope& scope = NewScope(nullptr);
    for (auto& node : doc["objects"]) {
        // Roots are collected as they are built and searched only in Finish, so an object can
        // refer to one that comes later in the file.
        GameObject* go = BuildNode(node, nullptr, scope, file, "", 0);
        if (go) scope.roots.push_back(go);
    }
    Finish(scope.roots);
    return true;
}

// Position and rotation are optional, and a null pointer keeps what the template gives. Returns
// null if the root could not be built.
GameObject* SceneLoader::InstantiateTemplate(const Template& t, Transform* parent, const Vector3* position,
                                             const Quaternion* rotation) {
    mWorld.mLoadingDepth++;
    Scope& scope = NewScope(nullptr);
    std::string file = t.assetPath.empty() ? std::string("(template)") : t.assetPath + ".json";
    // The template counts as being built, so a node inside it that includes the same path is
    // caught as a cycle.
    if (!t.assetPath.empty()) mTemplateStack.push_back(t.assetPath);
    GameObject* root = BuildNode(t.root, parent, scope, file, "", 0);
    if (!t.assetPath.empty()) mTemplateStack.pop_back();
    if (root) {
        scope.templateRoot = root;
        // Applied before Finish, so the objects wake at their final place.
        if (position) root->transform().SetPosition(*position);
        if (rotation) root->transform().SetRotation(*rotation);
    }
    // Called even when there is no root, because it also lowers mLoadingDepth again.
    Finish(root ? std::vector<GameObject*>{root} : std::vector<GameObject*>{});
    return root;
}

// Writes an object and its children in the form BuildNode reads. Tag, layer and active are left
// out at their usual values, but component fields are written in full.
Json SceneLoader::Serialize(const GameObject& go, WriteContext& ctx) {
    Json n = Json::object();
    n["name"] = go.name;
    if (go.tag != "Untagged") n["tag"] = go.tag;
    if (go.layer() != 0) n["layer"] = go.layer();
    if (!go.activeSelf()) n["active"] = false;
    Json comps = Json::array();
    for (auto& c : go.components()) {
        const ComponentTypeInfo* type = c->GetTypeInfo();
        // A component without type information has no name to read it back by, so it is left out.
        if (!type) continue;
        Json cj = Json::object();
        for (auto& f : type->fields) cj[f.name] = f.write(c.get(), ctx);
        // The transform gets its own key because ReadComponents refuses it in the list.
        if (dynamic_cast<Transform*>(c.get())) {
            n["transform"] = cj;
            continue;
        }
        cj["type"] = type->name;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
        comps.push_back(cj);
    }
    if (!comps.empty()) n["components"] = comps;
    Json children = Json::array();
    for (auto* ch : go.transform().children())
        if (!ch->gameObject().IsDestroyPending()) children.push_back(Serialize(ch->gameObject(), ctx));
    if (!children.empty()) n["children"] = children;
    return n;
}

// Copies by serialising the original and instantiating the result as a template, so a copy holds
// what the reflected fields and node keys can express.
GameObject* SceneLoader::Clone(const GameObject& original, Transform* parent) {
    WriteContext wc;
    const Transform& root = original.transform();
    // References inside the copied tree become paths relative to its root, so they point at the
    // matching object in the copy. Those to objects outside become "@" and the instance id, and
    // keep pointing at the same live object.
    wc.pathOf = [&root](const GameObject* target) -> std::string {
        if (!target->transform().IsChildOf(root)) return "@" + std::to_string(target->InstanceId());
        std::string p;
        // Walks up from the target until it reaches the root, which the IsChildOf test guarantees
        // will happen. For a root "Map", the object "Map/Pins/Red" gives "Pins/Red", and the root
        // itself gives ".".
        for (const Transform* t = &target->transform(); t != &root; t = t->parent())
            p = t->gameObject().name + (p.empty() ? "" : "/" + p);
        return p.empty() ? "." : p;
    };
    Template t;
    t.root = Serialize(original, wc);
    t.root["name"] = original.name + "(Clone)";
    // Not a file that gets loaded, only a label that shows up in error messages.
    t.assetPath = "(copy of " + original.name + ")";
    // The pose is read from the original and set on the copy after it is attached, so a different
    // parent doesn't shift it.
    Vector3 pos = original.transform().position();
    Quaternion rot = original.transform().rotation();
    return InstantiateTemplate(t, parent, &pos, &rot);
}

}  // namespace engine
