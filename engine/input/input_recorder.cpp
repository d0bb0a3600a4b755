#include "engine/input/input_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

InputRecorder::InputRecorder(World& world, uint32_t seed) : mWorld(world), mSeed(seed) {}

InputRecorder::~InputRecorder() {
    mWorld.input().SetRecorder(nullptr);
}

long InputRecorder::FrameNumber() const { return long(mWorld.time().frameCount) + 1; }

void InputRecorder::Add(Event e) {
    e.frame = FrameNumber();
    mEvents.push_back(std::move(e));
}

void InputRecorder::Touch(int kind, int id, Vector2 pos) {
    static const char* const kTypes[] = {"touchDown", "touchMove", "touchUp"};
    Add({0, kTypes[kind], id, pos});
}
void InputRecorder::MouseMove(Vector2 pos) { Add({0, "mouseMove", 0, pos}); }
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
    if (paused != mPaused) {
        mPaused = paused;
        Add({0, "applicationPause", 0, {0, 0}, {}, 0, paused});
    }
}

Json InputRecorder::Document(long from, long to) const {
    from = std::max(from, 1L);
    if (to < 0) to = long(mFrameTimes.size());
    Json doc;
    doc["recorded"] = true;
    doc["seed"] = mSeed;
    Json times = Json::array();
    for (long f = from; f <= to && f <= long(mFrameTimes.size()); ++f) {
        const float dt = mFrameTimes[size_t(f - 1)];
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
    const std::string text = Document(from, to).dump(0) + "\n";
    const std::filesystem::path tmp = file.string() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = tmp.string() + ": cannot create";
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    const bool ok = done == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), file.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = file.string() + ": cannot write";
        return false;
    }
    return true;
}

InputRecorder& InstallInputRecorder(World& world, uint32_t seed) {
    auto& r = world.Add(std::make_unique<InputRecorder>(world, seed));
    world.input().SetRecorder(&r);
    return r;
}

}  // namespace engine
