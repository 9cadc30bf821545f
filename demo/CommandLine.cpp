// CommandLine.cpp: the demo's arguments and the texts for --help and --version.
#include "CommandLine.h"

#include <cstdio>

#ifndef VEXLOR_VERSION
// A build that defines VEXLOR_VERSION itself must give it as a quoted string literal, because
// VersionText joins it to its neighbours by literal concatenation.
#define VEXLOR_VERSION "unknown"
#endif

namespace vexlor {

namespace {

// A lone "-" and an empty argument are too short to be options, so ParseCommandLine takes them as
// the picture.
bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// Starts from a fresh line, so assigning the result drops any picture or file name read before the
// mistake.
TCommandLine Mistake(std::string error) {
    TCommandLine line;
    line.Action = TCommandLine::TAction::Mistake;
    line.Error = std::move(error);
    return line;
}

// Writes the whole text to standard output; false when it could not (a closed
// pipe, a full disk), so that the exit code says so.
bool Print(const std::string& text) {
    // fwrite may only fill the stdio buffer, so a failed write can first show up in fflush; both
    // must succeed.
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return true;
    std::fputs("vexlor: cannot write to standard output\n", stderr);
    return false;
}

}  // namespace

// One pass over the arguments. The first mistake is the one kept, yet the loop goes on after it,
// because a later --help or --version still replaces it.
TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments) {
    TCommandLine line;
    bool optionsEnded = false;
    bool havePicture = false;
    bool wantScreenshotFile = false;
    for (const std::string& argument : Arguments) {
        // Tested before IsOption, so the argument after --screenshot is its file whatever it looks
        // like: "--screenshot --help" names a file "--help" and shows no help.
        if (wantScreenshotFile) {
            wantScreenshotFile = false;
            line.Screenshot = argument;
            continue;
        }
        if (!optionsEnded && IsOption(argument)) {
            // Help and version win over everything else on the line, as they
            // open no window.
            if (argument == "--help" || argument == "-h") return TCommandLine{TCommandLine::TAction::Help, {}, {}, {}};
            if (argument == "--version") return TCommandLine{TCommandLine::TAction::Version, {}, {}, {}};
            // Only the first "--" is dropped. After it a name such as "-a.bmp" can be the picture,
            // and a second "--" would be one too.
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            if (argument == "--screenshot") {
                wantScreenshotFile = true;
                continue;
            }
            // rfind from position 0 can match only at the start, which makes this a prefix test.
            if (argument.rfind("--screenshot=", 0) == 0) {
                // "--screenshot=" is 13 characters long, so "--screenshot=a.png" leaves "a.png".
                // When the option is repeated, the last file wins.
                line.Screenshot = argument.substr(13);
                if (line.Screenshot.empty() && line.Action != TCommandLine::TAction::Mistake)
                    line = Mistake("option '--screenshot' needs a FILE");
                continue;
            }
            if (line.Action != TCommandLine::TAction::Mistake) line = Mistake("unknown option '" + argument + "'");
            continue;
        }
        if (havePicture) {
            if (line.Action != TCommandLine::TAction::Mistake) line = Mistake("only one PICTURE can be shown");
            continue;
        }
        // A flag of its own, since Picture may be empty after an empty argument, which still
        // counts as the one picture allowed.
        havePicture = true;
        line.Picture = argument;
    }
    // Still set here only when --screenshot was the last argument, with no file after it.
    if (wantScreenshotFile && line.Action != TCommandLine::TAction::Mistake)
        line = Mistake("option '--screenshot' needs a FILE");
    // Arguments read after the mistake may have filled these fields again, so they are emptied and
    // the caller gets only Error.
    if (line.Action == TCommandLine::TAction::Mistake) {
        line.Picture.clear();
        line.Screenshot.clear();
    }
    return line;
}

// The exit statuses listed in this text include those HandleCommandLine returns, so the two must
// change together.
std::string HelpText() {
    return "Usage: vexlor [--screenshot FILE] [PICTURE]\n"
           "Shows a lit, spinning cube with PICTURE (BMP, JPEG, PNG or WebP) on its\n"
           "faces, upright as its camera's EXIF orientation says; without PICTURE,\n"
           "tekstura.bmp in the working directory. A picture that cannot be shown\n"
           "gets a box, and one line on standard error saying why.\n"
           "\n"
           "Mouse: left drag turns the scene, right drag moves it, the wheel zooms.\n"
           "Keys: 0-7 lights, +/- ambient light, A antialiasing, B blending, M fog,\n"
           "N room box, T the 2D texturing switch (the cube is textured in every\n"
           "frame regardless; T affects only the room box of the frame it draws),\n"
           "Enter maximise, F1 information, Esc quit. While Shift, Ctrl, Alt or a\n"
           "mouse button is held the digits, +/- and letters do nothing; Enter, Esc\n"
           "and F1 still work, except with Alt.\n"
           "\n"
           "  -h, --help            show this help and exit\n"
           "      --version         show the version and exit\n"
           "      --screenshot FILE save the first frame as a PNG file and exit\n"
           "                        (no window manager or screen needed:\n"
           "                        SDL_VIDEODRIVER=offscreen works without a display)\n"
           "\n"
           "On a display nobody sees (SDL_VIDEODRIVER=offscreen or dummy) message\n"
           "boxes go to standard error and the demo ends after its first frame.\n"
           "\n"
           "Exit status: 0 when the demo ends normally (Esc, the window closed,\n"
           "SIGTERM, SIGINT, SIGHUP, SIGQUIT, its first frame on a display nobody\n"
           "sees) and after --help and --version; 1 without a display or when it is\n"
           "lost, without OpenGL on a display nobody sees, when the screenshot cannot\n"
           "be saved, or when standard output cannot be written; 2 for a mistake on\n"
           "the command line.\n";
}

std::string VersionText() { return "vexlor " VEXLOR_VERSION "\n"; }

int HandleCommandLine(int argc, char** argv, std::string& Picture, std::string& Screenshot) {
    // With argc 0 there is no program name to skip, and starting at argv + 1 would put the start
    // of the range past its end.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const TCommandLine line = ParseCommandLine(arguments);
    switch (line.Action) {
    case TCommandLine::TAction::Help: return Print(HelpText()) ? 0 : 1;
    case TCommandLine::TAction::Version: return Print(VersionText()) ? 0 : 1;
    case TCommandLine::TAction::Mistake:
        // The error can quote the user's argument, so it is passed through %s and a percent sign
        // in it is printed as it stands.
        std::fprintf(stderr, "vexlor: %s (see vexlor --help)\n", line.Error.c_str());
        return 2;
    case TCommandLine::TAction::Run: break;
    }
    // Reached only for Run; on the other paths the caller's strings stay untouched. main goes on
    // only for a negative result, which -1 gives.
    Picture = line.Picture;
    Screenshot = line.Screenshot;
    return -1;
}

}  // namespace vexlor
