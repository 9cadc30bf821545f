// make_seeds.cpp: writes the texture tests' kinds of fixtures as fuzzing seeds:
// make_seeds DIR writes DIR/bmp, DIR/jpeg and DIR/load_texture.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TextureFixtures.h"

namespace {

using fixtures::BmpBuilder;
using fixtures::Bytes;

void Write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint32_t> Ramp(std::size_t n, std::uint32_t mask) {
    std::vector<std::uint32_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint32_t>(i * 2654435761u) & mask;
    return v;
}

std::vector<Bytes> BmpSeeds() {
    const std::vector<std::uint32_t> pal = {0x111111, 0xFF0000, 0x00FF00, 0x0000FF};
    std::vector<Bytes> s;
    for (int bpp : {1, 2, 4, 8}) s.push_back(BmpBuilder(5, 3, bpp).Palette(pal).Pixels(Ramp(15, bpp == 1 ? 1u : 3u)).Build());
    s.push_back(BmpBuilder(5, 3, 16).Pixels(Ramp(15, 0xFFFF)).Build());
    s.push_back(BmpBuilder(5, 3, 16).Compression(3).Masks(0xF800, 0x07E0, 0x001F).Pixels(Ramp(15, 0xFFFF)).Build());
    s.push_back(BmpBuilder(5, 3, 24).Pixels(Ramp(15, 0xFFFFFF)).Build());
    s.push_back(BmpBuilder(5, 3, 32).Pixels(Ramp(15, 0xFFFFFFFF)).Build());
    s.push_back(BmpBuilder(5, 3, 24).TopDown().Pixels(Ramp(15, 0xFFFFFF)).Build());
    s.push_back(BmpBuilder(5, 3, 8).Header(12).Palette(pal).Pixels(Ramp(15, 3)).Build());
    s.push_back(BmpBuilder(5, 3, 8).Header(64).Palette(pal).Pixels(Ramp(15, 3)).Build());
    s.push_back(BmpBuilder(5, 3, 32).Header(108).Compression(3).Masks(0xFF, 0xFF00, 0xFF0000, 0xFF000000).Pixels(Ramp(15, 0xFFFFFFFF)).Build());
    s.push_back(BmpBuilder(5, 3, 16).Header(124).Compression(3).Masks(0x0F00, 0x00F0, 0x000F, 0xF000).Pixels(Ramp(15, 0xFFFF)).Build());
    s.push_back(BmpBuilder(5, 3, 32).Compression(6).Masks(0xFF00, 0xFF0000, 0xFF000000, 0xFF).Pixels(Ramp(15, 0xFFFFFFFF)).Build());
    s.push_back(BmpBuilder(4, 3, 8).Compression(1).Palette(pal).RawData({5, 1, 0, 0, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 0, 2, 3, 0, 1}).Build());
    s.push_back(BmpBuilder(5, 2, 4).Compression(2).Palette(pal).RawData({5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 2, 1, 0, 1, 0x30, 0, 1}).Build());
    return s;
}

std::vector<Bytes> JpegSeeds() {
    return {
        fixtures::EncodeJpeg({.width = 17, .height = 9}),
        fixtures::EncodeJpeg({.width = 16, .height = 16, .components = 1}),
        fixtures::EncodeJpeg({.width = 24, .height = 16, .progressive = true}),
        fixtures::EncodeJpeg({.width = 8, .height = 8, .components = 1, .progressive = true}),
        fixtures::EncodeJpeg({.width = 19, .height = 11, .arithmetic = true}),
        fixtures::EncodeJpeg({.width = 16, .height = 8, .progressive = true, .arithmetic = true}),
        fixtures::EncodeJpeg({.width = 12, .height = 10, .components = 4}),
        fixtures::EncodeJpeg({.width = 12, .height = 10, .components = 4, .ycck = true}),
        // Scans that cost far more than their bytes: the kind the work budget stops.
        fixtures::EmptyArithmeticScans(1024, 1024, fixtures::DcThenAcRefinements(30)),
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const char* sub : {"bmp", "jpeg", "load_texture"}) std::filesystem::create_directories(root / sub);
    int n = 0;
    for (const Bytes& b : BmpSeeds()) {
        Write(root / "bmp" / ("seed" + std::to_string(n) + ".bmp"), b);
        Bytes named = {0};  // first byte 0 picks a .bmp name
        named.insert(named.end(), b.begin(), b.end());
        Write(root / "load_texture" / ("bmp" + std::to_string(n++)), named);
    }
    for (const Bytes& b : JpegSeeds()) {
        Write(root / "jpeg" / ("seed" + std::to_string(n) + ".jpg"), b);
        Bytes named = {1};  // first byte 1 picks a .jpg name
        named.insert(named.end(), b.begin(), b.end());
        Write(root / "load_texture" / ("jpeg" + std::to_string(n++)), named);
    }
    return 0;
}
