/*
 * Reads a parsed manifest and produces one bitmap for each sprite it declares. Expand checks the
 * entries and turns them into flat Jobs, each with a final name and a pointer to its recipe in the
 * JSON document, which must therefore outlive the jobs. DrawManifest passes each job to DrawJob,
 * which picks the drawing by kind, while ManifestSprites uses the same expansion to report names
 * and sizes without drawing. Problems are raised through Fail as a ManifestError that names the
 * entry, and JSON type errors met while drawing are converted to the same form.
 */
#include "manifest.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "icons.h"
#include "shapes.h"

namespace atlasgen {

using engine::Color;
using engine::RgbaImage;
using nlohmann::json;

namespace {

// An entry must hold exactly one of these keys, and its value is the recipe. A new kind needs a
// branch in DrawJob as well.
const char* const kKinds[] = {"label", "panel", "button", "icon", "digits", "thumbnail"};
// A text given per language must have each of these, and sprites are made in this order. The check
// for unknown languages in Expand spells the codes out again, so both places change together.
const char* const kLanguages[] = {"en", "jp"};

// One sprite to draw: an entry of the manifest, narrowed to a language, a digit or a number.
struct Job {
    std::string name;
    std::string where;  // "manifest: entry #n "name"" for error lines
    std::string kind;
    // Points into the caller's document, not to a copy, so the document must stay alive and
    // unchanged while jobs are in use.
    const json* recipe = nullptr;
    std::string lang;      // "" when the entry has one text for every language
    int digit = -1;        // digit sets: 0-9, 10 = the "mugen" infinity sprite
    std::string number;    // numbered thumbnails
    // Kept apart from lang because a plain text in an entry named "..._jp" has no language variant
    // to select but still needs the Japanese font.
    std::string fontLang;  // language whose font draws the text ("" = English)
    std::string page;      // the entry's page group
};

// Marked noreturn so that functions returning a value, such as ParseColor and DrawJob, can end
// with a call to it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ManifestError(fmt::format("{}: {}", where, what));
}

// Runs before the entry has been validated, so each field is type-checked before it is read. A
// prefix wins over a name and gets a star, as in: gui.json: entry #3 "num_*". Entries count from
// 0.
std::string EntryWhere(const std::string& path, size_t index, const json& entry) {
    std::string label;
    if (entry.is_object()) {
        if (entry.contains("name") && entry["name"].is_string()) label = entry["name"].get<std::string>();
        for (const char* k : {"digits", "thumbnail"})
            if (entry.contains(k) && entry[k].is_object() && entry[k].contains("prefix") &&
                entry[k]["prefix"].is_string())
                label = entry[k]["prefix"].get<std::string>() + "*";
    }
    return label.empty() ? fmt::format("{}: entry #{}", path, index)
                         : fmt::format("{}: entry #{} \"{}\"", path, index, label);
}

// Strings are taken as they are and ranges include both ends: from 8 to 11 with 3 digits gives
// 008, 009, 010, 011. List order is kept, and duplicates aren't looked for here.
std::vector<std::string> ExpandNumbers(const std::string& where, const json& numbers) {
    std::vector<std::string> out;
    if (!numbers.is_array() || numbers.empty()) Fail(where, "\"numbers\" must be a non-empty list");
    for (const json& n : numbers) {
        if (n.is_string()) {
            out.push_back(n.get<std::string>());
        } else if (n.is_object() && n.contains("from") && n.contains("to")) {
            int from = n["from"].get<int>(), to = n["to"].get<int>(), digits = n.value("digits", 3);
            if (to < from) Fail(where, fmt::format("number range {}..{} is empty", from, to));
            // The inner braces take the width from the second argument. It is a minimum, so 1000
            // with 3 digits stays 1000.
            for (int i = from; i <= to; ++i) out.push_back(fmt::format("{:0{}}", i, digits));
        } else {
            Fail(where, "a number is a string or {\"from\", \"to\", \"digits\"}");
        }
    }
    return out;
}

// Turns entries into jobs in manifest order: a digit set gives 11 (10 without "mugen"), a
// thumbnail series one per number, a text with language variants one per language, and anything
// else one. Duplicate names pass through; DrawManifest rejects them.
std::vector<Job> Expand(const std::string& path, const json& doc) {
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array())
        throw ManifestError(path + ": needs a \"sprites\" list");
    std::vector<Job> jobs;
    const json& sprites = doc["sprites"];
    for (size_t i = 0; i < sprites.size(); ++i) {
        const json& e = sprites[i];
        std::string where = EntryWhere(path, i, e);
        if (!e.is_object()) Fail(where, "an entry is an object");
        std::string kind;
        // Only the entry's top level is searched, so an "icon" inside a button's recipe doesn't
        // count as a second kind.
        for (const char* k : kKinds)
            if (e.contains(k)) {
                if (!kind.empty()) Fail(where, fmt::format("has both \"{}\" and \"{}\"", kind, k));
                kind = k;
            }
        if (kind.empty()) Fail(where, "needs one of label, panel, button, icon, digits, thumbnail");
        const json& recipe = e[kind];
        if (!recipe.is_object()) Fail(where, fmt::format("\"{}\" must be an object", kind));
        // Holds what the jobs of one entry share; each job starts as a copy of it.
        Job base;
        base.where = where;
        base.kind = kind;
        base.recipe = &recipe;
        if (e.contains("page")) {
            if (!e["page"].is_string() || e["page"].get<std::string>().empty())
                Fail(where, "\"page\" names a group of sprites drawn together: a non-empty string");
            base.page = e["page"].get<std::string>();
        }
        if (kind == "digits") {
            std::string prefix = recipe.value("prefix", "");
            if (prefix.empty()) Fail(where, "a digit set needs a \"prefix\"");
            for (int d = 0; d <= 10; ++d) {
                // The infinity sprite comes last, so breaking out here drops just that one when
                // "mugen" is false.
                if (d == 10 && !recipe.value("mugen", true)) break;
                Job j = base;
                j.name = prefix + (d == 10 ? std::string("mugen") : std::to_string(d));
                j.digit = d;
                jobs.push_back(j);
            }
            continue;
        }
        if (kind == "thumbnail") {
            std::string prefix = recipe.value("prefix", "");
            if (prefix.empty()) Fail(where, "a thumbnail series needs a \"prefix\"");
            // A missing "numbers" is passed on as null, which ExpandNumbers rejects with its own
            // message.
            for (const std::string& n : ExpandNumbers(where, recipe.value("numbers", json()))) {
                Job j = base;
                j.name = prefix + n;
                j.number = n;
                jobs.push_back(j);
            }
            continue;
        }
        if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
            Fail(where, "needs a \"name\"");
        base.name = e["name"].get<std::string>();
        // An entry "title" with such a text becomes the sprites "title_en" and "title_jp"; no
        // plain "title" is made.
        if (recipe.contains("text") && recipe["text"].is_object()) {
            for (const char* lang : kLanguages) {
                if (!recipe["text"].contains(lang))
                    Fail(where, fmt::format("text has no \"{}\" variant", lang));
                Job j = base;
                j.name = base.name + "_" + lang;
                j.lang = lang;
                j.fontLang = lang;
                jobs.push_back(j);
            }
            // Without this a misspelt or unsupported language key would be dropped silently, since
            // the loop above only looks up the known ones.
            for (auto& [k, v] : recipe["text"].items())
                if (k != "en" && k != "jp") Fail(where, fmt::format("unknown language \"{}\" (en, jp)", k));
        } else {
            // A single-language entry named by the game's rule ("..._jp") takes the Japanese font.
            const std::string& n = base.name;
            // The name must have something before the suffix, so "_jp" alone doesn't qualify. lang
            // stays empty, which makes TextOf read the text as a plain string.
            if (n.size() > 3 && n.compare(n.size() - 3, 3, "_jp") == 0) base.fontLang = "jp";
            jobs.push_back(base);
        }
    }
    return jobs;
}

// ---- values ----

Color ParseColor(const std::string& where, const json& v, const char* field) {
    // Array components are used as given, on a scale where 1 is full intensity, and aren't
    // clamped. A missing fourth one means opaque.
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        Color c(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                v.size() == 4 ? v[3].get<float>() : 1.0f);
        return c;
    }
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Called only after the characters have been checked as hex digits and the length is
        // known, so stoi always has a valid number to read.
        auto hex = [&](size_t at, size_t n) { return std::stoi(s.substr(at, n), nullptr, 16); };
        bool ok = !s.empty() && s[0] == '#' &&
                  std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit((unsigned char)c); });
        // Dividing a single digit by 15 equals doubling it: 8 / 15 is the same as 0x88 / 255,
        // about 0.533. This short form isn't mentioned in the error text below.
        if (ok && s.size() == 4) return Color(hex(1, 1) / 15.0f, hex(2, 1) / 15.0f, hex(3, 1) / 15.0f);
        // In "#00000080" the last pair gives an alpha of 128 / 255, about 0.5. Strings of other
        // lengths fall through to the error.
        if (ok && (s.size() == 7 || s.size() == 9))
            return Color(hex(1, 2) / 255.0f, hex(3, 2) / 255.0f, hex(5, 2) / 255.0f,
                         s.size() == 9 ? hex(7, 2) / 255.0f : 1.0f);
    }
    Fail(where, fmt::format("\"{}\" is not a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])", field));
}

// A size [w, h] in GUI units (pixels of the native resolution); both above 0.
bool ReadSize(const std::string& where, const json& recipe, int& w, int& h, bool required) {
    if (!recipe.contains("size")) {
        if (required) Fail(where, "needs a \"size\" [width, height]");
        // w and h are left untouched here. Callers start them at 0, which DrawText and
        // ManifestSprites take as "no size given".
        return false;
    }
    const json& s = recipe["size"];
    if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number())
        Fail(where, "\"size\" must be [width, height]");
    // Fractions are cut off, so 0.5 becomes 0 and is refused by the check below.
    w = s[0].get<int>();
    h = s[1].get<int>();
    if (w <= 0 || h <= 0) Fail(where, fmt::format("size {} x {} must be above zero", w, h));
    return true;
}

// Label style: the named style of the manifest, then the entry's own fields over it. On a button
// "fill" and "outline" are the face's, so its text takes "textFill" and "textOutline" instead.
json MergedStyle(const std::string& where, const json& doc, const json& recipe, bool onButton = false) {
    json merged = json::object();
    if (recipe.contains("style")) {
        std::string name = recipe["style"].get<std::string>();
        if (!doc.contains("styles") || !doc["styles"].contains(name))
            Fail(where, fmt::format("unknown style \"{}\"", name));
        merged = doc["styles"][name];
    }
    // A field replaces the style's value as a whole, without merging inside it. An entry with
    // "outline": {"width": 3} loses the colour of the style's outline and gets the default black.
    for (const char* k : {"font", "fontSize", "shadow", "padding", "align", "lineSpacing"})
        if (recipe.contains(k)) merged[k] = recipe[k];
    for (const char* k : {"fill", "outline"}) {
        // Builds "textFill" from "text", "F" and "ill", then stores it under the plain key, so
        // ToTextStyle needs no special case for buttons. A named style's own "fill" still applies
        // to the text.
        std::string key = onButton ? std::string("text") + char(std::toupper(k[0])) + (k + 1) : k;
        if (recipe.contains(key)) merged[k] = recipe[key];
    }
    return merged;
}

// A font given as a string serves both languages, while an object is looked up by language. An
// empty result means the style has fonts but none for this language, which ToTextStyle reports as
// an error.
std::string FontName(const json& style, const std::string& lang) {
    std::string key = lang.empty() ? "en" : lang;
    if (style.contains("font")) {
        const json& f = style["font"];
        if (f.is_string()) return f.get<std::string>();
        if (f.is_object() && f.contains(key)) return f[key].get<std::string>();
        if (f.is_object() && f.contains("en") && lang.empty()) return f["en"].get<std::string>();
        return "";
    }
    // These are names in the font table, not files, so the command line has to supply them when a
    // manifest relies on the defaults.
    return key == "jp" ? "gothic" : "sans-bold";
}

engine::TextStyle ToTextStyle(const std::string& where, const json& st, const std::string& lang,
                              const FontTable& fonts) {
    engine::TextStyle ts;
    std::string font = FontName(st, lang);
    if (font.empty())
        Fail(where, fmt::format("no font given for language \"{}\"", lang.empty() ? "en" : lang));
    // An empty path counts as missing too. The message lists the known names so a typo is easy to
    // spot.
    auto it = fonts.find(font);
    if (it == fonts.end() || it->second.empty()) {
        std::string known;
        for (auto& [k, v] : fonts) known += (known.empty() ? "" : ", ") + k;
        Fail(where, fmt::format("missing font \"{}\" (known: {})", font, known));
    }
    ts.fontPath = it->second;
    ts.size = st.value("fontSize", 32);
    if (ts.size <= 0) Fail(where, fmt::format("font size {} must be above zero", ts.size));
    if (st.contains("fill")) ts.fill = ParseColor(where, st["fill"], "fill");
    // An outline that is present but has no width is 2 pixels wide. Without the key, the defaults
    // of TextStyle stand; the same goes for fill and shadow.
    if (st.contains("outline")) {
        const json& o = st["outline"];
        ts.outline = ParseColor(where, o.value("color", json("#000000")), "outline.color");
        ts.outlineWidth = o.value("width", 2);
    }
    if (st.contains("shadow")) {
        const json& s = st["shadow"];
        ts.shadow = ParseColor(where, s.value("color", json("#00000080")), "shadow.color");
        json off = s.value("offset", json::array({2, 2}));
        ts.shadowX = off[0].get<int>();
        ts.shadowY = off[1].get<int>();
    }
    ts.padding = st.value("padding", 2);
    std::string align = st.value("align", "center");
    // Words other than "left" and "right" mean centre.
    ts.alignment = align == "left"    ? engine::TextAlignment::Left
                   : align == "right" ? engine::TextAlignment::Right
                                      : engine::TextAlignment::Center;
    ts.lineSpacing = st.value("lineSpacing", 1.0f);
    return ts;
}

// Needs a recipe with "text". If the value has the wrong type, get throws a JSON exception that
// DrawManifest reports with the entry's name.
std::string TextOf(const Job& j) {
    const json& t = (*j.recipe)["text"];
    return j.lang.empty() ? t.get<std::string>() : t[j.lang].get<std::string>();
}

// Names missing characters by number, because they may not show on a build console: "あ!" becomes
// "U+3042 U+0021".
std::string CodePoints(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += fmt::format("{}U+{:04X}", out.empty() ? "" : " ", uint32_t(c));
    return out;
}

// Draws text, shrinking the font until it fits the box when a box is given.
RgbaImage DrawText(const std::string& where, const std::string& text, engine::TextStyle ts,
                   engine::FontCache& cache, int boxW, int boxH) {
    if (text.empty()) Fail(where, "empty text");
    std::string err;
    // Missing characters stop the build here, before anything is drawn. err is tested first
    // because the returned list means something only if the font could be read.
    std::u32string missing = cache.MissingGlyphs(ts.fontPath, text, &err);
    if (!err.empty()) Fail(where, err);
    if (!missing.empty())
        Fail(where,
             fmt::format("font {} has no glyph for {} in \"{}\"", ts.fontPath, CodePoints(missing), text));
    // Each pass lowers the size by one, so the loop ends at the latest at size 6, where the image
    // is returned even if it is still too big. A box width of 0 means no limit and returns the
    // first rendering.
    for (;;) {
        RgbaImage img = engine::RasterText(cache, text, ts, &err);
        if (img.empty()) Fail(where, err);
        if (boxW <= 0 || (img.width() <= boxW && img.height() <= boxH) || ts.size <= 6) return img;
        ts.size -= 1;
        // Keeps a thick outline from swamping small text: at size 23 a width of 4 drops to max(1,
        // 23 / 8) = 2. An outline of 0 stays 0, and text that fits at once keeps its full outline.
        ts.outlineWidth = std::min(ts.outlineWidth, std::max(1, ts.size / 8));
    }
}

RgbaImage Centred(const RgbaImage& src, int w, int h) {
    RgbaImage out(w, h);
    // With an odd remainder the spare pixel goes right or below: 11 pixels in 20 start at 4. The
    // offsets turn negative when src is larger than the target.
    out.BlendImage(src, (w - src.width()) / 2, (h - src.height()) / 2);
    return out;
}

void DrawPanel(const std::string& where, const json& recipe, RgbaImage& img) {
    int w = img.width(), h = img.height();
    float radius = recipe.value("radius", 12.0f);
    Color fill = ParseColor(where, recipe.value("fill", json("#ffffff")), "fill");
    // Without a second colour both ends of the gradient are equal, which gives a flat face.
    Color fill2 = recipe.contains("fill2") ? ParseColor(where, recipe["fill2"], "fill2") : fill;
    float bw = 0;
    Color bc(0, 0, 0, 1);
    if (recipe.contains("border")) {
        bw = recipe["border"].value("width", 2.0f);
        bc = ParseColor(where, recipe["border"].value("color", json("#000000")), "border.color");
    }
    Vector2 c(w / 2.0f, h / 2.0f), half(w / 2.0f, h / 2.0f);
    // The border is the full shape, painted first and then covered by the face, which is inset by
    // the border width. The face's radius shrinks by the same amount so the corners stay
    // concentric: 12 with a border of 2 leaves 10.
    if (bw > 0) Fill(img, RoundBox(c, half, radius), bc);
    FillGradient(img, RoundBox(c, half - Vector2(bw), std::max(0.0f, radius - bw)), fill, fill2);
    // The highlight runs from 4% to 32% of the height below the border: at h = 100 and a border of
    // 2, from 6 to 34. Its radius equals its half height, so the ends are round.
    if (recipe.value("gloss", false))
        Fill(img,
             RoundBox(Vector2(c.x, bw + h * 0.18f), Vector2(half.x - bw - radius * 0.5f, h * 0.14f),
                      h * 0.14f),
             Color(1, 1, 1, 0.25f));
}

RgbaImage DrawThumbnail(const Job& j, int w, int h) {
    const json& recipe = *j.recipe;
    RgbaImage img(w, h);
    // Placeholder art: deterministic per number, so each course reads differently at a glance.
    unsigned seed = 2166136261u;
    // Mixes the characters of the number into the seed one by one, relying on unsigned arithmetic
    // wrapping around.
    for (char ch : j.number) seed = (seed ^ (unsigned char)ch) * 16777619u;
    // Each call advances the shared seed, so adding or removing one changes the values drawn after
    // it and with them the look of existing thumbnails.
    auto rnd = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        uint32_t x = seed;  // mixed, so neighbouring numbers look different
        x ^= x >> 16;
        x *= 0x7feb352du;
        x ^= x >> 15;
        x *= 0x846ca68bu;
        x ^= x >> 16;
        // Maps 16 bits onto the range with both ends reachable, so hi itself can be returned.
        return lo + (hi - lo) * (x & 0xFFFF) / 65535.0f;
    };
    std::string style = recipe.value("kind", "course");
    Vector2 c(w / 2.0f, h / 2.0f), half(w / 2.0f, h / 2.0f);
    if (style == "pins") {
        FillGradient(img, RoundBox(c, half, 8), Color(0.16f, 0.2f, 0.32f), Color(0.08f, 0.1f, 0.18f));
        // Gives 2 to 5 rows. The limit is 3.99 because rnd can return its upper end, and 4 would
        // then allow a sixth row.
        int rows = 2 + int(rnd(0, 3.99f));
        // Leaves 8 pixels above and below the rows. With h = 116 and 4 rows a pin is 25 high and
        // 13.75 wide.
        float pinH = (h - 16.0f) / rows, pinW = pinH * 0.55f;
        IconColors pc{.fill = Color(1, 1, 1),
                      .outline = Color(0, 0, 0, 1),
                      .outlineWidth = 1,
                      .accent = Color(0.85f, 0.1f, 0.1f)};
        // Drawn once and blended repeatedly, since the pins are identical. At least 4 pixels each
        // way keeps the bitmap valid in very small thumbnails.
        RgbaImage pin = DrawIcon("pin", std::max(4, int(pinW)), std::max(4, int(pinH)), pc);
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k <= r; ++k) {
                // Row r holds r + 1 pins centred on the picture: for r = 2 the centres are at -1,
                // 0 and +1 pin widths.
                float x = c.x + (k - r / 2.0f) * pinW - pinW / 2;
                float y = 8 + r * pinH;
                img.BlendImage(pin, int(x), int(y));
            }
    } else {
        // The first character picks the land colour: "2" orange, "3" purple, and anything else,
        // including an empty number, green.
        int cls = j.number.empty() ? 0 : (j.number[0] - '0');
        Color land = cls == 2   ? Color(0.85f, 0.6f, 0.25f)
                     : cls == 3 ? Color(0.6f, 0.4f, 0.8f)
                                : Color(0.35f, 0.75f, 0.3f);
        FillGradient(img, RoundBox(c, half, 8), Color(0.5f, 0.8f, 1.0f), Color(0.15f, 0.45f, 0.8f));
        int islands = 2 + int(rnd(0, 2.99f));
        for (int i = 0; i < islands; ++i) {
            // Spreads the islands evenly from 20% to 80% of the width: three of them sit at 0.2,
            // 0.5 and 0.8.
            Vector2 p(w * (0.2f + 0.6f * i / std::max(1, islands - 1)), h * rnd(0.45f, 0.75f));
            Vector2 r(w * rnd(0.1f, 0.18f), h * rnd(0.08f, 0.14f));
            // The same ellipse 3 pixels lower is painted first, so a strip of it shows below the
            // land as a shore.
            Fill(img, Ellipse(p + Vector2(0, 3), r), Color(0.9f, 0.85f, 0.6f));
            Fill(img, Ellipse(p, r), land);
        }
        Fill(img, Ring(RoundBox(c, half - Vector2(1), 8), 1.5f), Color(1, 1, 1, 0.8f));
    }
    return img;
}

// Draws one job, choosing by kind. w and h start at 0 and stay so for a label or digit set without
// a size, which tells DrawText not to shrink the text.
RgbaImage DrawJob(const Job& j, const json& doc, const FontTable& fonts, engine::FontCache& cache) {
    const json& recipe = *j.recipe;
    int w = 0, h = 0;
    if (j.kind == "label") {
        if (!recipe.contains("text") ||
            (recipe["text"].is_string() && recipe["text"].get<std::string>().empty()))
            Fail(j.where, "empty text");
        json st = MergedStyle(j.where, doc, recipe);
        bool boxed = ReadSize(j.where, recipe, w, h, false);
        RgbaImage text =
            DrawText(j.where, TextOf(j), ToTextStyle(j.where, st, j.fontLang, fonts), cache, w, h);
        // With a size, the text is shrunk to fit and centred in a bitmap of exactly that size;
        // otherwise the bitmap is as large as the text.
        return boxed ? Centred(text, w, h) : text;
    }
    if (j.kind == "panel") {
        ReadSize(j.where, recipe, w, h, true);
        RgbaImage img(w, h);
        DrawPanel(j.where, recipe, img);
        return img;
    }
    if (j.kind == "button") {
        ReadSize(j.where, recipe, w, h, true);
        RgbaImage img(w, h);
        json face = recipe;
        // Buttons have the gloss on by default while panels don't. The recipe is copied so that
        // setting it leaves the manifest alone.
        face["gloss"] = recipe.value("gloss", true);
        DrawPanel(j.where, face, img);
        // Square faces stack the icon over the text; wide ones put it left of the text.
        bool stacked = recipe.contains("icon") && recipe.contains("text") && h * 5 >= w * 4;
        int textTop = 0, textLeft = 0;
        if (recipe.contains("icon")) {
            const json& ic = recipe["icon"];
            std::string shape = ic.value("shape", "");
            if (!IsIconShape(shape)) Fail(j.where, fmt::format("unknown icon shape \"{}\"", shape));
            // A stacked 100 x 100 face gets an icon of 55 at y = 10, so its text starts at 65. A
            // 200 x 60 face gets one of 45 at x = 7, so its text starts at 52.
            int side = stacked ? h * 11 / 20 : std::min(w, h) * 3 / 4;
            IconColors cols{
                .fill = ParseColor(j.where, ic.value("fill", json("#ffffff")), "icon.fill"),
                .accent = ParseColor(j.where, ic.value("accent", json("#333333")), "icon.accent")};
            RgbaImage icon = DrawIcon(shape, side, side, cols, ic.value("angle", 0.0f));
            int x = stacked || !recipe.contains("text") ? (w - side) / 2 : h / 8;
            int y = stacked ? h / 10 : (h - side) / 2;
            img.BlendImage(icon, x, y);
            if (stacked)
                textTop = y + side;
            else if (recipe.contains("text"))
                textLeft = x + side;
        }
        if (recipe.contains("text")) {
            json st = MergedStyle(j.where, doc, recipe, true);
            // What is left beside or below the icon, less 8 pixels at each side and 4 at top and
            // bottom. The check that follows matters because DrawText would take a width of 0 as
            // no limit.
            int boxW = w - 16 - textLeft, boxH = h - 8 - textTop;
            if (boxW <= 0 || boxH <= 0) Fail(j.where, "button too small for its text");
            RgbaImage text =
                DrawText(j.where, TextOf(j), ToTextStyle(j.where, st, j.fontLang, fonts), cache, boxW, boxH);
            int x = textLeft + (w - textLeft - text.width()) / 2;
            // Stacked text is centred in the space below the icon and then raised by a twentieth
            // of the height, which draws it closer to the icon.
            int y = stacked ? textTop + (h - textTop - text.height()) / 2 - h / 20 : (h - text.height()) / 2;
            img.BlendImage(text, x, y);
        }
        return img;
    }
    if (j.kind == "icon") {
        ReadSize(j.where, recipe, w, h, true);
        std::string shape = recipe.value("shape", "");
        if (!IsIconShape(shape)) Fail(j.where, fmt::format("unknown icon shape \"{}\"", shape));
        IconColors cols;
        cols.fill = ParseColor(j.where, recipe.value("fill", json("#ffffff")), "fill");
        if (recipe.contains("outline")) {
            cols.outline =
                ParseColor(j.where, recipe["outline"].value("color", json("#000000")), "outline.color");
            cols.outlineWidth = recipe["outline"].value("width", 2.0f);
        }
        if (recipe.contains("accent")) cols.accent = ParseColor(j.where, recipe["accent"], "accent");
        return DrawIcon(shape, w, h, cols, recipe.value("angle", 0.0f));
    }
    if (j.kind == "digits") {
        json st = MergedStyle(j.where, doc, recipe);
        engine::TextStyle ts = ToTextStyle(j.where, st, "", fonts);
        bool boxed = ReadSize(j.where, recipe, w, h, false);
        if (!boxed) {
            // Every digit shares the widest digit's cell, so counters line up column by column.
            for (int d = 0; d <= 9; ++d) {
                RgbaImage g = DrawText(j.where, std::to_string(d), ts, cache, 0, 0);
                w = std::max(w, g.width());
                h = std::max(h, g.height());
            }
        }
        if (j.digit == 10) {
            // Takes the fill and outline of the text, so the sign matches the digits beside it.
            IconColors cols{.fill = ts.fill, .outline = ts.outline, .outlineWidth = float(ts.outlineWidth)};
            // The sign is twice as wide as a digit unless told otherwise, and two thirds as high:
            // a 24 x 36 cell gives a 48 x 24 sign centred in 48 x 36.
            int iw = recipe.contains("mugenWidth") ? recipe["mugenWidth"].get<int>() : w * 2;
            if (iw <= 0) Fail(j.where, "\"mugenWidth\" must be above zero");
            int ih = std::max(4, h * 2 / 3);
            return Centred(DrawIcon("infinity", iw, ih, cols), iw, h);
        }
        return Centred(DrawText(j.where, std::to_string(j.digit), ts, cache, w, h), w, h);
    }
    if (j.kind == "thumbnail") {
        ReadSize(j.where, recipe, w, h, true);
        RgbaImage img = DrawThumbnail(j, w, h);
        if (recipe.value("caption", true)) {
            json st = MergedStyle(j.where, doc, recipe);
            // These defaults apply only if neither the named style nor the entry sets the field.
            // The size follows the picture, so a height of 90 gives 15.
            if (!st.contains("fontSize")) st["fontSize"] = std::max(8, h / 6);
            if (!st.contains("outline")) st["outline"] = json{{"color", "#000000"}, {"width", 2}};
            RgbaImage t = DrawText(j.where, j.number, ToTextStyle(j.where, st, "", fonts), cache, w, h);
            // Puts the number in the bottom right corner, 4 pixels from the side and 2 from the
            // bottom.
            img.BlendImage(t, w - t.width() - 4, h - t.height() - 2);
        }
        return img;
    }
    // Expand lets through only the kinds in kKinds, so this is reached only if one is added there
    // without a branch here.
    Fail(j.where, "unknown kind " + j.kind);
}

}  // namespace

// Lists what DrawManifest would make, in the same order, but needs no fonts. A width and height of
// 0 mean the size isn't declared and is known only after drawing.
std::vector<DeclaredSprite> ManifestSprites(const std::string& path, const json& doc) {
    std::vector<DeclaredSprite> out;
    for (const Job& j : Expand(path, doc)) {
        DeclaredSprite d{j.name, 0, 0, j.page};
        // A digit set's "mugen" sprite is as tall as its cell but wider.
        if (j.recipe->contains("size") && !(j.kind == "digits" && j.digit == 10))
            ReadSize(j.where, *j.recipe, d.width, d.height, false);
        out.push_back(d);
    }
    return out;
}

std::vector<SpriteArt> DrawManifest(const std::string& path, const json& doc, const FontTable& fonts,
                                    engine::FontCache& cache) {
    std::vector<SpriteArt> out;
    std::map<std::string, std::string> seen;
    for (const Job& j : Expand(path, doc)) {
        // Tested before drawing so a clash costs no work. It covers this manifest only; clashes
        // between manifests are for the caller to find.
        if (auto it = seen.find(j.name); it != seen.end())
            Fail(j.where, fmt::format("sprite name \"{}\" already declared by {}", j.name, it->second));
        seen[j.name] = j.where;
        try {
            out.push_back({j.name, DrawJob(j, doc, fonts, cache), j.page});
        } catch (const json::exception& e) {
            Fail(j.where, e.what());
        }
    }
    return out;
}

}  // namespace atlasgen
