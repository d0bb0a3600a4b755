/*
 * Turns the input calls a world receives into numbered events, saves them as a JSON script, and
 * reads back the header and data files of such a script. The device calls go through Add, which
 * stamps the frame about to run, while Frame stores that frame's duration and adds an event when
 * the pause state changes. Document renders a range of both, and Write puts it on disk. On the
 * replay side ReadRecordingStart checks the header and RestoreDataFiles unpacks the files.
 * SnapshotDataFolder reads the folder when called, so call it before the run changes the saves.
 */
#include "engine/input/input_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/json_text.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

namespace {

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and emits them as four 6-bit digits, with '=' for digits that
// have no input byte. "A" (65) gives n = 0x410000, digits 16 and 16, so "QQ==".
std::string Base64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The uint8_t cast comes first because char may be signed: a byte from 0x80 up would
        // otherwise sign-extend over the other bits of n.
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 2]));
        out += kBase64[(n >> 18) & 63];
        out += kBase64[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
    }
    return out;
}

// Shifts in 6 bits per digit and takes a byte out once 8 are waiting. "QQ==" gives n = 1040 with
// 12 bits, and 1040 >> 4 is 65, "A"; the 4 spare bits are dropped. Old bits falling off the top of
// n do no harm, as they have been output already.
bool FromBase64(const std::string& text, std::string& out) {
    out.clear();
    uint32_t n = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        const char* at = std::strchr(kBase64, c);
        // strchr also finds the terminating zero of kBase64, so a zero byte in the text needs its
        // own test or it would decode as digit 64.
        if (!at || c == 0) return false;
        n = (n << 6) | uint32_t(at - kBase64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((n >> bits) & 0xff);
        }
    }
    return true;
}

bool WriteWhole(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    // The temporary file sits in the target's own folder, since a rename cannot cross file
    // systems.
    const std::filesystem::path tmp = file.string() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = tmp.string() + ": cannot create";
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, hence the loop. An error or a zero result ends
        // it, and the short count then makes `ok` false.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    // The bytes must reach the disk before the rename; otherwise a crash could leave the new name
    // on incomplete contents.
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), file.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = file.string() + ": cannot write";
        return false;
    }
    return true;
}

// A data file's name as a recording may carry it: a plain name, no folders.
bool PlainName(const std::string& n) {
    // "." and ".." contain no separator, so they are tested by name; joined to a folder they would
    // mean the folder itself or its parent.
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos && n.find('\\') == std::string::npos;
}

}  // namespace

InputRecorder::InputRecorder(World& world, uint32_t seed)
    : mWorld(world), mSeed(seed), mClockStart(world.clock().NowMillis()) {}

void InputRecorder::SnapshotDataFolder(const std::filesystem::path& dir) {
    mDataFiles = Json::object();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        // file_size returns the largest value of its type on an error, so the size test also drops
        // files that cannot be measured. A file of exactly 1 MiB is kept.
        if (!entry.is_regular_file(ec) || entry.file_size(ec) > (1u << 20)) continue;
        const std::string name = entry.path().filename().string();
        if (!PlainName(name) || (name.size() > 4 && name.substr(name.size() - 4) == ".tmp")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) continue;
        mDataFiles[name] = Base64(bytes);
    }
}

InputRecorder::~InputRecorder() {
    // Input was given a bare pointer to this object by InstallInputRecorder, so it has to be
    // cleared before the object goes.
    mWorld.input().SetRecorder(nullptr);
}

// Counts as InputScriptPlayer::Apply does, so a replayed event lands on the frame it was recorded
// for.
long InputRecorder::FrameNumber() const { return long(mWorld.time().frameCount) + 1; }

void InputRecorder::Add(Event e) {
    e.frame = FrameNumber();
    mEvents.push_back(std::move(e));
}

void InputRecorder::Touch(int kind, int id, Vector2 pos) {
    // `kind` is used as the index and must be 0, 1 or 2. The names have to match kTypes in
    // input_script.cpp, or the recording will not load.
    static const char* const kTypes[] = {"touchDown", "touchMove", "touchUp"};
    Add({0, kTypes[kind], id, pos});
}
void InputRecorder::MouseMove(Vector2 pos) { Add({0, "mouseMove", 0, pos}); }
// The button number travels in Event::id; Document writes it out as "button".
void InputRecorder::MouseButton(int b, bool down, Vector2 pos) { Add({0, down ? "mouseDown" : "mouseUp", b, pos}); }
void InputRecorder::Key(const std::string& k, bool down) { Add({0, down ? "keyDown" : "keyUp", 0, {0, 0}, k}); }
void InputRecorder::PadConnection(bool c) { Add({0, c ? "padConnect" : "padDisconnect"}); }
void InputRecorder::PadButton(const std::string& b, bool down) { Add({0, down ? "padDown" : "padUp", 0, {0, 0}, b}); }
void InputRecorder::PadAxis(const std::string& a, float v) { Add({0, "padAxis", 0, {0, 0}, a, v}); }
void InputRecorder::Clear() { Add({0, "clear"}); }

void InputRecorder::Frame(float dt, bool paused) {
    const long frame = FrameNumber();
    if (long(mFrameTimes.size()) < frame) mFrameTimes.resize(size_t(frame), 0.0f);
    mFrameTimes[size_t(frame - 1)] = dt;
    // Only changes are stored. mPaused starts false, so a run that begins paused gets its event on
    // the first recorded frame.
    if (paused != mPaused) {
        mPaused = paused;
        Add({0, "applicationPause", 0, {0, 0}, {}, 0, paused});
    }
}

Json InputRecorder::Document(long from, long to) const {
    from = std::max(from, 1L);
    // The end is the last frame passed to Frame, so events already added for a frame still waiting
    // for that call are left out.
    if (to < 0) to = long(mFrameTimes.size());
    Json doc;
    doc["recorded"] = true;
    doc["seed"] = mSeed;
    doc["clockStart"] = mClockStart;
    // The files hold the state at the start of the recording, which does not fit a cut that begins
    // later.
    if (from == 1 && !mDataFiles.empty()) doc["dataFiles"] = mDataFiles;
    Json times = Json::array();
    for (long f = from; f <= to && f <= long(mFrameTimes.size()); ++f) {
        const float dt = mFrameTimes[size_t(f - 1)];
        // Equal neighbouring durations share one entry: 0.02, 0.02, 0.03 becomes [2, 0.02], [1,
        // 0.03].
        if (!times.empty() && times.back()[1].get<float>() == dt)
            times.back()[0] = times.back()[0].get<long>() + 1;
        else
            times.push_back(Json::array({1, dt}));
    }
    doc["frameTimes"] = times;
    Json events = Json::array();
    for (const Event& e : mEvents) {
        if (e.frame < from || e.frame > to) continue;
        Json j;
        j["frame"] = e.frame - from + 1;
        j["type"] = e.type;
        // rfind from position 0 can match only at the start, so this is a prefix test.
        // "padConnect", "padDisconnect" and "clear" match no branch and carry just frame and type.
        if (e.type.rfind("touch", 0) == 0) {
            j["id"] = e.id;
            j["position"] = {e.pos.x, e.pos.y};
        } else if (e.type.rfind("mouse", 0) == 0) {
            j["button"] = e.id;
            j["position"] = {e.pos.x, e.pos.y};
        } else if (e.type == "keyDown" || e.type == "keyUp") {
            j["key"] = e.name;
        } else if (e.type == "padDown" || e.type == "padUp") {
            j["button"] = e.name;
        } else if (e.type == "padAxis") {
            j["axis"] = e.name;
            j["value"] = e.value;
        } else if (e.type == "applicationPause") {
            j["paused"] = e.flag;
        }
        events.push_back(std::move(j));
    }
    doc["events"] = std::move(events);
    return doc;
}

bool InputRecorder::Write(const std::filesystem::path& file, std::string& error, long from, long to) const {
    return WriteWhole(file, Document(from, to).dump(0) + "\n", error);
}

bool ReadRecordingStart(const std::string& file, RecordingStart& out, std::string& error) {
    out = RecordingStart{};
    Json doc;
    std::string why;
    if (!ReadJsonFile(file, doc, why) || !doc.is_object()) return true;  // the script player reports it
    if (doc.contains("seed")) {
        const Json& s = doc["seed"];
        // The range is checked at 64 bits, before the narrowing to uint32_t could wrap a larger
        // number.
        if (!s.is_number_unsigned() || s.get<unsigned long long>() > 0xffffffffull) {
            error = file + ": 'seed' must be a whole number 0..4294967295";
            return false;
        }
        out.seed = uint32_t(s.get<unsigned long long>());
    }
    if (doc.contains("clockStart")) {
        if (!doc["clockStart"].is_number_integer()) {
            error = file + ": 'clockStart' must be milliseconds since 1970";
            return false;
        }
        out.clockStart = doc["clockStart"].get<int64_t>();
    }
    if (doc.contains("dataFiles")) {
        const Json& f = doc["dataFiles"];
        if (!f.is_object()) {
            error = file + ": 'dataFiles' must be an object of file names";
            return false;
        }
        for (auto it = f.begin(); it != f.end(); ++it)
            if (!PlainName(it.key()) || !it.value().is_string()) {
                error = file + ": dataFiles '" + it.key() + "': a plain file name and its base64 bytes";
                return false;
            }
        out.dataFiles = f;
    }
    return true;
}

bool RestoreDataFiles(const Json& files, const std::filesystem::path& dir, std::string& error) {
    if (!files.is_object()) return true;
    std::error_code ec;
    // All names are looked up before the first write, so a clash leaves the folder as it was.
    for (auto it = files.begin(); it != files.end(); ++it)
        if (std::filesystem::exists(dir / it.key(), ec)) {
            error = "the recording brings its own '" + it.key() + "' and " + dir.string() +
                    " has one already; replay into an empty --data-dir";
            return false;
        }
    for (auto it = files.begin(); it != files.end(); ++it) {
        std::string bytes;
        if (!PlainName(it.key()) || !it.value().is_string() || !FromBase64(it.value().get<std::string>(), bytes)) {
            error = "dataFiles '" + it.key() + "' is not base64";
            return false;
        }
        if (!WriteWhole(dir / it.key(), bytes, error)) return false;
    }
    return true;
}

InputRecorder& InstallInputRecorder(World& world, uint32_t seed) {
    auto& r = world.Add(std::make_unique<InputRecorder>(world, seed));
    world.input().SetRecorder(&r);
    return r;
}

}  // namespace engine
