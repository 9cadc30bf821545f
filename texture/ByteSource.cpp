// ByteSource.cpp: reading a picture file through a window.
#include "ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Picture.h"

namespace vexlor {
namespace texture {

std::span<const std::uint8_t> MemorySource::Read(std::uint64_t offset, std::size_t n) {
    if (offset > FBytes.size() || n > FBytes.size() - offset) throw BadImage(Refusal::ReadPastEnd);
    return FBytes.subspan(static_cast<std::size_t>(offset), n);
}

// Opening without O_NONBLOCK would wait forever for a writer on a named pipe;
// so the file is opened that way and refused unless it is a regular file, for
// which the flag changes nothing. Checking the descriptor, not the path, leaves
// no gap for the path to be swapped in between.
FileSource::FileSource(const std::string& path) {
    FFile = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (FFile < 0) throw BadImage(Refusal::CannotOpen);
    struct stat info {};
    if (fstat(FFile, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(FFile);
        throw BadImage(S_ISDIR(info.st_mode) ? Refusal::IsFolder : Refusal::NotRegularFile);
    }
    FSize = static_cast<std::uint64_t>(info.st_size);
}

FileSource::~FileSource() { close(FFile); }

std::span<const std::uint8_t> FileSource::Read(std::uint64_t offset, std::size_t n) {
    if (n > kMaxRead || offset > FSize || n > FSize - offset) throw BadImage(Refusal::ReadPastEnd);
    if (offset < FWindowStart || offset + n > FWindowStart + FWindow.size()) {
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(kMaxRead, FSize - offset));
        FWindow.resize(length);
        FWindowStart = offset;
        std::size_t got = 0;
        while (got < length) {
            const ssize_t r = pread(FFile, FWindow.data() + got, length - got, static_cast<off_t>(offset + got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {  // an error, or the file shrank under us
                FWindow.clear();
                throw BadImage(Refusal::CannotRead);
            }
            got += static_cast<std::size_t>(r);
        }
    }
    return std::span<const std::uint8_t>(FWindow).subspan(static_cast<std::size_t>(offset - FWindowStart), n);
}

}  // namespace texture
}  // namespace vexlor
