/*
 * Converts the service's data to one JSON file and back. Load and Peek follow the same path: read
 * the bytes with a size limit, parse them, then let FromJson check the layout while it fills the
 * data. They differ on damage, where Load renames the file and Peek leaves it in place. Save goes
 * the other way through ToJson and replaces the whole file. It does not look at what Load
 * returned, so the caller has to hold back its writes after Unreadable.
 */
#include "game/social/local_service_store.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/save/save_file_io.h"

namespace game {

using Json = nlohmann::json;

// Inner white space is refused, not repaired: " top " gives "top", but " top ten " gives an empty
// string. A name that is already clean comes back unchanged, and FromJson relies on that to check
// the ids in the file.
std::string CleanServiceId(const std::string& id) {
    size_t b = 0, e = id.size();
    // The list is spelled out so that the answer does not depend on the C locale, as isspace
    // would.
    auto space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (b < e && space((unsigned char)id[b])) ++b;
    while (e > b && space((unsigned char)id[e - 1])) --e;
    std::string out = id.substr(b, e - b);
    if (out.empty() || out.size() > 128) return {};
    // Read as unsigned, the bytes of UTF-8 text are 0x80 and up and pass. As signed chars they
    // would be negative, fall below 0x20 and be refused as control characters.
    for (unsigned char c : out)
        if (c < 0x20 || c == 0x7f || space(c)) return {};
    return out;
}

namespace {

// Reads the file's JSON into data; false on anything that does not fit the layout.
bool FromJson(const Json& j, LocalServiceData& data, std::string& why) {
    // Each refusal uses the comma operator: it sets why, then returns false. A missing key keeps
    // its default, while a key of the wrong type refuses the whole file. Data may be partly filled
    // by then.
    if (!j.is_object()) return why = "not a JSON object", false;
    if (j.contains("currentProfile")) {
        if (!j["currentProfile"].is_string()) return why = "'currentProfile' is not a string", false;
        data.currentProfile = j["currentProfile"].get<std::string>();
    }
    if (j.contains("signedIn")) {
        if (!j["signedIn"].is_boolean()) return why = "'signedIn' is not true or false", false;
        data.signedIn = j["signedIn"].get<bool>();
    }
    if (j.contains("profiles")) {
        if (!j["profiles"].is_array()) return why = "'profiles' is not a list", false;
        for (const auto& p : j["profiles"]) {
            if (!p.is_string()) return why = "a profile name is not a string", false;
            data.profiles.push_back(p.get<std::string>());
        }
    }
    if (j.contains("leaderboards")) {
        if (!j["leaderboards"].is_object()) return why = "'leaderboards' is not an object", false;
        for (const auto& [id, board] : j["leaderboards"].items()) {
            // The id must already be in its clean form: " easy" differs from "easy", so it marks
            // the file as damaged.
            if (CleanServiceId(id) != id || !board.is_object()) return why = "leaderboard '" + id + "' is malformed", false;
            for (const auto& [player, entry] : board.items()) {
                // The contains test has to come first, because operator[] on a const object must
                // not be given a missing key. The pointer refers into j, so nothing is copied.
                const Json* score = entry.is_object() && entry.contains("score") ? &entry["score"] : nullptr;
                // Only whole numbers that fit a 64-bit score: 1e30 or 2^64 are damage, not scores.
                if (!score || !score->is_number_integer() ||
                    (score->is_number_unsigned() && score->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())))
                    return why = "leaderboard '" + id + "': the score of '" + player + "' is not a 64-bit integer", false;
                LocalScore s;
                // This cannot wrap: 9223372036854775807 passes the check above and
                // 9223372036854775808 does not.
                s.score = score->get<int64_t>();
                // A missing or odd date leaves the field empty and does not cost the player the
                // score.
                if (entry.contains("date") && entry["date"].is_string()) s.date = entry["date"].get<std::string>();
                data.leaderboards[id][player] = s;
            }
        }
    }
    if (j.contains("achievements")) {
        if (!j["achievements"].is_object()) return why = "'achievements' is not an object", false;
        for (const auto& [player, list] : j["achievements"].items()) {
            if (!list.is_object()) return why = "the achievements of '" + player + "' are malformed", false;
            for (const auto& [id, a] : list.items()) {
                if (!a.is_object()) return why = "achievement '" + id + "' is malformed", false;
                LocalAchievement s;
                // The defaults are Json values, so a missing field passes the type checks below as
                // zero, while a present one keeps its own type and is really tested.
                const Json steps = a.value("steps", Json(0)), percent = a.value("percent", Json(0.0));
                if (!steps.is_number_integer() || !percent.is_number())
                    return why = "achievement '" + id + "' has a bad step count or percentage", false;
                const int64_t st = steps.get<int64_t>();
                // Out-of-range numbers are pulled in here, not treated as damage: -5 steps become
                // 0, 3000000000 become 2147483647, and 250 percent becomes 100.
                s.steps = int(std::clamp<int64_t>(st, 0, std::numeric_limits<int>::max()));
                s.percent = std::clamp(percent.get<double>(), 0.0, 100.0);
                s.unlocked = a.value("unlocked", false);
                if (a.contains("date") && a["date"].is_string()) s.date = a["date"].get<std::string>();
                data.achievements[player][id] = s;
            }
        }
    }
    return true;
}

// The keys and nesting must match what FromJson reads: leaderboards go by board and then player,
// achievements by player and then id.
Json ToJson(const LocalServiceData& data) {
    Json j = Json::object();
    j["currentProfile"] = data.currentProfile;
    j["signedIn"] = data.signedIn;
    j["profiles"] = data.profiles;
    // Starting from an object matters when there are no boards: it is written as {}, where a
    // default Json would be written as null and refused by FromJson at the next load.
    Json boards = Json::object();
    for (const auto& [id, board] : data.leaderboards) {
        Json b = Json::object();
        for (const auto& [player, s] : board) b[player] = {{"score", s.score}, {"date", s.date}};
        boards[id] = b;
    }
    j["leaderboards"] = boards;
    Json ach = Json::object();
    for (const auto& [player, list] : data.achievements) {
        Json l = Json::object();
        for (const auto& [id, a] : list)
            l[id] = {{"steps", a.steps}, {"percent", a.percent}, {"unlocked", a.unlocked}, {"date", a.date}};
        ach[player] = l;
    }
    j["achievements"] = ach;
    return j;
}

// Moves a damaged file out of the way under a name that is not taken.
bool SetAside(const std::string& path, std::string& asidePath) {
    // Tries ".damaged", then ".damaged.1" up to ".damaged.99". Taken names are skipped, so earlier
    // damaged files are kept. The first free name decides the result, even if the rename fails.
    for (int n = 0; n < 100; ++n) {
        asidePath = path + ".damaged" + (n ? "." + std::to_string(n) : "");
        if (!FileExists(asidePath)) return std::rename(path.c_str(), asidePath.c_str()) == 0;
    }
    return false;
}

}  // namespace

StoreLoad LocalServiceStore::Load(LocalServiceData& data, engine::Log& log) {
    // Cleared first, so that Fresh and Unreadable also hand back empty data.
    data = {};
    std::vector<uint8_t> bytes;
    std::string error;
    size_t fileSize = 0;
    RemoveStaleTemporary(mPath);
    switch (ReadSaveFile(mPath, MaxFileBytes, bytes, fileSize, error)) {
        case ReadStatus::Missing: return StoreLoad::Fresh;
        case ReadStatus::Unreadable:
            log.Errorf("{}: cannot be read ({}); the game service leaves it alone and records nothing", mPath, error);
            return StoreLoad::Unreadable;
        case ReadStatus::Ok: break;
    }
    std::string why;
    bool ok = false;
    // An oversized file can still come back as Ok, so the size is judged here, before its bytes
    // are parsed.
    if (fileSize > MaxFileBytes) {
        why = "larger than " + std::to_string(MaxFileBytes) + " bytes";
    } else {
        Json j = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
        if (j.is_discarded()) why = "malformed JSON";
        else ok = FromJson(j, data, why);
    }
    if (ok) return StoreLoad::Loaded;
    // FromJson may have stored several entries before it met the bad one.
    data = {};
    std::string aside;
    // A file that cannot be moved is reported as Unreadable, not SetAside, because the next save
    // would otherwise overwrite the only copy.
    if (!SetAside(mPath, aside)) {
        log.Errorf("{}: damaged ({}) and cannot be moved aside; the game service records nothing", mPath, why);
        return StoreLoad::Unreadable;
    }
    log.Errorf("{}: damaged ({}); kept as {}, starting a new one", mPath, why, aside);
    return StoreLoad::SetAside;
}

// Makes the same checks as Load but renames and logs nothing. After false, data may hold whatever
// was read before the fault, so use it only when the result is true.
bool LocalServiceStore::Peek(LocalServiceData& data) const {
    data = {};
    std::vector<uint8_t> bytes;
    std::string error, why;
    size_t fileSize = 0;
    if (ReadSaveFile(mPath, MaxFileBytes, bytes, fileSize, error) != ReadStatus::Ok || fileSize > MaxFileBytes)
        return false;
    Json j = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    return !j.is_discarded() && FromJson(j, data, why);
}

// Writes the complete data each time, so it must hold everything worth keeping. The folder is
// synced only after the replacement succeeded; a failure is logged and returned.
bool LocalServiceStore::Save(const LocalServiceData& data, engine::Log& log) {
    const std::string text = ToJson(data).dump(1);
    std::string error;
    if (ReplaceFileAtomically(mPath, std::vector<uint8_t>(text.begin(), text.end()), error)) {
        SyncFolder(mPath);
        return true;
    }
    log.Errorf("game service: cannot save {}: {}", mPath, error);
    return false;
}

}  // namespace game
