// CommandLine.h: what the demo's arguments ask for (run, help, version or a
// mistake) and the texts it prints for them. Read before any window system is
// touched, so that --help and --version work without a display.
#pragma once

#include <string>
#include <vector>

namespace vexlor {

struct TCommandLine {
    enum class TAction { Run, Help, Version, Mistake };
    TAction Action = TAction::Run;
    // The picture to show; empty for the default picture of the working directory.
    std::string Picture;
    // Where --screenshot saves the first frame; empty: the demo runs as usual.
    std::string Screenshot;
    // For a mistake: one line saying what is wrong.
    std::string Error;
};

// Reads the arguments after the program's name.
TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments);

std::string HelpText();
std::string VersionText();

// Handles the command line of main(): prints help, version or the mistake and
// gives the exit code when the program ends here (0, or 2 for a mistake; 1
// when standard output cannot be written). Otherwise returns -1 and leaves
// the picture to show in Picture (empty for the default) and the file for the
// first frame in Screenshot (empty: none).
int HandleCommandLine(int argc, char** argv, std::string& Picture, std::string& Screenshot);

}  // namespace vexlor
