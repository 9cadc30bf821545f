// SdlAssumptions.h (internal to the SDL backend): what the backend relies on
// in SDL beyond its documented API, each behaviour named once, with the SDL
// version it was checked with, the file that relies on it and the test that
// fails when SDL stops doing it.
//
// The running SDL's version is read when the video starts. Each behaviour
// is vouched for only on the versions it was checked with; on any other SDL
// (a newer one, or SDL 3 under the SDL 2 API) the code that relies on it
// takes its plain path instead: what SDL's documented calls give, slower or
// less exact, but never wrong.
//
// A few entries are faults of the checked SDL that a documented hint steers
// clear of; such a hint is given on every version, harmless where the fault
// is gone, and the entry keeps the test that shows the fault.
//
// The list makes the enum and the table below, so the two cannot drift apart.
//   X(identity, what SDL does, file that relies on it, test that checks it)
#pragma once

#define VEXLOR_SDL_ASSUMPTIONS(X)                                                                                  \
    X(PlacementWaits,                                                                                              \
      "on X11, SDL_SetWindowPosition and SDL_SetWindowSize of a shown window wait for the window manager in "      \
      "loops of sleeps, up to 100 ms each",                                                                        \
      "X11Frame.cpp", "x11_tests: SdlAssumptions.SdlPlacesAShownWindowByWaitingForTheWindowManager")               \
    X(ShowWaitsForTheMap,                                                                                          \
      "on X11, SDL_ShowWindow returns once the window is mapped, but SDL learns its place and size only from "     \
      "the events it reads next",                                                                                  \
      "SdlDriverPath.cpp", "x11_tests: SdlAssumptions.SdlShowsAWindowByWaitingForItsMap")                              \
    X(StampsUserTime, "on X11, SDL sets _NET_WM_USER_TIME on a window from each key press and click in it",       \
      "X11Dialog.cpp", "x11_tests: SdlAssumptions.SdlStampsAWindowWithTheTimeOfAKeyPressInIt")                     \
    X(EglOnX11, "on X11, SDL_HINT_VIDEO_X11_FORCE_EGL makes OpenGL windows EGL's; without it SDL loads GLX",       \
      "SdlDriverPath.cpp", "x11_tests: X11Window.AnOpenGLWindowsContextIsGLXsWhereEGLWouldCopyUnlessTheUserAsks")\
    X(WaylandLossIsAQuit,                                                                                          \
      "on Wayland, a compositor that goes away comes as SDL_QUIT, the window's wl_display failed",                 \
      "SdlDriverPath.cpp", "e2e_display_lost: Wayland cases")                                                      \
    X(ClientSideAnswerLosesTheWindow,                                                                              \
      "on Wayland, SDL asks for decorations through xdg-decoration unless libdecor is preferred; a compositor "   \
      "that answers client-side makes it destroy the window's toplevel to switch to libdecor, and it never "      \
      "makes another: the window is never seen",                                                                  \
      "SdlDriverPath.cpp", "e2e_wayland_cage: the window is shown")                                               \
    X(WakeUpsGoToTheNewestWindow,                                                                                  \
      "on X11, SDL wakes its event wait with a message to its newest window over a second connection, which the " \
      "server refuses once that window is closed",                                                                 \
      "X11Connection.cpp", "e2e_box: boxes opened and closed while the demo spins")                                \
    X(PassesRefusalsOn,                                                                                            \
      "on X11, SDL's protocol-error handler passes every refusal on to the handler it found when its video "       \
      "started, and SDL puts that one back before it closes its connections",                                      \
      "X11Connection.cpp", "x11_tests: X11Connection.AWakeUpRefusedAsTheVideoStopsDoesNotEndTheProgram")           \
    X(KeysFollowTheirX11Events,                                                                                    \
      "on X11, with SDL_SYSWMEVENT on, each X key event SDL makes a key event of comes as a window-system event "  \
      "just before it; SDL's key table follows a whole new keymap but not a switch of the layout group",          \
      "SdlDriverPath.cpp", "e2e_layouts: the switches of the group")                                               \
    X(SoftwareSurfaceKeepsItsWindow,                                                                               \
      "with SDL_HINT_FRAMEBUFFER_ACCELERATION at 0, SDL_GetWindowSurface draws through the video driver's own "    \
      "framebuffer and keeps the window it was made with (through a renderer SDL would make the window anew)",     \
      "SdlBoxWindow.cpp", "platform_tests: SdlBoxWindowTest.KeepsTheWindowItWasMadeWith")                        \
    X(HiddenWindowKnowsItsScale,                                                                                   \
      "on Wayland, a window made hidden with SDL_WINDOW_ALLOW_HIGHDPI has the output's scale in its pixel size "   \
      "before it is shown (at 1.5, 1000 units are 1500 pixels at once)",                                          \
      "SdlBoxWindow.cpp", "e2e_wayland_scaled: the box's text at the output's pixels")

namespace vexlor {

enum class TSdlAssumption {
#define VEXLOR_SDL_ASSUMPTION_ENUM(name, what, file, test) name,
    VEXLOR_SDL_ASSUMPTIONS(VEXLOR_SDL_ASSUMPTION_ENUM)
#undef VEXLOR_SDL_ASSUMPTION_ENUM
};

// The SDL versions every behaviour above was checked with: 2.26, the one
// Debian 12 ships.
inline constexpr int kCheckedSdlMajor = 2;
inline constexpr int kCheckedSdlMinor = 26;

// Reads the running SDL's version; until then, and on any version but the
// checked one, nothing is vouched for.
void ReadSdlVersion();
// Whether the running SDL is known to do what the assumption says.
bool SdlVouchesFor(TSdlAssumption assumption);
// What the assumption says, for test output.
const char* SdlAssumptionText(TSdlAssumption assumption);

}  // namespace vexlor
