// Arbitrary event records through the translation into window messages and
// through the queue's load rules: no crash, no undefined behaviour, and the
// message layouts hold for whatever comes in.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "MessageQueue.h"
#include "SdlEvents.h"

using namespace vexlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TInputState state;
    TMessageQueue queue;
    HWND const window = reinterpret_cast<HWND>(0x1000);
    while (size >= sizeof(SDL_Event)) {
        SDL_Event e;
        std::memcpy(&e, data, sizeof e);
        data += sizeof e;
        size -= sizeof e;
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            // SDL only ever stores a scancode of its own enumeration.
            std::uint32_t raw;
            std::memcpy(&raw, &e.key.keysym.scancode, sizeof raw);
            e.key.keysym.scancode = static_cast<SDL_Scancode>(raw % SDL_NUM_SCANCODES);
        }
        if (auto t = TranslateEvent(e, state)) {
            const TMessage& m = t->msg;
            if (m.Msg == WM_MOUSEMOVE || m.Msg == WM_MOUSEWHEEL) {
                // Key-state flags only in the low word.
                if ((m.WParam & 0xFFFF) & ~WPARAM{0x7F}) std::abort();
            }
            if (m.Msg == WM_MOUSEMOVE && (m.WParam >> 16) != 0) std::abort();
            queue.Post({window, m, t->shift});
        }
        UpdateInputState(state, e);
    }
    while (queue.Next()) {
    }
    return 0;
}
