/*
 * Turns the command line into an AppOptions and prints the usage text, both from one table of
 * rows. ParseAppOptions walks the arguments, finds each one's row by exact name, takes a value
 * from the next argument if the row wants one, and hands it to the row's setter, which checks it
 * and writes the field. A setter that refuses leaves a reason, and the parser puts the option's
 * name and value in front of it. Parsing stops at the first error. AppUsage lists the same rows in
 * table order.
 */
#include "engine/platform/app.h"

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Accepts only text that is a number to its end: for "12abc" stol stops at position 2 of 5, so the
// result is false. Empty text and numbers too large for a long make stol throw, which also ends as
// false. `out` is written only on success.
bool ParseLong(const std::string& s, long& out) {
    try {
        size_t pos = 0;
        long v = std::stol(s, &pos);
        if (pos != s.size()) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

// Works like ParseLong, but also refuses "inf" and "nan", which stod reads without complaint. A
// NaN would slip through range checks such as `s < 0 || s > 1`, since every such comparison with
// it is false.
bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t pos = 0;
        double v = std::stod(s, &pos);
        if (pos != s.size() || !std::isfinite(v)) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

// Lets a setter give its reason and fail in a single return statement.
bool Refuse(std::string& why, const char* text) {
    why = text;
    return false;
}

// One option: its name, the value it takes ("" for a flag), its help line, and what it does to
// the options; `set` returns false with the reason (without the option's name) on a bad value.
struct OptionRow {
    const char* name;
    // Has two uses: the placeholder shown in the usage text, and the mark that tells the parser to
    // consume the next argument.
    const char* value;
    const char* help;
    // Flags receive an empty string here; their `return o.field = true` sets the field and reports
    // success at once.
    std::function<bool(AppOptions&, const std::string&, std::string& why)> set;
};

// Checks a value as the game will use it: the frame time becomes a float, so a double that passes
// as positive can still be 0 (or too small to move the clock) by the time it is used.
bool FrameTime(AppOptions& o, const std::string& v, std::string& why) {
    constexpr double kMin = 1e-4, kMax = 1.0;
    double s;
    // Both sides of the lower bound are rounded to float, so "0.0001" itself passes, while 1e-50,
    // positive as a double, becomes 0 and is refused.
    if (!ParseDouble(v, s) || !(float(s) >= float(kMin)) || s > kMax) {
        why = "must be between 0.0001 and 1 seconds";
        return false;
    }
    o.dt = s;
    return true;
}

// Built on the first call and kept until the program ends, so pointers to rows stay valid. The
// order here is the order of the usage text.
const std::vector<OptionRow>& Rows() {
    static const std::vector<OptionRow> rows = {
        {"--headless", "", "no window, null audio, fixed frame time",
         [](AppOptions& o, const std::string&, std::string&) { return o.headless = true; }},
        {"--scene", "NAME", "scene to start (default: the title, else the first course or a sample)",
         [](AppOptions& o, const std::string& v, std::string& why) {
             if (!Assets::IsSafePath(v)) return Refuse(why, "is not a scene name");
             o.scene = v;
             return true;
         }},
        {"--frames", "N", "frames to run, then exit",
         [](AppOptions& o, const std::string& v, std::string& why) {
             long n;
             // `n` has no value until ParseLong succeeds, so the range test must come second. Zero
             // is accepted.
             if (!ParseLong(v, n) || n < 0) return Refuse(why, "is not a frame count");
             o.frames = n;
             return true;
         }},
        {"--seconds", "S", "game seconds to run, then exit",
         [](AppOptions& o, const std::string& v, std::string& why) {
             double s;
             if (!ParseDouble(v, s) || s < 0) return Refuse(why, "is not a duration");
             o.seconds = s;
             return true;
         }},
        {"--dt", "S", "headless frame time (default 1/60, 0.0001..1)", FrameTime},
        {"--seed", "N", "seed the random generator and pin the wall clock",
         [](AppOptions& o, const std::string& v, std::string& why) {
             long n;
             // The range is exactly that of uint32_t, so the cast below loses nothing: 4294967295
             // is accepted and 4294967296 is refused instead of wrapping to 0.
             if (!ParseLong(v, n) || n < 0 || n > 0xFFFFFFFFL) return Refuse(why, "is not a seed");
             o.seed = uint32_t(n);
             return true;
         }},
        {"--lang", "ja|en", "language (default: the system's)",
         [](AppOptions& o, const std::string& v, std::string& why) {
             if (v != "ja" && v != "en") return Refuse(why, "must be ja or en");
             o.lang = v;
             return true;
         }},
        {"--platform", "desktop|android|ios", "platform to emulate",
         [](AppOptions& o, const std::string& v, std::string& why) {
             if (v != "desktop" && v != "android" && v != "ios") return Refuse(why, "must be desktop, android or ios");
             o.platform = v;
             return true;
         }},
        {"--data-dir", "DIR", "where saves go (default: the per-user data folder)",
         [](AppOptions& o, const std::string& v, std::string& why) {
             if (v.empty()) return Refuse(why, "is not a folder");
             o.dataDir = v;
             return true;
         }},
        {"--assets", "DIR", "asset folder (default: the built-in assets)",
         [](AppOptions& o, const std::string& v, std::string&) {
             o.assetsDir = v;
             return true;
         }},
        {"--input", "FILE", "scripted input (JSON)",
         [](AppOptions& o, const std::string& v, std::string&) {
             o.inputScript = v;
             return true;
         }},
        {"--record", "FILE", "write the run's input as a script that plays it again",
         [](AppOptions& o, const std::string& v, std::string& why) {
             if (v.empty()) return Refuse(why, "is not a file name");
             o.record = v;
             return true;
         }},
        {"--bot", "", "let the bot play", [](AppOptions& o, const std::string&, std::string&) { return o.bot = true; }},
        {"--bot-skip-tutorial", "", "the bot skips the tutorial's explanations",
         [](AppOptions& o, const std::string&, std::string&) { return o.botSkipTutorial = true; }},
        {"--bot-skill", "X", "bot skill 0..1",
         [](AppOptions& o, const std::string& v, std::string& why) {
             double s;
             if (!ParseDouble(v, s) || s < 0 || s > 1) return Refuse(why, "must be in 0..1");
             o.botSkill = s;
             return true;
         }},
        {"--bot-courses", "N", "stages the bot plays, choosing from the menus, before it quits (default 1)",
         [](AppOptions& o, const std::string& v, std::string& why) {
             long n;
             // The bounds also keep the narrowing to int below from changing the value.
             if (!ParseLong(v, n) || n < 1 || n > 1000) return Refuse(why, "must be 1..1000");
             o.botCourses = int(n);
             return true;
         }},
        {"--screenshot", "FILE", "write a PNG of one frame",
         [](AppOptions& o, const std::string& v, std::string&) {
             o.screenshot = v;
             return true;
         }},
        {"--screenshot-frame", "N", "which frame (default 1)",
         [](AppOptions& o, const std::string& v, std::string& why) {
             long n;
             if (!ParseLong(v, n) || n < 1) return Refuse(why, "is not a frame number");
             o.screenshotFrame = n;
             return true;
         }},
        {"--summary", "FILE", "write a JSON summary at exit",
         [](AppOptions& o, const std::string& v, std::string& why) {
             if (v.empty()) return Refuse(why, "is not a file name");
             o.summary = v;
             return true;
         }},
        {"--log-level", "LEVEL", "console: debug|info|warning|error|none (default warning)",
         [](AppOptions& o, const std::string& v, std::string& why) {
             LogLevel l;
             // The parsed level serves only as a check; the options keep the text.
             if (!ParseLogLevel(v, l)) return Refuse(why, "must be debug, info, warning, error or none");
             o.logLevel = v;
             return true;
         }},
        {"--log", "FILE", "also write the whole log (every level) to FILE",
         [](AppOptions& o, const std::string& v, std::string&) {
             o.logFile = v;
             return true;
         }},
        {"--window", "WxH", "window size (default 540x960)",
         [](AppOptions& o, const std::string& v, std::string& why) {
             long w, h;
             size_t x = v.find('x');
             // For "540x960" the x is at 3, giving "540" and "960". "540x" fails on the empty
             // height, and "540x960x2" fails because "960x2" is not wholly a number. The sizes are
             // compared only after both have parsed.
             if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) ||
                 w < 64 || h < 64 || w > 16384 || h > 16384)
                 return Refuse(why, "must be WIDTHxHEIGHT");
             o.windowWidth = int(w);
             o.windowHeight = int(h);
             return true;
         }},
        {"--fullscreen", "", "start fullscreen (F11 or Alt+Enter toggles)",
         [](AppOptions& o, const std::string&, std::string&) { return o.fullscreen = true; }},
        {"--fps", "N", "window frame cap (default: the display's refresh rate, 0: uncapped)",
         [](AppOptions& o, const std::string& v, std::string& why) {
             double f;
             // Zero is let through on its own because it means uncapped; other values below 1,
             // such as 0.5, are refused.
             if (!ParseDouble(v, f) || (f != 0 && (f < 1 || f > 1000)))
                 return Refuse(why, "must be 0 (uncapped) or 1 to 1000");
             // Storing even 0 makes the optional non-empty, which keeps "uncapped" distinct from
             // "not given".
             o.fps = f;
             return true;
         }},
        {"--dump-scene", "", "print the loaded scene as JSON and exit",
         [](AppOptions& o, const std::string&, std::string&) { return o.dumpScene = true; }},
    };
    return rows;
}

}  // namespace

std::string AppUsage() {
    std::string out = "usage: strike-isles [options]\n";
    auto line = [&out](const std::string& left, const char* help) {
        std::string l = "  " + left;
        // Pads the left part to 27 columns so the help texts line up, but keeps at least one space
        // after a longer one: "  --platform desktop|android|ios" has 32 characters and grows to
        // 33.
        l.resize(std::max<size_t>(l.size() + 1, 27), ' ');
        out += l + help + "\n";
    };
    for (const OptionRow& s : Rows()) line(std::string(s.name) + (*s.value ? " " : "") + s.value, s.help);
    // Has no row in the table, because the parser handles it before the lookup.
    line("--help", "this text");
    return out;
}

// Expects the arguments without the program name, since an element that matches no option is an
// error. A repeated option overwrites the earlier value. On failure the options gathered so far
// are dropped with the local object.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error, bool& help) {
    AppOptions o;
    help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Parsing goes on after a help request, so a bad option later in the line still
            // returns an error, with `help` left true.
            help = true;
            continue;
        }
        const OptionRow* row = nullptr;
        for (const OptionRow& s : Rows())
            if (a == s.name) row = &s;
        if (!row) {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
        std::string value;
        if (*row->value) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like, so "--scene --bot" passes "--bot"
            // as the scene. Advancing `i` keeps the value from being read as an option.
            value = args[++i];
        }
        std::string why;
        if (!row->set(o, value, why)) {
            // Yields, for example, "--fps: '0.5' must be 0 (uncapped) or 1 to 1000".
            error = a + ": '" + value + "' " + why;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace engine
