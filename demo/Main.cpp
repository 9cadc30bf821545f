// Main.cpp: the demo program. The command line is read first, before any
// window system is started; then the demo runs with its picture.
#include "CommandLine.h"
#include "Unit1.h"

using namespace vexlor;

int main(int argc, char** argv) {
    std::string picture, screenshot;
    if (const int exitCode = HandleCommandLine(argc, argv, picture, screenshot); exitCode >= 0) return exitCode;
    if (!picture.empty()) SetPicturePath(picture);
    SetScreenshotPath(screenshot);
    return ProgramEntry();
}
