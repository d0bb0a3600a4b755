#pragma once
// Event types of the event bus: a name compared without regard to case, whose integer type is the
// 32-bit FNV-1a hash of its lower-case UTF-8 form. Two names whose hashes coincide share a type.
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// ASCII letters only; other bytes of the UTF-8 text are kept as they are.
std::string ToLowerName(std::string_view name);
// FNV-1a (32 bits) of the lower-case name, as a signed int.
int EventTypeHash(std::string_view name);

// Anything that can be posted: an event-data component of the scene or an object made in code.
class BaseEventData {
  public:
    virtual ~BaseEventData() = default;
    virtual int Type() const = 0;
    virtual std::string TypeName() const = 0;
};

// A type name fixed in code, kept in lower case.
class EventTypeString final : public BaseEventData {
  public:
    explicit EventTypeString(std::string_view name) : mEventType(ToLowerName(name)) {}
    int Type() const override { return EventTypeHash(mEventType); }
    std::string TypeName() const override { return mEventType; }

  private:
    std::string mEventType;
};

// The one event type fixed in code.
struct GameEventType {
    static const EventTypeString EventPinDown;  // "PinDown"
};

}  // namespace game
