// BmpSuiteTest.cpp: the loader over the public BMP conformance corpus kept
// beside the project. Good files must show as their reference, questionable
// ones must be refused or shown as their reference, and bad ones refused or
// shown sanely, taking no more memory than their pixels and bytes justify.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Teksturowanie.h"
#include "TestSupport.h"

using namespace vexlor;

namespace {

namespace fs = std::filesystem;

const fs::path kSuite = VEXLOR_BMPSUITE_DIR;

struct Entry {
    std::string file;
    std::string kind;  // g, q or b
    std::string reference;
    int width = 0;
    int height = 0;
};

std::vector<Entry> ReadManifest() {
    std::vector<Entry> entries;
    std::ifstream in(kSuite / "manifest.tsv");
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Entry e;
        std::string w, h;
        std::getline(fields, e.file, '\t');
        std::getline(fields, e.kind, '\t');
        std::getline(fields, e.reference, '\t');
        std::getline(fields, w, '\t');
        std::getline(fields, h, '\t');
        if (e.reference != "-") {
            e.width = std::stoi(w);
            e.height = std::stoi(h);
        }
        entries.push_back(e);
    }
    return entries;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return at + 4 <= b.size() ? b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24 : 0;
}

// The corpus allows rounding by 1 where a channel has fewer (or more) than
// 8 bits: 16-bit pixels and bit fields of any other width.
int Tolerance(const std::vector<std::uint8_t>& file) {
    const std::uint32_t headerSize = U32At(file, 14);
    const unsigned bpp = U32At(file, 28) & 0xFFFF;
    const std::uint32_t compression = U32At(file, 30);
    if (bpp == 16) return 1;
    if (bpp != 32 || (compression != 3 && compression != 6) || headerSize < 40) return 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::popcount(U32At(file, 54 + 4 * i)) != 8) return 1;
    }
    return 0;
}

// Compares the R, G, B bytes of the pixels the reference shows opaque.
::testing::AssertionResult MatchesReference(const unsigned int* pixels, const Entry& e, int tolerance) {
    const auto ref = ReadFile(kSuite / e.reference);
    if (ref.size() != static_cast<std::size_t>(e.width) * e.height * 4) return ::testing::AssertionFailure() << "reference size";
    const auto* got = reinterpret_cast<const std::uint8_t*>(pixels);
    int mismatches = 0;
    std::ostringstream first;
    for (std::size_t i = 0; i < ref.size(); i += 4) {
        if (got[i + 3] != 255) return ::testing::AssertionFailure() << "alpha not 255 at pixel " << i / 4;
        if (ref[i + 3] != 255) continue;
        for (int c = 0; c < 3; ++c) {
            if (std::abs(got[i + c] - ref[i + c]) > tolerance) {
                if (mismatches++ == 0)
                    first << "pixel (" << i / 4 % e.width << ", " << i / 4 / e.width << ") channel " << c << ": "
                          << int{got[i + c]} << " instead of " << int{ref[i + c]};
                break;
            }
        }
    }
    if (mismatches == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mismatches << " pixels differ, first " << first.str();
}

TEST(BmpSuite, EveryClassIsHandled) {
    if (!fs::exists(kSuite / "manifest.tsv")) GTEST_SKIP() << "no BMP corpus at " << kSuite;
    std::map<std::string, std::pair<int, int>> shownAndRefused;
    std::vector<std::string> refused;
    for (const Entry& e : ReadManifest()) {
        SCOPED_TRACE(e.file);
        const fs::path path = kSuite / e.file;
        const auto bytes = ReadFile(path);
        int width = -7;
        int height = -7;
        support::MessageBoxes boxes;
        support::AllocationPeak peak;
        std::unique_ptr<unsigned int[]> pixels(LoadTexture(path.string(), width, height));
        const std::size_t peakBytes = peak.Bytes();

        if (!pixels) {
            ++shownAndRefused[e.kind].second;
            EXPECT_NE(e.kind, "g") << "a good file was refused";
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Brak pliku tekstury " + path.string()});
            EXPECT_EQ(width, -7);
            EXPECT_EQ(height, -7);
            EXPECT_LE(peakBytes, bytes.size() + 64 * 1024);
            refused.push_back(e.file);
            continue;
        }
        ++shownAndRefused[e.kind].first;
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_LE(peakBytes, std::size_t{4} * width * height + bytes.size() + 64 * 1024);
        if (e.reference == "-") continue;
        if (U32At(bytes, 38) != U32At(bytes, 42) && (width != e.width || height != e.height)) {
            // Non-square pixels: the reference is stretched for display, the
            // texture keeps the stored pixels.
            EXPECT_EQ(width, static_cast<int>(U32At(bytes, 18)));
            EXPECT_EQ(height, static_cast<int>(U32At(bytes, 22)));
            continue;
        }
        ASSERT_EQ(width, e.width);
        ASSERT_EQ(height, e.height);
        EXPECT_TRUE(MatchesReference(pixels.get(), e, Tolerance(bytes)));
    }
    std::cout << "[ corpus   ] shown/refused:";
    for (const auto& [kind, counts] : shownAndRefused) std::cout << " " << kind << " " << counts.first << "/" << counts.second;
    std::cout << "\n[ corpus   ] refused:";
    for (const auto& f : refused) std::cout << " " << f;
    std::cout << "\n";
}

}  // namespace
