#pragma once
// Parsing JSON text from data files with bounds, for every loader: a document nested deeper than
// the bound, larger than the size bound, with a number no double holds (1e400) or with a syntax
// error is refused with one message naming the file, never an exception or a deep recursion.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/reflection.h"

namespace engine {

struct JsonLimits {
    // The game's own files nest at most 16 levels; the bound keeps every recursive reader (and
    // the JSON library's copies) far from the stack's end.
    int maxDepth = 100;
    size_t maxBytes = 16u << 20;
};

// Parses `text`; on failure `error` is "<where>: <why>" and `out` is left alone.
bool ParseJsonText(std::string_view text, const std::string& where, Json& out, std::string& error,
                   const JsonLimits& limits = {});

// Reads a regular file of at most limits.maxBytes and parses it.
bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error, const JsonLimits& limits = {});

// Reads a regular file of at most `maxBytes` into `text`; false with `error` otherwise.
bool ReadTextFile(const std::filesystem::path& file, size_t maxBytes, std::string& text, std::string& error);

// The deepest nesting of arrays and objects in JSON text (strings skipped), stopping early once
// past `stopAt`.
int JsonNestingDepth(std::string_view text, int stopAt);

}  // namespace engine
