/*
 * Loads JSON from a file or from text in memory, refusing input that is too large or too deeply
 * nested before it is parsed. ReadJsonFile gets the bytes from ReadTextFile and hands them to
 * ParseJsonText, which measures the depth with JsonNestingDepth first. A failure returns false and
 * leaves a message in error that names the source.
 */
#include "engine/core/json_text.h"

#include <fstream>
#include <iterator>

namespace engine {

// Counts open brackets in one pass without recursion and stops once the depth passes stopAt:
// [[1],{}] gives 2. Whether brackets match is left to the parser.
int JsonNestingDepth(std::string_view text, int stopAt) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > stopAt) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

bool ParseJsonText(std::string_view text, const std::string& where, Json& out, std::string& error,
                   const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        error = where + ": " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(limits.maxBytes) + " a data file may have";
        return false;
    }
    // The scan ends one level past the limit, so the message can only say "more than".
    if (int depth = JsonNestingDepth(text, limits.maxDepth); depth > limits.maxDepth) {
        error = where + ": nested more than " + std::to_string(limits.maxDepth) + " levels deep";
        return false;
    }
    try {
        // A failed parse throws before the assignment, so out keeps its old value.
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::exception& e) {
        // parse_error for syntax, out_of_range for a number no double holds (1e400)
        error = where + ": malformed JSON: " + e.what();
    } catch (const std::exception& e) {
        error = where + ": cannot be read: " + e.what();
    }
    return false;
}

bool ReadTextFile(const std::filesystem::path& file, size_t maxBytes, std::string& text, std::string& error) {
    std::error_code ec;
    // With ec passed, a missing file gives false here instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": not a regular file";
        return false;
    }
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        return false;
    }
    if (size > maxBytes) {
        error = file.string() + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                " a data file may have";
        return false;
    }
    // Binary mode keeps line ends as stored, so the length read is comparable with the file size.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read the file";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (text.size() > maxBytes) {  // grew since the size was taken
        error = file.string() + ": more than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    return true;
}

bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error, const JsonLimits& limits) {
    std::string text;
    if (!ReadTextFile(file, limits.maxBytes, text, error)) return false;
    return ParseJsonText(text, file.string(), out, error, limits);
}

}  // namespace engine
