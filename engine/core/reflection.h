#pragma once
// Reflection: one declaration per component type or record drives JSON loading, reference
// resolution, SendMessage and the scene dump.
//
//   void Pin::Reflect(engine::TypeInfo<Pin>& t) {
//       t.Field("standAngle", &Pin::standAngle);
//       t.Method("PinDown", &Pin::PinDown);
//   }
//   ENGINE_REGISTER_COMPONENT(Pin);
//
// Records (plain structs loaded from data or nested in components) declare
// `static void Reflect(engine::RecordInfo<T>&)`. Enums get names with ENGINE_ENUM_NAMES.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

using Json = nlohmann::json;

class World;
class Log;
class Component;
class GameObject;
class Transform;

// ---- contexts -------------------------------------------------------------------------------

// Turns a reference string ("Map/Pins", "#ball", ".") into an object once every object of the
// file exists. Implemented by the scene loader.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual GameObject* Resolve(std::string_view reference) = 0;
};

struct ReadContext;
using DeferredRef = std::function<void(ReadContext&)>;

struct ReadContext {
    World* world = nullptr;     // may be null for pure data
    Log* log = nullptr;
    std::string file;           // asset path of the file being read
    std::string objectPath;     // "Root/Child" of the object being filled, empty for data
    std::string component;      // component type being filled
    std::vector<std::string> fieldStack;
    ReferenceResolver* resolver = nullptr;  // null: references are errors
    std::vector<DeferredRef>* deferred = nullptr;
    int errors = 0;

    std::string FieldPath() const;
    // Logs "<file>: object '<path>', component '<Type>', field '<f>': <message>".
    void Error(std::string_view message);
};

struct WriteContext {
    std::function<std::string(const GameObject*)> pathOf;  // for references
};

// ---- field codecs ---------------------------------------------------------------------------

template <class V, class Enable = void>
struct FieldCodec;  // Read(const Json&, V&, ReadContext&) -> bool, Write(const V&, WriteContext&) -> Json

template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

template <class T>
class RecordInfo;

template <class T>
concept ReflectedRecord = requires(RecordInfo<T>& r) { T::Reflect(r); };

std::string_view JsonKindName(const Json& j);

// ---- method calls ---------------------------------------------------------------------------

using MessageArg = std::variant<std::monostate, int, float, std::string, Ref<GameObject>>;
enum class ArgKind { None, Int, Float, String, Object };
const char* ArgKindName(ArgKind k);

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // false (and `error` set) when the argument cannot be converted.
    std::function<bool(Component&, const MessageArg&, std::string& error)> invoke;
};

// ---- records and component types --------------------------------------------------------------

template <class Erased>
struct FieldEntry {
    std::string name;
    std::function<bool(const Json&, Erased*, ReadContext&)> read;
    std::function<Json(const Erased*, WriteContext&)> write;
};

template <class Owner, class Erased>
class FieldList {
public:
    template <class C, class V>
        requires std::is_base_of_v<C, Owner>
    void Field(std::string name, V C::* member) {
        FieldEntry<Erased> f;
        f.name = std::move(name);
        f.read = [member](const Json& j, Erased* o, ReadContext& ctx) {
            return FieldCodec<V>::Read(j, static_cast<Owner*>(o)->*member, ctx);
        };
        f.write = [member](const Erased* o, WriteContext& ctx) {
            return FieldCodec<V>::Write(static_cast<const Owner*>(o)->*member, ctx);
        };
        mFields.push_back(std::move(f));
    }
    const std::vector<FieldEntry<Erased>>& Fields() const { return mFields; }
    const FieldEntry<Erased>* FindField(std::string_view name) const {
        for (auto& f : mFields)
            if (f.name == name) return &f;
        return nullptr;
    }

protected:
    std::vector<FieldEntry<Erased>> mFields;
};

template <class T>
class RecordInfo : public FieldList<T, void> {
public:
    static const RecordInfo& Get() {
        static const RecordInfo info = [] {
            RecordInfo r;
            T::Reflect(r);
            return r;
        }();
        return info;
    }
};

// Reads a JSON object into a record: unknown keys and bad values are errors naming the field,
// the rest still loads.
template <class T>
bool ReadRecord(const Json& j, T& out, ReadContext& ctx);
template <class T>
Json WriteRecord(const T& v, WriteContext& ctx);

struct ComponentTypeInfo {
    std::string name;
    bool isBehaviour = false;
    uint8_t absentHooks = 0;  // Behaviour::MissingHook bits the type is known not to have
    bool renderHooks = true;  // a Behaviour with its own OnPreRender or OnPostRender
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldEntry<Component>> fields;
    std::vector<MethodInfo> methods;

    const FieldEntry<Component>* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
};

template <class T>
class TypeInfo : public FieldList<T, Component> {
public:
    explicit TypeInfo(ComponentTypeInfo& info) : mInfo(info) {}

    template <class C, class R>
        requires std::is_base_of_v<C, T>
    void Method(std::string name, R (C::*m)()) {
        Add(std::move(name), ArgKind::None, [m](Component& c, const MessageArg&, std::string&) {
            (static_cast<T&>(c).*m)();
            return true;
        });
    }
    template <class C, class R, class A>
        requires std::is_base_of_v<C, T>
    void Method(std::string name, R (C::*m)(A)) {
        using P = std::remove_cvref_t<A>;
        constexpr ArgKind kind = KindOf<P>();
        Add(std::move(name), kind, [m](Component& c, const MessageArg& arg, std::string& err) {
            P value{};
            if (!Convert(arg, value, err)) return false;
            (static_cast<T&>(c).*m)(value);
            return true;
        });
    }
    // Takes over the fields and methods of a base class that has its own Reflect.
    template <class Base>
        requires std::is_base_of_v<Base, T>
    void Inherit() {
        ComponentTypeInfo tmp;
        TypeInfo<Base> base(tmp);
        Base::Reflect(base);
        for (auto& f : base.Fields()) this->mFields.push_back(f);
        for (auto& m : tmp.methods) mInfo.methods.push_back(m);
    }

    void Finish() {
        for (auto& f : this->mFields) mInfo.fields.push_back(f);
    }

private:
    template <class P>
    static constexpr ArgKind KindOf() {
        if constexpr (std::is_same_v<P, int> || std::is_same_v<P, bool>) return ArgKind::Int;
        else if constexpr (std::is_same_v<P, float> || std::is_same_v<P, double>) return ArgKind::Float;
        else if constexpr (std::is_same_v<P, std::string>) return ArgKind::String;
        else {
            static_assert(std::is_same_v<P, GameObject*> || std::is_same_v<P, Ref<GameObject>>,
                          "message methods take nothing, int, float, string or an object");
            return ArgKind::Object;
        }
    }
    template <class P>
    static bool Convert(const MessageArg& arg, P& out, std::string& err);
    void Add(std::string name, ArgKind kind,
             std::function<bool(Component&, const MessageArg&, std::string&)> fn) {
        mInfo.methods.push_back({std::move(name), kind, std::move(fn)});
    }
    ComponentTypeInfo& mInfo;
};

// Registry of component types by name. Types register from static initialisers; their infos are
// built on first use, so registration order across files does not matter.
class TypeRegistry {
public:
    static TypeRegistry& Instance();
    void Register(std::string name, std::type_index type, std::function<void(ComponentTypeInfo&)> build);
    const ComponentTypeInfo* Find(std::string_view name);
    const ComponentTypeInfo* Find(std::type_index type);  // null for an unregistered C++ type
    std::vector<std::string> Names() const;

private:
    struct Slot {
        std::function<void(ComponentTypeInfo&)> build;
        std::unique_ptr<ComponentTypeInfo> info;
    };
    std::map<std::string, Slot, std::less<>> mSlots;
    std::map<std::type_index, std::string> mByType;
};

template <class T>
uint8_t AbsentHooks();  // engine/core/component.h
template <class T>
bool HasRenderHooks();  // engine/core/component.h

template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        TypeRegistry::Instance().Register(name, typeid(T), [name](ComponentTypeInfo& info) {
            info.name = name;
            info.create = [] { return std::unique_ptr<Component>(new T()); };
            info.absentHooks = AbsentHooks<T>();
            info.renderHooks = HasRenderHooks<T>();
            TypeInfo<T> t(info);
            T::Reflect(t);
            t.Finish();
        });
    }
};

}  // namespace engine

#define ENGINE_REGISTER_COMPONENT(T) static const ::engine::ComponentRegistrar<T> engine_registrar_##T{#T}

// Gives an enum its names in order of value 0, 1, 2...: ENGINE_ENUM_NAMES(LimitType, "Frame", "Time")
#define ENGINE_ENUM_NAMES(E, ...)                                                    \
    template <>                                                                      \
    struct engine::EnumNames<E> {                                                    \
        static constexpr bool defined = true;                                        \
        static constexpr const char* names[] = {__VA_ARGS__};                        \
    }

#include "engine/core/reflection_codecs.h"
