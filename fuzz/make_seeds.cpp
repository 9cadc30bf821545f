// make_seeds.cpp: writes the texture tests' kinds of fixtures as fuzzing seeds:
// make_seeds DIR writes DIR/bmp, DIR/jpeg, DIR/png, DIR/webp and
// DIR/load_texture.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PhotoFixtures.h"

namespace {

using fixtures::BmpBuilder;
using fixtures::Bytes;

// The stream is a temporary, so the file is closed before Write returns. Binary mode keeps the
// bytes as built, and an existing file of that name is replaced.
void Write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Repeatable values, the same on every run: the product is cut to its low 32 bits, then masked.
// The multiplier is 1 modulo 4, so mask 3 gives 0, 1, 2, 3, 0 and so on.
std::vector<std::uint32_t> Ramp(std::size_t n, std::uint32_t mask) {
    std::vector<std::uint32_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint32_t>(i * 2654435761u) & mask;
    return v;
}

std::vector<Bytes> BmpSeeds() {
    const std::vector<std::uint32_t> pal = {0x111111, 0xFF0000, 0x00FF00, 0x0000FF};
    std::vector<Bytes> s;
    // Each picture needs 5 x 3 = 15 values. One-bit pixels can only be 0 or 1; the deeper ones are
    // held to 0 to 3, the four entries of pal.
    for (int bpp : {1, 2, 4, 8}) s.push_back(BmpBuilder(5, 3, bpp).Palette(pal).Pixels(Ramp(15, bpp == 1 ? 1u : 3u)).Build());
    s.push_back(BmpBuilder(5, 3, 16).Pixels(Ramp(15, 0xFFFF)).Build());
    // Compression 3 means the file carries its own channel masks, here 5-6-5 bits.
    s.push_back(BmpBuilder(5, 3, 16).Compression(3).Masks(0xF800, 0x07E0, 0x001F).Pixels(Ramp(15, 0xFFFF)).Build());
    s.push_back(BmpBuilder(5, 3, 24).Pixels(Ramp(15, 0xFFFFFF)).Build());
    s.push_back(BmpBuilder(5, 3, 32).Pixels(Ramp(15, 0xFFFFFFFF)).Build());
    s.push_back(BmpBuilder(5, 3, 24).TopDown().Pixels(Ramp(15, 0xFFFFFF)).Build());
    s.push_back(BmpBuilder(5, 3, 8).Header(12).Palette(pal).Pixels(Ramp(15, 3)).Build());
    s.push_back(BmpBuilder(5, 3, 8).Header(64).Palette(pal).Pixels(Ramp(15, 3)).Build());
    s.push_back(BmpBuilder(5, 3, 32).Header(108).Compression(3).Masks(0xFF, 0xFF00, 0xFF0000, 0xFF000000).Pixels(Ramp(15, 0xFFFFFFFF)).Build());
    s.push_back(BmpBuilder(5, 3, 16).Header(124).Compression(3).Masks(0x0F00, 0x00F0, 0x000F, 0xF000).Pixels(Ramp(15, 0xFFFF)).Build());
    s.push_back(BmpBuilder(5, 3, 32).Compression(6).Masks(0xFF00, 0xFF0000, 0xFF000000, 0xFF).Pixels(Ramp(15, 0xFFFFFFFF)).Build());
    // RLE8 on rows of 4: a run of five 1s, one longer than the row; end of line; three literal
    // pixels 2, 3, 2 and a pad byte; end of line; a skip of 2 to the right; two 3s; end of bitmap.
    s.push_back(BmpBuilder(4, 3, 8).Compression(1).Palette(pal).RawData({5, 1, 0, 0, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 0, 2, 3, 0, 1}).Build());
    // RLE4 packs two pixels a byte: 5, 0x12 gives 1, 2, 1, 2, 1. The second row has literals 3, 1,
    // 2, skips one pixel and ends with a single 3 in the fifth column.
    s.push_back(BmpBuilder(5, 2, 4).Compression(2).Palette(pal).RawData({5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 2, 1, 0, 1, 0x30, 0, 1}).Build());
    return s;
}

// Sizes such as 17 x 9 leave partly filled blocks at the right and bottom edges. Progressive and
// arithmetic coding appear both apart and together.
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

// Every colour type and depth, interlaced or not, with and without an EXIF
// orientation; one cut short and one claiming a huge size.
std::vector<Bytes> PngSeeds() {
    std::vector<Bytes> s;
    fixtures::Rgb p = fixtures::Pattern(7, 5);
    // The cast wraps at 256, so alpha climbs in steps of 40 and starts over: pixel 6 gets 240,
    // pixel 7 gets 24.
    for (std::size_t i = 0; i < p.rgb.size(); ++i) p.alpha.push_back(static_cast<std::uint8_t>(i * 40));
    fixtures::Rgb four = p;
    // Leaves just four greys, 0, 0x404040, 0x808080 and 0xC0C0C0, since the two-bit palette image
    // below can index no more than four entries.
    for (std::size_t i = 0; i < four.rgb.size(); ++i) four.rgb[i] = static_cast<std::uint32_t>(i % 4) * 0x404040;
    const struct {
        int colour;
        int depth;
    } kinds[] = {{PNG_COLOR_TYPE_GRAY, 1}, {PNG_COLOR_TYPE_GRAY, 4}, {PNG_COLOR_TYPE_GRAY, 16}, {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
                 {PNG_COLOR_TYPE_RGB, 8},  {PNG_COLOR_TYPE_RGB, 16}, {PNG_COLOR_TYPE_RGBA, 8},  {PNG_COLOR_TYPE_RGBA, 16}};
    for (const auto& k : kinds) {
        for (bool interlaced : {false, true}) s.push_back(fixtures::EncodePng(p, {.colour = k.colour, .depth = k.depth, .interlaced = interlaced}));
    }
    s.push_back(fixtures::EncodePng(four, {.colour = PNG_COLOR_TYPE_PALETTE, .depth = 2, .transparency = true}));
    s.push_back(fixtures::EncodePng(p, {.exif = fixtures::ExifTiff(6), .withTextAndGamma = true}));
    s.push_back(fixtures::EncodePng(p, {.interlaced = true, .exif = fixtures::ExifTiff(7, true)}));
    // Compression 0 stores the rows without shrinking them. Keeping the first half leaves the
    // signature and header whole, so a reader gets past them before the data runs out.
    Bytes cut = fixtures::EncodePng(fixtures::Pattern(40, 30), {.compression = 0});
    cut.resize(cut.size() / 2);
    s.push_back(cut);
    // Built from the first seed, a tiny one-bit grey picture, but claiming 900 million pixels.
    s.push_back(fixtures::PngClaiming(s.front(), 30000, 30000));
    return s;
}

// The animated seed puts 6 x 4 frames on a 12 x 10 canvas, so neither frame covers it. The frame
// offsets are even because the format stores them halved.
std::vector<Bytes> WebpSeeds() {
    fixtures::Rgb p = fixtures::Pattern(9, 7);
    fixtures::Rgb withAlpha = p;
    // Only the copy gets alpha; p stays without it for the first two seeds. The values wrap as
    // well: pixel 9 gets 270 - 256 = 14.
    for (std::size_t i = 0; i < p.rgb.size(); ++i) withAlpha.alpha.push_back(static_cast<std::uint8_t>(i * 30));
    const fixtures::Rgb small = fixtures::Photo(6, 4);
    Bytes cut = fixtures::EncodeWebp(fixtures::Photo(64, 64));
    cut.resize(cut.size() * 2 / 3);
    return {
        fixtures::EncodeWebp(p),
        fixtures::EncodeWebp(p, {.lossless = true}),
        fixtures::EncodeWebp(withAlpha, {.alpha = true}),
        fixtures::EncodeWebp(withAlpha, {.lossless = true, .alpha = true}),
        fixtures::EncodeAnimatedWebp(12, 10, {{small, 2, 4, {}}, {small, 0, 0, {.lossless = true}}}),
        cut,
        fixtures::WebpClaiming(30000, 30000),
    };
}

}  // namespace

// Each seed from the four builders is saved twice: bare for its own decoder, and behind a name
// byte for load_texture.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Creates the root too when it is missing, and accepts folders that already exist, so a second
    // run simply overwrites its seeds.
    for (const char* sub : {"bmp", "jpeg", "png", "webp", "load_texture"}) std::filesystem::create_directories(root / sub);
    // Runs on through all four loops without a reset: the BMP seeds take 0 to 15, so the first
    // JPEG is seed16.jpg.
    int n = 0;
    // The name byte is an index into kNames in fuzz_load_texture.cpp, which strips it before
    // writing the file. Reordering that table means changing the bytes here.
    for (const Bytes& b : BmpSeeds()) {
        Write(root / "bmp" / ("seed" + std::to_string(n) + ".bmp"), b);
        Bytes named = {0};  // first byte 0 picks a .bmp name
        named.insert(named.end(), b.begin(), b.end());
        // The increment waits for this second Write, so both copies of a seed carry the same
        // number.
        Write(root / "load_texture" / ("bmp" + std::to_string(n++)), named);
    }
    for (const Bytes& b : JpegSeeds()) {
        Write(root / "jpeg" / ("seed" + std::to_string(n) + ".jpg"), b);
        Bytes named = {1};  // first byte 1 picks a .jpg name
        named.insert(named.end(), b.begin(), b.end());
        Write(root / "load_texture" / ("jpeg" + std::to_string(n++)), named);
    }
    for (const Bytes& b : PngSeeds()) {
        Write(root / "png" / ("seed" + std::to_string(n) + ".png"), b);
        Bytes named = {6};  // first byte 6 picks a .png name
        named.insert(named.end(), b.begin(), b.end());
        Write(root / "load_texture" / ("png" + std::to_string(n++)), named);
    }
    for (const Bytes& b : WebpSeeds()) {
        Write(root / "webp" / ("seed" + std::to_string(n) + ".webp"), b);
        Bytes named = {7};  // first byte 7 picks a .webp name
        named.insert(named.end(), b.begin(), b.end());
        Write(root / "load_texture" / ("webp" + std::to_string(n++)), named);
    }
    // JPEGs a camera turned: every orientation, and a broken EXIF block.
    const fixtures::Rgb arrow = fixtures::ArrowPicture(12, 18);
    // EXIF orientations run from 1 to 8, so 9 is the broken one: o % 9 hands StoredFor a 0 while
    // ExifTiff still receives 9. Even values also set ExifTiff's second argument.
    for (int o = 1; o <= 9; ++o) {
        const Bytes jpeg = fixtures::WithExif(fixtures::EncodeJpegOf(fixtures::StoredFor(arrow, o % 9)), fixtures::ExifTiff(o, o % 2 == 0));
        Write(root / "jpeg" / ("exif" + std::to_string(o) + ".jpg"), jpeg);
    }
    return 0;
}
