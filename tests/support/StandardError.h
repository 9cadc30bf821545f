// StandardError.h: what a piece of code writes to standard error, for a test
// to compare. File descriptor 2 points at a temporary file of the test's own
// while the code runs and is put back after it; a file rather than a pipe, so
// that a long text cannot fill a buffer nobody reads while the code writes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace vexlor_test {

// Standard error sent into a temporary file while it lives.
class StandardErrorRedirect {
public:
    StandardErrorRedirect() : file(std::tmpfile()), saved(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        if (file && saved >= 0 && dup2(fileno(file), STDERR_FILENO) >= 0) return;
        ADD_FAILURE() << "standard error cannot be redirected";
    }
    ~StandardErrorRedirect() {
        std::fflush(stderr);
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
        if (file) std::fclose(file);
    }
    StandardErrorRedirect(const StandardErrorRedirect&) = delete;
    StandardErrorRedirect& operator=(const StandardErrorRedirect&) = delete;

    // Everything written to standard error since the redirect began.
    std::string Text() const {
        std::fflush(stderr);
        std::string text;
        if (!file) return text;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = pread(fileno(file), buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

private:
    std::FILE* file;
    int saved;
};

// What run writes to standard error.
inline std::string WrittenToStandardError(const std::function<void()>& run) {
    const StandardErrorRedirect redirect;
    run();
    return redirect.Text();
}

}  // namespace vexlor_test
