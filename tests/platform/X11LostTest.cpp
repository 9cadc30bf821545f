// A broken X connection ends the program where it is found, with its one
// line and exit code 1: found by Xlib inside a call, or by the watch for the
// server's hang-up while nothing calls Xlib. The connections are broken at
// the client's end (the server lives on for the other tests), each in a
// child process of its own.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "Forms.h"

namespace {

using vexlor::Application;
using vexlor::TApplication;
using vexlor::TForm;

// Shuts down every socket the process holds: SDL's X connections among them.
void BreakEverySocket() {
    DIR* fds = opendir("/proc/self/fd");
    ASSERT_NE(fds, nullptr);
    while (dirent* entry = readdir(fds)) {
        const std::string path = std::string("/proc/self/fd/") + entry->d_name;
        char target[64] = {};
        if (readlink(path.c_str(), target, sizeof target - 1) > 0 && std::string(target).rfind("socket:", 0) == 0)
            shutdown(std::atoi(entry->d_name), SHUT_RDWR);
    }
    closedir(fds);
}

// The line, and nothing else, on standard error.
const char* const kTheLine = "^x11_tests: the display was lost \\(X11 connection to \"[^\"]*\" broken\\)\n$";

class X11Lost : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/with-x.sh";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

// Nothing calls Xlib: the watch hears the hang-up.
TEST_F(X11Lost, TheWatchEndsTheProgramWhileNothingCallsXlib) {
    EXPECT_EXIT(
        {
            TApplication application;
            if (!Application->Initialize()) std::_Exit(3);
            TForm form(nullptr);
            form.Show();
            Application->ProcessMessages();
            BreakEverySocket();
            std::this_thread::sleep_for(std::chrono::seconds(10));
            std::_Exit(4);
        },
        testing::ExitedWithCode(1), kTheLine);
}

// Before the first window nothing watches the connection: the next call
// that reaches it, inside SDL, finds the break.
TEST_F(X11Lost, XlibEndsTheProgramFromInsideTheCallThatFoundTheBreak) {
    EXPECT_EXIT(
        {
            TApplication application;
            if (!Application->Initialize()) std::_Exit(3);
            BreakEverySocket();
            TForm form(nullptr);
            form.Show();
            Application->ProcessMessages();
            std::_Exit(4);
        },
        testing::ExitedWithCode(1), kTheLine);
}

}  // namespace
