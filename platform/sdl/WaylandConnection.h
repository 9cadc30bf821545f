// WaylandConnection.h (internal to the SDL backend): what the backend asks of
// the Wayland connection SDL opened, and the last-resort watch on it.
#pragma once

#include <SDL.h>

#include <atomic>
#include <string>
#include <thread>

namespace vexlor {

// True when window's Wayland connection has failed (the compositor went away).
bool WaylandConnectionLost(SDL_Window* window);

// Waits until the compositor has answered everything sent on window's
// connection so far, and whatever it sends in return to that, the events
// handed to SDL as they come; nothing on other connections.
void WaylandSettle(SDL_Window* window);

// A compositor that goes away is normally heard of at the next pump (a quit
// event, the connection failed), and the program ends through its loop. The
// watch is for when that never comes: a thread polls the connection's socket
// for the compositor's hang-up, and when the loop has not found the loss
// within a grace time after it, says the program's one line and ends it with
// exit code 1, without exit handlers (as a broken X connection does).
class TWaylandWatch {
public:
    explicit TWaylandWatch(const std::string& lostLine) : FLostLine(lostLine) {}
    ~TWaylandWatch() { StandDown(); }
    TWaylandWatch(const TWaylandWatch&) = delete;
    TWaylandWatch& operator=(const TWaylandWatch&) = delete;

    // Starts watching window's connection; once, on the first window.
    void Watch(SDL_Window* window);
    // The loop has found the loss, or the video is closing: the watch stops.
    // Where the watch has begun to end the program, this waits for the end.
    void StandDown();

private:
    enum TState { Watching, StoodDown, Ending };

    std::string FLostLine;
    std::atomic<int> FState{Watching};
    std::thread FThread;
    int FStop = -1;  // an eventfd that ends the watch
};

}  // namespace vexlor
