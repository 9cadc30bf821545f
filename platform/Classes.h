// Classes.h: the object and component base classes, the shift-state set and the
// event types that forms and timers use.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Messages.h"

namespace vexlor {

class VEXLOR_API TObject {
public:
    virtual ~TObject() = default;
};

// A component owns the components created with it as owner and destroys them
// with itself, newest first.
class VEXLOR_API TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    // Destroys the owned components, newest first.
    void DestroyComponents();

private:
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
};

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// The set of keys and mouse buttons held with an input event.
class TShiftState {
public:
    TShiftState() = default;
    TShiftState& operator<<(TShiftStateFlag f) { FBits |= Bit(f); return *this; }
    TShiftState& operator>>(TShiftStateFlag f) { FBits &= ~Bit(f); return *this; }
    bool Contains(TShiftStateFlag f) const { return (FBits & Bit(f)) != 0; }
    bool Empty() const { return FBits == 0; }
    std::uint8_t Bits() const { return FBits; }
    friend bool operator==(TShiftState a, TShiftState b) { return a.FBits == b.FBits; }

private:
    static std::uint8_t Bit(TShiftStateFlag f) { return static_cast<std::uint8_t>(1u << f); }
    std::uint8_t FBits = 0;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;

}  // namespace vexlor
