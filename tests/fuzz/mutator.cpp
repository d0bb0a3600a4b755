/*
 * Turns valid documents and save files into damaged ones, repeatably for a given seed. A JSON
 * document is parsed, edited as a tree, dumped, and then has its placeholders replaced by raw
 * text; some results are damaged once more as plain text, and input that does not parse goes
 * straight to that step. Save bytes take a separate path with edits of their own. The paths share
 * one random generator, so the order of calls decides the output, and they append to the caller's
 * description instead of replacing it.
 */
#include "mutator.h"

#include <nlohmann/json.hpp>

namespace fuzz {

namespace {

using Json = nlohmann::json;

// Numbers written as text after the document is dumped: some no double holds, some sit on the
// edges of the integer and float types the fields use.
const char* const kEdgeNumbers[] = {
    "1e400",      "-1e400",     "1e308",       "-1e308",       "5e-324",      "1e-300",   "-0.0",
    "0",          "-1",         "2147483647",  "2147483648",   "-2147483648", "-2147483649",
    "4294967295", "4294967296", "1e19",        "18446744073709551615", "18446744073709551616",
    "-9223372036854775808", "-9223372036854775809", "3.4028235e38", "3.5e38", "1e-45", "65536",
    "255",        "256",        "0.5",         "1e10",         "-1e10",       "7",        "100000",
};

const char* const kStrings[] = {"",          "x",        "../../../../etc/passwd", "/dev/zero",
                                "Prefab/System", "Scenes/Stage100", "#nothing", ".",
                                "/", "Ball", "Num", "Stage", "Default"};

// Placeholders survive dumping as strings and are replaced by raw text afterwards.
std::string Placeholder(size_t i) {
    return "\x01" + std::to_string(i) + "\x01";
}

// Lists the node itself before its children, so the list is never empty. The pointers hold only
// until the tree changes, which is why MutateJson collects again for each operation.
void Collect(Json& j, std::vector<Json*>& out) {
    out.push_back(&j);
    if (j.is_object() || j.is_array())
        for (auto& child : j) Collect(child, out);
}

}  // namespace

std::string Mutator::MutateJson(const std::string& text, const std::string& selfPath, std::string& what) {
    // With exceptions turned off, malformed text comes back as a discarded value.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return MutateText(text, what);
    std::vector<std::string> raw;  // text for each placeholder
    const int ops = 1 + int(Below(4));
    for (int op = 0; op < ops; ++op) {
        std::vector<Json*> nodes;
        Collect(doc, nodes);
        // The root is among the nodes, so an operation can replace the whole document.
        Json& n = *nodes[Below(nodes.size())];
        switch (Below(10)) {
            case 0:
            case 1: {  // a number at or past an edge, in place of anything
                const char* num = kEdgeNumbers[Below(std::size(kEdgeNumbers))];
                raw.push_back(num);
                // The index is the entry's position in raw, which the replacement loop relies on.
                n = Placeholder(raw.size() - 1);
                what += std::string(" number:") + num;
                break;
            }
            case 2: {  // another type
                const Json swaps[] = {Json("x"), Json(true), Json(nullptr), Json::array(), Json::object(),
                                      Json::array({1, 2, 3}), Json::object({{"a", 1}}), Json(0.5), Json(-3)};
                n = swaps[Below(std::size(swaps))];
                what += " swap:" + n.dump();
                break;
            }
            case 3:  // an entry less
                if (n.is_object() && !n.empty()) {
                    auto it = n.begin();
                    std::advance(it, long(Below(n.size())));
                    // The key is read before the erase, which invalidates the iterator.
                    what += " drop:" + it.key();
                    n.erase(it);
                } else if (n.is_array() && !n.empty()) {
                    n.erase(n.begin() + long(Below(n.size())));
                    what += " drop:element";
                }
                break;
            case 4:  // an entry many times
                if (n.is_array() && !n.empty()) {
                    // Copied out first, because push_back can move the array's storage and leave a
                    // reference dangling.
                    Json e = n[Below(n.size())];
                    size_t copies = 1 + Below(64);
                    for (size_t i = 0; i < copies; ++i) n.push_back(e);
                    what += " repeat:" + std::to_string(copies);
                }
                break;
            case 5: {  // deep nesting, around the bound and far past it
                const int depths[] = {20, 60, 99, 100, 101, 1000, 100000};
                int d = depths[Below(std::size(depths))];
                // Kept as text, since Collect would otherwise recurse through as many as 100000
                // levels. Depth 2 would read [[1]].
                raw.push_back(std::string(size_t(d), '[') + "1" + std::string(size_t(d), ']'));
                n = Placeholder(raw.size() - 1);
                what += " nest:" + std::to_string(d);
                break;
            }
            case 6: {  // a template including itself, once or twice
                // A node that is not an object falls back to the root; if that is no object
                // either, nothing changes.
                Json& target = n.is_object() ? n : doc;
                if (!target.is_object()) break;
                if (!target.contains("children") || !target["children"].is_array()) target["children"] = Json::array();
                // One inclusion makes a chain, two make a tree that doubles per level: 1024 copies
                // at depth 10 if expansion followed them.
                int times = 1 + int(Below(2));
                for (int i = 0; i < times; ++i) target["children"].push_back({{"template", selfPath}});
                what += " self:" + std::to_string(times);
                break;
            }
            case 7: {  // strings that are paths, names, nothing or very long
                if (Chance(20)) {
                    // 10000 to 19999 characters.
                    n = std::string(10000 + Below(10000), 'a');
                    what += " string:long";
                } else {
                    n = kStrings[Below(std::size(kStrings))];
                    what += " string:" + n.get<std::string>();
                }
                break;
            }
            case 8:  // an enum or index given as a number
                // Half the draws give 0 to 11, the rest a full 64-bit value that may be negative.
                n = int64_t(Next() % 2 ? int64_t(Below(12)) : int64_t(Next()));
                what += " int:" + n.dump();
                break;
            default:  // a value moved somewhere else
                // The assignment takes its source by value, so copying an ancestor into its own
                // descendant works.
                n = *nodes[Below(nodes.size())];
                what += " copy";
                break;
        }
    }
    std::string out = doc.dump();
    for (size_t i = 0; i < raw.size(); ++i) {
        // Searches for the quoted, escaped form, so the quotes go too and a number stands bare in
        // the text.
        const std::string quoted = Json(Placeholder(i)).dump();
        // Copied or repeated nodes can give several matches, and a later operation may have left
        // none. The search resumes after the inserted text.
        for (size_t at = out.find(quoted); at != std::string::npos; at = out.find(quoted, at + raw[i].size()))
            out.replace(at, quoted.size(), raw[i]);
    }
    if (Chance(15)) out = MutateText(out, what);
    return out;
}

std::string Mutator::MutateText(std::string text, std::string& what) {
    switch (Below(3)) {
        case 0:
            // The new length runs from 0 to the full size, so the text may end up empty or uncut.
            text.resize(Below(text.size() + 1));
            what += " cut:" + std::to_string(text.size());
            break;
        case 1: {
            size_t flips = 1 + Below(8);
            // Each flip changes one bit, and an empty text has none to change.
            for (size_t i = 0; i < flips && !text.empty(); ++i) text[Below(text.size())] ^= char(1 << Below(8));
            what += " flips:" + std::to_string(flips);
            break;
        }
        default: {
            size_t at = Below(text.size() + 1);
            std::string junk(1 + Below(8), '\0');
            // The bytes may be zero or invalid UTF-8.
            for (auto& c : junk) c = char(Next());
            text.insert(at, junk);
            what += " insert:" + std::to_string(junk.size());
            break;
        }
    }
    return text;
}

std::vector<uint8_t> Mutator::MutateBytes(const std::vector<uint8_t>& bytes, std::string& what) {
    std::vector<uint8_t> b = bytes;
    const int ops = 1 + int(Below(3));
    for (int op = 0; op < ops; ++op) {
        switch (Below(5)) {
            case 0:
                b.resize(Below(b.size() + 1));
                what += " cut:" + std::to_string(b.size());
                break;
            case 1: {
                size_t flips = 1 + Below(16);
                for (size_t i = 0; i < flips && !b.empty(); ++i) b[Below(b.size())] ^= uint8_t(1 << Below(8));
                what += " flips:" + std::to_string(flips);
                break;
            }
            case 2: {  // an int field at an edge
                const uint32_t edges[] = {0x7fffffffu, 0x80000000u, 0xffffffffu, 1000000u, 0x3e8u, 64u, 65u, 3u, 5u};
                // The first 8 bytes are left alone here, and one whole 4-byte field must follow
                // them.
                if (b.size() < 12) break;
                // For 20 bytes there are (20 - 8) / 4 = 3 fields, at offsets 8, 12 and 16.
                size_t at = 8 + 4 * Below((b.size() - 8) / 4);
                uint32_t v = edges[Below(std::size(edges))];
                // Written low byte first: 0x7fffffff becomes ff ff ff 7f. The description shows
                // the signed value, so 0xffffffff reads -1.
                for (int i = 0; i < 4 && at + size_t(i) < b.size(); ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
                what += " int@" + std::to_string(at) + "=" + std::to_string(int32_t(v));
                break;
            }
            case 3: {  // a longer file, sometimes past the bound of what is kept
                // One time in ten 70000 to 70999 bytes, otherwise 1 to 200.
                size_t extra = Chance(10) ? 70000 + Below(1000) : 1 + Below(200);
                for (size_t i = 0; i < extra; ++i) b.push_back(uint8_t(Next()));
                what += " append:" + std::to_string(extra);
                break;
            }
            default:  // a version other than 0.0
                // The XOR changes byte 7 whatever it held, but a second draw of this case in the
                // same call turns it back.
                if (b.size() >= 8) b[7] ^= 0x3f;
                what += " version";
                break;
        }
    }
    return b;
}

}  // namespace fuzz
