// TestSupport.cpp: the global operator new of the texture tests counts what it
// hands out, so tests can tell how much memory a hostile file made us take.
#include "TestSupport.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <gtest/gtest.h>

#include "Dialogs.h"
#include "Picture.h"

using namespace vexlor;

namespace {

std::size_t gLive = 0;
std::size_t gPeak = 0;
std::size_t gBase = 0;
std::size_t gLimit = static_cast<std::size_t>(-1);

void* Allocate(std::size_t n) {
    if (n > gLimit) throw std::bad_alloc();
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    gLive += malloc_usable_size(p);
    gPeak = std::max(gPeak, gLive);
    return p;
}

void Release(void* p) noexcept {
    if (!p) return;
    gLive -= malloc_usable_size(p);
    std::free(p);
}

void FailOnBox(const std::string& title, const std::string& text) {
    ADD_FAILURE() << "unexpected message box \"" << title << "\": " << text;
}

class QuietBoxes : public testing::Environment {
public:
    void SetUp() override { SetMessageBoxHook(FailOnBox); }
    void TearDown() override { SetMessageBoxHook({}); }
};

[[maybe_unused]] testing::Environment* const gQuietBoxes = testing::AddGlobalTestEnvironment(new QuietBoxes);

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace support {

MessageBoxes::MessageBoxes() {
    SetMessageBoxHook([this](const std::string&, const std::string& text) { FTexts.push_back(text); });
}
MessageBoxes::~MessageBoxes() { SetMessageBoxHook(FailOnBox); }

AllocationPeak::AllocationPeak() {
    gBase = gLive;
    gPeak = gLive;
}
AllocationPeak::~AllocationPeak() = default;
std::size_t AllocationPeak::Bytes() const { return gPeak - gBase; }

AllocationLimit::AllocationLimit(std::size_t bytes) { gLimit = bytes; }
AllocationLimit::~AllocationLimit() { gLimit = static_cast<std::size_t>(-1); }

RgbView ViewRgb(const unsigned int* pixels, std::size_t count) {
    RgbView view;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = bytes + 4 * i;
        view.rgb.push_back(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
        view.opaque = view.opaque && p[3] == 255;
    }
    return view;
}

std::string RefusalOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const vexlor::texture::BadImage& e) {
        return vexlor::texture::RefusalName(e.Reason());
    }
    return "accepted";
}

}  // namespace support
