// TestSupport.h: message-box capture, allocation measurement and pixel views
// shared by the texture tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace support {

// Collects the texts of the message boxes shown while it lives. Outside such a
// scope any box fails the running test (and never blocks).
class MessageBoxes {
public:
    MessageBoxes();
    ~MessageBoxes();
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;
    const std::vector<std::string>& Texts() const { return FTexts; }

private:
    std::vector<std::string> FTexts;
};

// The most memory held through operator new at any moment of its life, above
// what was held when it started.
class AllocationPeak {
public:
    AllocationPeak();
    ~AllocationPeak();
    AllocationPeak(const AllocationPeak&) = delete;
    AllocationPeak& operator=(const AllocationPeak&) = delete;
    std::size_t Bytes() const;
};

// While it lives, operator new throws std::bad_alloc for any request above
// `bytes`, as it would on a machine short of memory.
class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t bytes);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
};

// Pixels of a texture buffer as 0xRRGGBB, with a check that every alpha is 255.
struct RgbView {
    std::vector<std::uint32_t> rgb;
    bool opaque = true;
};
RgbView ViewRgb(const unsigned int* pixels, std::size_t count);

// The name of the reason `read` was refused for, "accepted" when it threw
// nothing, so a table's failure says which reason came instead.
std::string RefusalOf(const std::function<void()>& read);

}  // namespace support
