// MakePhotos.cpp: writes the photo fixtures as files, for a person to look at
// and for the probe to read one by one (photo_fixtures.sh):
//
//   texture_photo_fixtures DIR
//
// DIR gets a PNG of each colour type, bit depth and interlacing, with and
// without alpha; WebPs lossy, lossless, with alpha and animated; the arrow
// picture (it must point up, red top left, green top right, blue bottom left,
// yellow bottom right) as a JPEG and a PNG for each of the eight EXIF
// orientations; files cut short; and bombs that declare 30000 x 30000 pixels
// in a few dozen bytes. DIR/manifest.tsv names each file and what loading it
// must give: "shown W x H" or "refused REASON".
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "PhotoFixtures.h"

namespace {

using fixtures::Bytes;
using fixtures::Rgb;

class Writer {
public:
    explicit Writer(const std::filesystem::path& dir) : FDir(dir), FManifest(dir / "manifest.tsv") {}
    void Add(const std::string& name, const Bytes& bytes, const std::string& outcome) {
        std::ofstream(FDir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        FManifest << name << '\t' << outcome << '\n';
    }

private:
    std::filesystem::path FDir;
    std::ofstream FManifest;
};

std::string Shown(int width, int height) { return "shown " + std::to_string(width) + " x " + std::to_string(height); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    Writer out(dir);

    Rgb photo = fixtures::Photo(64, 48);
    for (std::size_t i = 0; i < photo.rgb.size(); ++i) photo.alpha.push_back(static_cast<std::uint8_t>(i % 256));
    Rgb four = photo;
    for (std::size_t i = 0; i < four.rgb.size(); ++i) four.rgb[i] = std::uint32_t{0x3F3F3F} * static_cast<std::uint32_t>((i / 7) % 4);
    const struct {
        const char* name;
        int colour;
        std::vector<int> depths;
    } types[] = {
        {"gray", PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},   {"gray-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
        {"palette", PNG_COLOR_TYPE_PALETTE, {2, 4, 8}},     {"rgb", PNG_COLOR_TYPE_RGB, {8, 16}},
        {"rgba", PNG_COLOR_TYPE_RGBA, {8, 16}},
    };
    for (const auto& t : types)
        for (int depth : t.depths)
            for (bool interlaced : {false, true}) {
                const std::string name = std::string(t.name) + "-" + std::to_string(depth) + (interlaced ? "-interlaced" : "") + ".png";
                const Rgb& p = t.colour == PNG_COLOR_TYPE_PALETTE ? four : photo;
                out.Add(name, fixtures::EncodePng(p, {.colour = t.colour, .depth = depth, .interlaced = interlaced, .transparency = t.colour == PNG_COLOR_TYPE_PALETTE}),
                        Shown(64, 48));
            }

    out.Add("lossy.webp", fixtures::EncodeWebp(photo), Shown(64, 48));
    out.Add("lossless.webp", fixtures::EncodeWebp(photo, {.lossless = true}), Shown(64, 48));
    out.Add("lossy-alpha.webp", fixtures::EncodeWebp(photo, {.alpha = true}), Shown(64, 48));
    out.Add("lossless-alpha.webp", fixtures::EncodeWebp(photo, {.lossless = true, .alpha = true}), Shown(64, 48));
    out.Add("animated.webp",
            fixtures::EncodeAnimatedWebp(80, 60, {{fixtures::Photo(40, 30), 10, 10, {}}, {fixtures::Pattern(80, 60), 0, 0, {.lossless = true}}}),
            Shown(80, 60));

    // The arrow, upright 60 x 90, as a camera stores it for each orientation.
    const Rgb arrow = fixtures::ArrowPicture(60, 90);
    for (int o = 1; o <= 8; ++o) {
        const Rgb stored = fixtures::StoredFor(arrow, o);
        out.Add("arrow-" + std::to_string(o) + ".jpg", fixtures::WithExif(fixtures::EncodeJpegOf(stored), fixtures::ExifTiff(o)), Shown(60, 90));
        out.Add("arrow-" + std::to_string(o) + ".png", fixtures::EncodePng(stored, {.exif = fixtures::ExifTiff(o, true)}), Shown(60, 90));
    }

    const Bytes png = fixtures::EncodePng(fixtures::Pattern(64, 64), {.compression = 0});
    out.Add("cut-in-data.png", Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)), Shown(64, 64));
    out.Add("cut-in-header.png", Bytes(png.begin(), png.begin() + 30), "refused PngCutShort");
    const Bytes webp = fixtures::EncodeWebp(fixtures::Photo(128, 128));
    out.Add("cut-in-data.webp", Bytes(webp.begin(), webp.begin() + static_cast<std::ptrdiff_t>(webp.size() * 2 / 3)), Shown(128, 128));
    out.Add("cut-in-header.webp", Bytes(webp.begin(), webp.begin() + 20), "refused WebpCutShort");
    out.Add("bomb.png", fixtures::PngClaiming(fixtures::EncodePng(fixtures::Pattern(8, 8)), 30000, 30000), "refused PngTooLarge");
    out.Add("bomb.webp", fixtures::WebpClaiming(30000, 30000), "refused WebpTooLarge");
    return 0;
}
