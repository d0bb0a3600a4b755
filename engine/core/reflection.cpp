/*
 * Runtime support for reflection: error reporting with a field's full location, conversion of
 * rotations and colours to and from JSON, and the registry of component types. Codecs report bad
 * input through ReadContext::Error and return false, leaving the target value as it was. The
 * registry stores a build function per type at registration and runs it at the first lookup,
 * keeping the result for later ones.
 */
#include "engine/core/reflection.h"

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// Index entries start with '[' and take no dot: "limits", "[2]", "max" joins to "limits[2].max".
std::string ReadContext::FieldPath() const {
    std::string p;
    for (auto& f : fieldStack) {
        if (!p.empty() && !f.empty() && f[0] != '[') p += '.';
        p += f;
    }
    return p;
}

// The error is counted even without a log, so callers can check errors either way. Empty location
// parts are left out along with their commas.
void ReadContext::Error(std::string_view message) {
    ++errors;
    std::string line = file.empty() ? std::string("data") : file;
    line += ":";
    if (!objectPath.empty()) line += " object '" + objectPath + "'";
    if (!component.empty()) line += std::string(objectPath.empty() ? "" : ",") + " component '" + component + "'";
    std::string f = FieldPath();
    if (!f.empty()) line += std::string((objectPath.empty() && component.empty()) ? "" : ",") + " field '" + f + "'";
    line += ": ";
    line += message;
    if (log) log->Error(line);
}

std::string_view JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
        default: return "none";
    }
}

namespace detail {
// On failure some of out may already be overwritten, so the codecs here read into a local array
// and assign only on success.
bool ReadFloats(const Json& j, float* out, int n, ReadContext& ctx, const char* what) {
    if (!j.is_array() || int(j.size()) != n) {
        ctx.Error(std::string("expected ") + what + " of " + std::to_string(n) + " numbers, got " +
                  std::string(JsonKindName(j)));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        // The type test must come first, because get<double>() throws on a value such as a string.
        if (!j[size_t(i)].is_number() || !std::isfinite(j[size_t(i)].get<double>())) {
            ctx.Error(std::string("expected ") + what + " of " + std::to_string(n) + " finite numbers");
            return false;
        }
        out[i] = j[size_t(i)].get<float>();
    }
    return true;
}
}  // namespace detail

bool FieldCodec<Quaternion>::Read(const Json& j, Quaternion& v, ReadContext& ctx) {
    float e[3];
    if (!detail::ReadFloats(j, e, 3, ctx, "Euler angles")) return false;
    v = quat::Euler(e[0], e[1], e[2]);
    return true;
}

// Writes the rotation rather than the angles once typed: -10 degrees of pitch comes back as about
// 350.
Json FieldCodec<Quaternion>::Write(const Quaternion& v, WriteContext&) {
    Vector3 e = quat::ToEuler(v);
    return Json::array({e.x, e.y, e.z});
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool FieldCodec<Color>::Read(const Json& j, Color& v, ReadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // One pass per hex pair: "#FF8000" gives 1, 128 / 255 (about 0.5) and 0, while alpha
            // keeps its default of 1.
            for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
                // The loop carries on after a bad digit; the wrong value stays in c, which is used
                // only if ok holds.
                if (hi < 0 || lo < 0) ok = false;
                c[i] = float(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                v = Color(c[0], c[1], c[2], c[3]);
                return true;
            }
        }
        ctx.Error("colour '" + s + "' is not #RRGGBB or #RRGGBBAA");
        return false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // With three numbers the fourth entry stays 1, so the colour is opaque. Components are not
        // clamped to [0, 1].
        float c[4] = {1, 1, 1, 1};
        if (!detail::ReadFloats(j, c, int(j.size()), ctx, "a colour")) return false;
        v = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    ctx.Error(std::string("expected a colour, got ") + std::string(JsonKindName(j)));
    return false;
}

// Uses the list form with alpha, since hex would round each component to 1/255 steps.
Json FieldCodec<Color>::Write(const Color& v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }

const FieldEntry<Component>* ComponentTypeInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ComponentTypeInfo::FindMethod(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on the first call, so static initialisers in other source files can register before
    // this file's own statics are ready.
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Register(std::string name, std::type_index type, std::function<void(ComponentTypeInfo&)> build) {
    // The name is copied here and moved on the next line, so these two must stay in this order.
    mByType.insert_or_assign(type, name);
    // Registering a name again replaces the slot and frees its built info, which invalidates
    // pointers Find returned for it.
    mSlots[std::move(name)] = Slot{std::move(build), nullptr};
}

const ComponentTypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = mSlots.find(name);
    if (it == mSlots.end()) return nullptr;
    // Built once, then the same pointer is returned. The info is stored only after build returns,
    // so if build throws, the slot stays empty and the next lookup tries again.
    if (!it->second.info) {
        auto info = std::make_unique<ComponentTypeInfo>();
        it->second.build(*info);
        it->second.info = std::move(info);
    }
    return it->second.info.get();
}

// Goes through the name, so both lookups share one info object.
const ComponentTypeInfo* TypeRegistry::Find(std::type_index type) {
    auto it = mByType.find(type);
    return it == mByType.end() ? nullptr : Find(it->second);
}

// Names come out sorted, in map order, and listing them builds no infos.
std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, s] : mSlots) out.push_back(n);
    return out;
}

// A context for pure data has no world, so callers must handle null.
Assets* AssetsOf(ReadContext& ctx) { return ctx.world ? &ctx.world->assets() : nullptr; }

}  // namespace engine
