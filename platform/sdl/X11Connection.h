// X11Connection.h (internal to the SDL backend): the one owner of the X
// connection SDL opens, for every Xlib call of the layer. Xlib is included
// here, in X11Connection.cpp and in the two files that make calls through it:
// X11Frame.cpp (the window manager's frame, placement without SDL's waits)
// and X11Dialog.cpp (a message box as a dialog of its owner). Nothing else
// includes it (the include check holds that wall).
//
// The connection is opened with SDL's video and closed with it: its handlers
// are installed before SDL opens its connections and removed after SDL has
// closed them, and everything it learnt (the display, the atoms) is forgotten
// then, so a second application starts afresh. SDL's own protocol-error
// handler passes every refusal on to the one it found, and SDL puts that one
// back before it closes its connections (SdlAssumptions.h,
// PassesRefusalsOn): a refusal read only as they close, such as that of a
// wake-up of SDL's sent to a window closed meanwhile, still reaches ours.
//
// A broken connection ends the program where it is found (Xlib's I/O error
// handler, or the thread that waits for the server to hang up): neither
// Xlib, nor SDL, nor the OpenGL driver can go on with it. Xlib lets requests
// on a dead display pile up in a buffer nobody empties, until one does not
// fit and the caller gets a null request to fill in; SDL goes on with
// replies it never got (a null atom name into strncmp); Mesa's EGL spins for
// ever in a chunked XCB request. The program's one line is said, and it ends
// with exit code 1, without running exit handlers that would reach into the
// dead connection too.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

// Xlib's display, by the name Xlib gives it; its header stays out of here.
struct _XDisplay;

namespace vexlor {

// Xlib's ids (windows, atoms, time stamps) are unsigned longs.
using TXId = unsigned long;

// What a key gives in the layout group active at its press: its characters
// without Shift and with it, as code points; 0: none.
struct TX11KeyCharacters {
    Uint32 unshifted = 0;
    Uint32 shifted = 0;
};

// An X window as Xlib names it.
struct TX11Window {
    _XDisplay* display = nullptr;
    TXId window = 0;
};

// Whether the X server of that display (null: $DISPLAY) offers DRI3, through
// which a client's GPU buffers reach the server without a copy. Asked on a
// connection of its own, opened and closed here.
bool X11ServerOffersDri3(const char* displayName);

class TX11Connection {
public:
    // Installs the I/O and protocol error handlers, before SDL opens its
    // connections; lostLine is what a broken connection makes the program
    // say, and program the name a refused request is said under.
    TX11Connection(const std::string& program, const std::string& lostLine);
    // Stops the hang-up watch and removes the handlers, putting back those
    // there were; call it after SDL has closed its connections, or before,
    // once nothing will reach the connection any more.
    ~TX11Connection();
    TX11Connection(const TX11Connection&) = delete;
    TX11Connection& operator=(const TX11Connection&) = delete;

    // SDL is about to close its connections: the hang-up watch stops.
    void Closing();

    // The connection open now, if any.
    static TX11Connection* Current();

    // The X window behind an SDL window; none for a window of another driver.
    // The first one found also starts the watch for the server's hang-up.
    std::optional<TX11Window> WindowOf(SDL_Window* window);

    // The atom of that name, asked of the server once.
    TXId AtomOf(_XDisplay* display, const char* name);
    // Up to count items of a 32-bit property of that type (as longs, as Xlib
    // hands them); the number read, 0 when there is none.
    int ReadLongs(const TX11Window& w, TXId property, TXId type, long* out, int count);
    // Replaces (or appends to) a 32-bit property.
    void WriteLongs(const TX11Window& w, TXId property, TXId type, const long* values, int count, bool append = false);

    // Runs requests that the server may refuse without fault (the window
    // manager may unmap or destroy a window at any moment): their refusals
    // are dropped instead of ending the program, as Xlib's default answer
    // would.
    void IgnoringRefusals(_XDisplay* display, const std::function<void()>& requests);

    // SDL's window-system events, once asked for, bring each X key event just
    // before SDL's own key event for it: the last one is kept.
    void NoteEvent(const SDL_Event& e);
    // For SDL's key event: what its key gives in the group active at its
    // press (the group travels in the X event), read from the X key event
    // noted just before it; none where there was none of its kind, as for the
    // keys an input method takes.
    std::optional<TX11KeyCharacters> KeyCharactersOf(const SDL_KeyboardEvent& key);

    // Ends the program with the one line of a lost display.
    [[noreturn]] void EndWithTheDisplayLost();

private:
    friend struct TX11Handlers;
    // One line for a refused request that is not a race (X11Connection.cpp).
    void SayTheRefusal(_XDisplay* display, int errorCode, int requestCode);
    void WatchForHangUp(int connection);
    void StopWatching();

    std::string FProgram;
    std::string FLostLine;
    _XDisplay* FDisplay = nullptr;
    std::map<std::string, TXId> FAtoms;
    int FIgnoring = 0;  // nested IgnoringRefusals
    struct TNotedKey {
        _XDisplay* display;
        bool press;
        unsigned keycode;
        unsigned state;  // modifiers and layout group
    };
    std::optional<TNotedKey> FNotedKey;
    std::thread FWatch;
    int FStopWatch = -1;  // an eventfd that ends the watch
};

}  // namespace vexlor
