/// @file Classes.h
/// @brief The object and component base classes, the shift-state set and the
/// event types that forms and timers use.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Messages.h"

namespace vexlor {

/// @brief The root of the layer's classes: what an event's Sender points to.
class VEXLOR_API TObject {
public:
    /// @brief Virtual, so that any object is destroyed through a TObject pointer.
    virtual ~TObject() = default;
};

/// @brief A component owns the components created with it as owner and
/// destroys them with itself, newest first.
///
/// This is how a form owns its timer and the application its forms: whatever is
/// made with an owner needs no delete of its own. A component deleted before its
/// owner leaves the owner's list first.
///
/// @threading GUI thread only.
class VEXLOR_API TComponent : public TObject {
public:
    /// @brief A component owned by AOwner, or by nobody when AOwner is null.
    /// @param[in] AOwner The owner that will destroy it, or null.
    explicit TComponent(TComponent* AOwner);
    /// @brief Destroys the owned components, newest first, then leaves the owner's list.
    ~TComponent() override;
    /// @brief Not copyable: a component has one place in its owner's list.
    TComponent(const TComponent&) = delete;
    /// @brief Not copyable: a component has one place in its owner's list.
    TComponent& operator=(const TComponent&) = delete;

    /// @brief The owner given at construction; null for none, and once the owner
    /// has begun to destroy its components.
    TComponent* Owner() const { return FOwner; }
    /// @brief Destroys the owned components, newest first.
    void DestroyComponents();

private:
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
};

/// @brief One member of a TShiftState: a modifier key or a mouse button held
/// with an input event.
enum TShiftStateFlag {
    ssShift,  ///< Either Shift key is held.
    ssAlt,    ///< Either Alt key is held.
    ssCtrl,   ///< Either Ctrl key is held.
    ssLeft,   ///< The left mouse button is held.
    ssRight,  ///< The right mouse button is held.
    ssMiddle, ///< The middle mouse button is held.
    ssDouble  ///< The event is a double click.
};

/// @brief The set of keys and mouse buttons held with an input event.
///
/// A key handler (TForm::OnKeyDown) receives it; the demo gives its keys no
/// command while the set is not Empty().
class TShiftState {
public:
    /// @brief The empty set: nothing held.
    TShiftState() = default;
    /// @brief Adds f to the set.
    TShiftState& operator<<(TShiftStateFlag f) { FBits |= Bit(f); return *this; }
    /// @brief Takes f out of the set.
    TShiftState& operator>>(TShiftStateFlag f) { FBits &= ~Bit(f); return *this; }
    /// @brief Whether f is in the set.
    bool Contains(TShiftStateFlag f) const { return (FBits & Bit(f)) != 0; }
    /// @brief Whether nothing at all is held.
    bool Empty() const { return FBits == 0; }
    /// @brief The set as bits: bit n stands for the flag of value n.
    std::uint8_t Bits() const { return FBits; }
    /// @brief Whether both sets hold the same flags.
    friend bool operator==(TShiftState a, TShiftState b) { return a.FBits == b.FBits; }

private:
    static std::uint8_t Bit(TShiftStateFlag f) { return static_cast<std::uint8_t>(1u << f); }
    std::uint8_t FBits = 0;
};

/// @brief A plain event: TTimer::OnTimer. Sender is the object that raised it.
using TNotifyEvent = std::function<void(TObject* Sender)>;
/// @brief A key event: TForm::OnKeyDown.
///
/// Key is the virtual-key code (VK_ values, '0' to '9', 'A' to 'Z'); a handler
/// may change it, and the form's own handling then sees the changed code (0
/// for none). Shift is what was held when the key went down.
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;

}  // namespace vexlor
