/*
 * Turns single field values into JSON and back through FieldCodec specialisations that the
 * compiler picks from the value's type. Lists, fixed arrays and records call the codec of their
 * element or field type, so nested data is handled by recursion, with ctx.fieldStack recording
 * where the reader is for error messages. A Read that cannot use its input reports through
 * ctx.Error and returns false, while its callers carry on with the remaining values. References
 * are the exception to immediate reading: their string is queued with DeferReference and the field
 * is filled in later. TypeInfo::Convert does a similar job for message arguments, without JSON.
 */
#pragma once
// Field codecs for the value kinds the data files use. Included by reflection.h.
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

// Objects and components named by a reference string are filled in after every object of the
// file exists. Defined by the scene loader.
void DeferReference(ReadContext& ctx, const Json& j, std::function<void(GameObject*, ReadContext&)> assign);
std::string ReferenceString(const GameObject* go, WriteContext& ctx);
// Defined in game_object.h (needs the complete type).
template <class T>
T* FindComponentForRef(GameObject* go);
Transform* TransformOf(GameObject* go);

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& v, ReadContext& ctx) {
        if (j.is_boolean()) { v = j.get<bool>(); return true; }
        // Files may use 0 and 1 in place of false and true. Another integer, such as 2, is
        // reported and v keeps its value.
        if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) { v = j.get<long long>() != 0; return true; }
        ctx.Error(std::string("expected a bool, got ") + std::string(JsonKindName(j)));
        return false;
    }
    static Json Write(const bool& v, WriteContext&) { return v; }
};

template <class V>
    requires(std::is_integral_v<V> && !std::is_same_v<V, bool>)
struct FieldCodec<V> {
    // Takes three number forms in turn: unsigned, signed, and a float that holds a whole number.
    // An integer outside V's range leaves v untouched, whereas a whole float outside it is clamped
    // and stored; both return false.
    static bool Read(const Json& j, V& v, ReadContext& ctx) {
        using L = std::numeric_limits<V>;
        if (j.is_number_unsigned()) {
            auto x = j.get<unsigned long long>();
            // Compared as unsigned long long, before narrowing, so 300 for an 8-bit unsigned V is
            // refused instead of wrapping to 44.
            if (x > (unsigned long long)L::max()) {
                ctx.Error("integer " + std::to_string(x) + " out of range");
                return false;
            }
            v = V(x);
            return true;
        }
        if (j.is_number_integer()) {
            auto x = j.get<long long>();
            // The x > 0 test must come before the unsigned comparison: -5 cast to unsigned long
            // long would be a huge number and look too large. For an unsigned V the minimum is 0,
            // so the first test already refuses -5.
            if (x < (long long)L::min() || (x > 0 && (unsigned long long)x > (unsigned long long)L::max())) {
                ctx.Error("integer " + std::to_string(x) + " out of range");
                return false;
            }
            v = V(x);
            return true;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            // 3.0 is taken as 3, while 3.5 falls through to the error at the end. The isfinite
            // test keeps infinity out, which would otherwise equal its own floor.
            if (std::isfinite(d) && d == std::floor(d)) {
                // A whole number written as a float; past the type's range it is clamped (the cast
                // itself would be undefined).
                if (d < double(L::min()) || d >= std::ldexp(1.0, L::digits)) {
                    // The upper bound is 2 to the power L::digits, which a double holds exactly;
                    // the maximum of a 64-bit type would be rounded up when converted. With a
                    // 32-bit int the bound is 2147483648, so 3e9 stores 2147483647 and still
                    // returns false.
                    V clamped = d < 0 ? L::min() : L::max();
                    ctx.Error("number " + j.dump() + " out of range; using " + std::to_string(clamped));
                    v = clamped;
                    return false;
                }
                v = V(d);
                return true;
            }
        }
        ctx.Error(std::string("expected an integer, got ") + std::string(JsonKindName(j)));
        return false;
    }
    static Json Write(const V& v, WriteContext&) { return v; }
};

template <class V>
    requires std::is_floating_point_v<V>
struct FieldCodec<V> {
    static bool Read(const Json& j, V& v, ReadContext& ctx) {
        if (j.is_number()) {
            double d = j.get<double>();
            // The range is checked on the double, before narrowing: 1e39 fits a double but not a
            // float, and converting it would be undefined.
            if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<V>::max())) {
                ctx.Error("not a finite number");
                return false;
            }
            v = V(d);
            return true;
        }
        ctx.Error(std::string("expected a number, got ") + std::string(JsonKindName(j)));
        return false;
    }
    static Json Write(const V& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& v, ReadContext& ctx) {
        if (j.is_string()) { v = j.get<std::string>(); return true; }
        ctx.Error(std::string("expected a string, got ") + std::string(JsonKindName(j)));
        return false;
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

// Enumerations are read by name or by number, and only values the enumeration names are taken:
// a number outside them would index past the tables built on it. Every enum a field uses needs
// ENGINE_ENUM_NAMES.
template <class E>
    requires std::is_enum_v<E>
struct FieldCodec<E> {
    static_assert(EnumNames<E>::defined, "give the enum its names with ENGINE_ENUM_NAMES");
    // Names are looked up by value, so an enum read here has to number its values 0, 1, 2 and so
    // on, in the order of its names.
    static constexpr int Count() { return int(std::size(EnumNames<E>::names)); }
    static std::string Valid() {
        std::string valid;
        for (const char* n : EnumNames<E>::names) valid += std::string(valid.empty() ? "" : ", ") + n;
        return valid;
    }
    static bool Read(const Json& j, E& v, ReadContext& ctx) {
        if (j.is_number_integer()) {
            // Non-negative numbers come as unsigned, negative ones as signed.
            bool inRange = j.is_number_unsigned() ? j.get<unsigned long long>() < (unsigned long long)Count()
                                                  : j.get<long long>() >= 0 && j.get<long long>() < Count();
            if (!inRange) {
                ctx.Error("value " + j.dump() + " is not one of 0-" + std::to_string(Count() - 1) + " (" + Valid() + ")");
                return false;
            }
            // The range test above ran on the wide type, so the value is known to be below Count()
            // and fits an int here.
            v = E(j.get<int>());
            return true;
        }
        if (j.is_string()) {
            auto s = j.get<std::string>();
            int i = 0;
            // The position of the matching name is the enum's value. The match is exact, including
            // upper and lower case.
            for (const char* n : EnumNames<E>::names) {
                if (s == n) { v = E(i); return true; }
                ++i;
            }
            ctx.Error("unknown value '" + s + "' (valid: " + Valid() + ")");
            return false;
        }
        ctx.Error(std::string("expected an enum name or number, got ") + std::string(JsonKindName(j)));
        return false;
    }
    static Json Write(const E& v, WriteContext&) {
        int i = int(v);
        // The range test keeps an unnamed value from indexing past the table; such a value is
        // written as its number.
        if (i >= 0 && i < Count()) return EnumNames<E>::names[i];
        return i;
    }
};

namespace detail {
bool ReadFloats(const Json& j, float* out, int n, ReadContext& ctx, const char* what);
}

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(const Json& j, V& v, ReadContext& ctx) {
        // Four floats cover the largest glm vector. Reading into a buffer first means v changes
        // only when the whole vector was read.
        float f[4];
        if (!detail::ReadFloats(j, f, N, ctx, "a vector")) return false;
        for (int i = 0; i < N; ++i) v[i] = f[i];
        return true;
    }
    static Json Write(const V& v, WriteContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

// Quaternions are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const Json& j, Quaternion& v, ReadContext& ctx);
    static Json Write(const Quaternion& v, WriteContext&);
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static bool Read(const Json& j, Color& v, ReadContext& ctx);
    static Json Write(const Color& v, WriteContext&);
};

template <class V>
struct FieldCodec<std::vector<V>> {
    // A value that is not a list leaves v as it was. A list replaces the old contents entirely,
    // and an element that fails to read keeps its default value or whatever its codec stored, so
    // the size still matches the file.
    static bool Read(const Json& j, std::vector<V>& v, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error(std::string("expected a list, got ") + std::string(JsonKindName(j)));
            return false;
        }
        v.clear();
        v.resize(j.size());  // sized once: deferred references keep element addresses
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            // The index is pushed before the element is read, so an error names it, as in "[2]",
            // and a deferred reference copies it along with the rest of the stack. Push and pop
            // have to stay paired.
            ctx.fieldStack.push_back("[" + std::to_string(i) + "]");
            // The &= does not short-circuit, so elements after a bad one are still read and their
            // errors show up in the same load.
            ok &= FieldCodec<V>::Read(j[i], v[i], ctx);
            ctx.fieldStack.pop_back();
        }
        return ok;
    }
    static Json Write(const std::vector<V>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<V>::Write(e, ctx));
        return a;
    }
};

template <class V, size_t N>
struct FieldCodec<std::array<V, N>> {
    // The length must be exactly N, otherwise nothing is read. Elements are read in place, so one
    // that is refused keeps its earlier value, unlike in a vector, which is cleared first.
    static bool Read(const Json& j, std::array<V, N>& v, ReadContext& ctx) {
        if (!j.is_array() || j.size() != N) {
            ctx.Error("expected a list of " + std::to_string(N) + " values");
            return false;
        }
        bool ok = true;
        for (size_t i = 0; i < N; ++i) {
            ctx.fieldStack.push_back("[" + std::to_string(i) + "]");
            ok &= FieldCodec<V>::Read(j[i], v[i], ctx);
            ctx.fieldStack.pop_back();
        }
        return ok;
    }
    static Json Write(const std::array<V, N>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<V>::Write(e, ctx));
        return a;
    }
};

template <ReflectedRecord T>
struct FieldCodec<T> {
    static bool Read(const Json& j, T& v, ReadContext& ctx) { return ReadRecord(j, v, ctx); }
    static Json Write(const T& v, WriteContext& ctx) { return WriteRecord(v, ctx); }
};

// Walks the keys of the file rather than the fields of T, so a field the file leaves out keeps the
// value already in out. An unknown key makes the result false but does not stop the other fields
// from being read.
template <class T>
bool ReadRecord(const Json& j, T& out, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error(std::string("expected an object, got ") + std::string(JsonKindName(j)));
        return false;
    }
    const auto& info = RecordInfo<T>::Get();
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.fieldStack.push_back(it.key());
        if (auto* f = info.FindField(it.key())) {
            ok &= f->read(it.value(), &out, ctx);
        } else {
            ctx.Error("unknown field");
            ok = false;
        }
        ctx.fieldStack.pop_back();
    }
    return ok;
}

// Writes each listed field, also those still at their default, so the output doesn't depend on
// what the defaults are.
template <class T>
Json WriteRecord(const T& v, WriteContext& ctx) {
    Json o = Json::object();
    for (auto& f : RecordInfo<T>::Get().Fields()) o[f.name] = f.write(&v, ctx);
    return o;
}

// References: a path string ("Map/Pins", "." for a template's root), "#id", or null for none.
template <class T>
struct FieldCodec<Ref<T>> {
    // True means the string was accepted, not that it names something; that is known only when the
    // deferred step runs. Null and the empty string clear the reference at once and queue nothing.
    static bool Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) { v.reset(); return true; }
        if (!j.is_string()) {
            ctx.Error(std::string("expected a reference string, got ") + std::string(JsonKindName(j)));
            return false;
        }
        // The queued step writes through this address, so the object or list holding v must not
        // move, be resized or be destroyed before the step has run.
        Ref<T>* target = &v;
        DeferReference(ctx, j, [target](GameObject* go, ReadContext& c) {
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = Ref<T>(go);
            } else if constexpr (std::is_same_v<T, Transform>) {
                *target = Ref<T>(TransformOf(go));
            } else {
                // Reached when T is neither GameObject nor Transform, so the path names an object
                // and the component is searched on it. If there is none, the error is reported and
                // the reference is set from a null pointer.
                T* comp = FindComponentForRef<T>(go);
                if (!comp) c.Error("the referenced object has no component of the field's type");
                *target = Ref<T>(comp);
            }
        });
        return true;
    }
    static Json Write(const Ref<T>& v, WriteContext& ctx);
};

template <class V>
bool ReadValue(const Json& j, V& out, ReadContext& ctx) {
    return FieldCodec<V>::Read(j, out, ctx);
}

// Picks the accepted argument kinds from the parameter type P at compile time. Int and float
// convert into each other, but strings and objects are never turned into numbers or the reverse.
// On failure err is set and out is left alone.
template <class T>
template <class P>
bool TypeInfo<T>::Convert(const MessageArg& arg, P& out, std::string& err) {
    if constexpr (std::is_same_v<P, int> || std::is_same_v<P, bool>) {
        if (auto* i = std::get_if<int>(&arg)) { out = P(*i); return true; }
        if (auto* f = std::get_if<float>(&arg)) {
            // Truncated like a cast, clamped where a cast would be undefined.
            if (std::isnan(*f)) { err = "needs a number, got NaN"; return false; }
            constexpr float kEdge = 2147483648.0f;
            // The edge is 2 to the power 31, exact as a float, while the largest int is not. So
            // 3e9 gives 2147483647 and -2.7 gives -2. The lower test is a plain < because
            // -2147483648 itself fits an int. For a bool the same truncation comes first, so 0.5
            // becomes false.
            out = P(*f >= kEdge ? std::numeric_limits<int>::max() : *f < -kEdge ? std::numeric_limits<int>::min() : int(*f));
            return true;
        }
        err = "needs an int argument";
        return false;
    } else if constexpr (std::is_same_v<P, float> || std::is_same_v<P, double>) {
        if (auto* f = std::get_if<float>(&arg)) { out = P(*f); return true; }
        if (auto* i = std::get_if<int>(&arg)) { out = P(*i); return true; }
        err = "needs a float argument";
        return false;
    } else if constexpr (std::is_same_v<P, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) { out = *s; return true; }
        err = "needs a string argument";
        return false;
    } else if constexpr (std::is_same_v<P, GameObject*>) {
        if (auto* r = std::get_if<Ref<GameObject>>(&arg)) { out = r->get(); return true; }
        err = "needs an object argument";
        return false;
    } else {
        // Other parameter types are assigned the reference itself, not the raw pointer that the
        // GameObject* case takes out of it.
        if (auto* r = std::get_if<Ref<GameObject>>(&arg)) { out = *r; return true; }
        err = "needs an object argument";
        return false;
    }
}

}  // namespace engine
