// ByteSource.h: the bytes of a picture file, in memory or on disk, as every
// reader takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vexlor {
namespace texture {

// Random access to the bytes of a file: the decoder streams pixel data through
// a window instead of holding the whole file, so a large 24-bit file costs
// little more than its RGBA buffer.
class ByteSource {
public:
    // The decoder never asks for more than this at once.
    static constexpr std::size_t kMaxRead = std::size_t{1} << 20;

    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // n bytes from offset, with n <= kMaxRead and offset + n <= Size(). The span
    // stays valid until the next call. Throws BadImage when the bytes cannot be read.
    virtual std::span<const std::uint8_t> Read(std::uint64_t offset, std::size_t n) = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}
    std::uint64_t Size() const override { return FBytes.size(); }
    std::span<const std::uint8_t> Read(std::uint64_t offset, std::size_t n) override;

private:
    std::span<const std::uint8_t> FBytes;
};

// A regular file, read through a window of kMaxRead bytes.
class FileSource final : public ByteSource {
public:
    // Throws BadImage when the path does not name a readable regular file (a
    // folder is IsFolder, anything else NotRegularFile). Never blocks: a
    // named pipe or a device is refused without being read.
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::uint64_t Size() const override { return FSize; }
    std::span<const std::uint8_t> Read(std::uint64_t offset, std::size_t n) override;

private:
    int FFile = -1;
    std::uint64_t FSize = 0;
    std::vector<std::uint8_t> FWindow;
    std::uint64_t FWindowStart = 0;
};

}  // namespace texture
}  // namespace vexlor
