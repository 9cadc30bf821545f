// The demo's command line: which arguments run it with which picture, which
// print help or the version, and which are mistakes.
#include <gtest/gtest.h>

#include "CommandLine.h"

using vexlor::ParseCommandLine;
using vexlor::TCommandLine;
using TAction = TCommandLine::TAction;

namespace {

struct Case {
    std::vector<std::string> arguments;
    TAction action;
    std::string picture;  // for Run
    std::string screenshot = "";  // for Run
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    out << "vexlor";
    for (const auto& a : c.arguments) out << " '" << a << "'";
    return out;
}

class CommandLine : public testing::TestWithParam<Case> {};

TEST_P(CommandLine, GivesTheActionAndPicture) {
    const Case& c = GetParam();
    const TCommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.Action, c.action);
    EXPECT_EQ(line.Picture, c.action == TAction::Run ? c.picture : "");
    EXPECT_EQ(line.Screenshot, c.action == TAction::Run ? c.screenshot : "");
    // A mistake says what is wrong on one line; nothing else carries a message.
    if (c.action == TAction::Mistake) {
        EXPECT_FALSE(line.Error.empty());
        EXPECT_EQ(line.Error.find('\n'), std::string::npos);
    } else {
        EXPECT_EQ(line.Error, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        // The default picture of the working directory.
        Case{{}, TAction::Run, ""},
        Case{{"/tmp/red.bmp"}, TAction::Run, "/tmp/red.bmp"},
        Case{{"pictures/photo.jpg"}, TAction::Run, "pictures/photo.jpg"},
        // A lone dash and names after "--" are pictures, not options.
        Case{{"-"}, TAction::Run, "-"},
        Case{{"--", "-odd.bmp"}, TAction::Run, "-odd.bmp"},
        Case{{"--", "--help"}, TAction::Run, "--help"},
        // An empty argument is a picture too: the loader reports it.
        Case{{""}, TAction::Run, ""},
        Case{{"--help"}, TAction::Help, ""}, Case{{"-h"}, TAction::Help, ""},
        Case{{"--version"}, TAction::Version, ""},
        // Help and version open no window, so they win over the rest of the line.
        Case{{"a.bmp", "--help"}, TAction::Help, ""}, Case{{"--bogus", "--version"}, TAction::Version, ""},
        Case{{"--bogus"}, TAction::Mistake, ""}, Case{{"-x", "a.bmp"}, TAction::Mistake, ""},
        Case{{"--HELP"}, TAction::Mistake, ""}, Case{{"a.bmp", "b.bmp"}, TAction::Mistake, ""},
        // The first frame to a file, before or after the picture, in either spelling.
        Case{{"--screenshot", "out.png", "a.bmp"}, TAction::Run, "a.bmp", "out.png"},
        Case{{"a.bmp", "--screenshot=out.png"}, TAction::Run, "a.bmp", "out.png"},
        Case{{"--screenshot", "-odd.png"}, TAction::Run, "", "-odd.png"},
        Case{{"--screenshot"}, TAction::Mistake, ""}, Case{{"--screenshot="}, TAction::Mistake, ""},
        Case{{"a.bmp", "--screenshot"}, TAction::Mistake, ""}));

TEST(CommandLineTexts, HelpNamesTheUsageAndVersionTheNumber) {
    EXPECT_EQ(vexlor::HelpText().rfind("Usage: vexlor [--screenshot FILE] [PICTURE]\n", 0), 0u);
    EXPECT_EQ(vexlor::VersionText(), "vexlor " VEXLOR_TEST_VERSION "\n");
}

}  // namespace
