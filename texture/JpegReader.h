// JpegReader.h: JPEG files into RGBA pixels through libjpeg, at full scale with
// the floating-point inverse DCT and libjpeg's defaults otherwise.
//
// Fatal decoder errors are refused; warnings are not: data that ends early
// still gives a picture, completed the way libjpeg completes it. Grayscale
// files come out with R = G = B; CMYK and YCCK files are turned into RGB.
// The first APP1 segment that starts "Exif" gives the picture's Orientation,
// and the picture comes out upright (Orientation.h); any other APP1 segment,
// and an Exif one that cannot be read, is skipped.
#pragma once

#include <cstdint>
#include <span>

#include "ByteSource.h"
#include "Picture.h"

namespace vexlor {
namespace texture {

// A progressive file with more scans than this is refused: each scan walks the
// whole coefficient buffer, so thousands of tiny scans cost minutes. libjpeg's
// own progressions use at most 10 scans and encoders that tune the progression
// stay far below 100; a file needing more than this cap is hostile.
inline constexpr int kMaxJpegScans = 100;

// Nor may its scans cost more than its file justifies: a few bytes of
// arithmetic-coded scan headers make libjpeg walk every block of the picture
// once for each. The work is counted in blocks times a weight for what a scan
// does to each block, one unit being about 10 ns here (libjpeg-turbo 2.1.5,
// x86-64). The weights are what a block cost in each kind of scan with no
// coded data behind it, all a small file can ask for, on 4096 x 4096 pictures
// (bench/texture's scan costs time them scan by scan, from libjpeg's progress
// monitor):
//   first DC scan, the first to write each block:   75-110 ns   10
//   DC refinement:                                   6-14 ns     1
//   first AC scan, Huffman / arithmetic:             5-10 / 7-14 1 / 2
//   AC refinement, one coefficient or all 63:       30-61 ns     6
//   sequential scan:                                10-20 ns     2
//   the pass into pixels, once for each block:      28-44 ns     4
// Coded data costs more on top (up to some 200 ns a byte when arithmetic-
// coded), but that is as large as the file that holds it.
//
// Any JPEG may cost this much, some 0.3 s: a 4096 x 4096 photo with nothing
// subsampled costs 19 million in libjpeg's own 10 scans, a 2048 x 2048 one 20
// million in the 66 scans of the photo below ...
inline constexpr std::uint64_t kJpegMinWork = std::uint64_t{1} << 25;
// ... and this much more for each byte of the file. A 66-scan 4096 x 4096
// progressive photo of 13.5 MB, nothing subsampled, costs 80 million (most of
// its time goes to its coded data), a third of its budget, and would load
// from 2.9 MB on; no file under 1 MiB may cost more than 0.5 s.
inline constexpr std::uint64_t kJpegWorkPerFileByte = 16;
// ... and never more than this, some 11 s: the largest progressive picture
// the memory allows (230 megapixels, chroma subsampled) costs 670 million in
// those 66 scans.
inline constexpr std::uint64_t kMaxJpegWork = std::uint64_t{1} << 30;

// What decoding a JPEG of this many bytes may cost, in the units above.
std::uint64_t JpegWorkBudget(std::uint64_t fileBytes);

// A larger file is refused before it is read (at libjpeg's 350 MB/s of
// searching, a sparse file of 1 TiB was 50 minutes of nothing). The largest
// picture takes at most 5 bytes a pixel: the densest JPEG an encoder writes,
// noise at quality 100 with nothing subsampled, takes 4.1 (libjpeg's tables).
inline constexpr std::uint64_t kMaxJpegFileSize = kMaxPixels * 5;

// What libjpeg may allocate beside the RGBA buffer of a picture of this many
// pixels from a file of this many bytes, the two together within
// LoadAllowance; 0 when the buffer alone is past it. (libjpeg's whole-image
// buffers, the coefficients of a progressive picture, are what this limits:
// everything else it holds grows with a row, 65500 pixels at most.)
std::uint64_t JpegMemoryAllowance(std::uint64_t pixels, std::uint64_t fileBytes);

// Throw BadImage for a file that cannot be read or decoded.
Picture DecodeJpeg(ByteSource& source);
Picture DecodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace texture
}  // namespace vexlor
