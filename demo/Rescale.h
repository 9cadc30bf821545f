// Rescale.h: a picture scaled to another size by area averaging (a box
// filter), on several threads.
#pragma once

#include <cstdint>

namespace vexlor {
namespace demo {

// Writes into `to` (toWidth x toHeight pixels, rows top first) the picture
// `from` (fromWidth x fromHeight) scaled to that size. Each pixel of the
// result covers a rectangle of the source, (x * fromWidth / toWidth) to
// ((x + 1) * fromWidth / toWidth) across and likewise down, and is the mean of
// the source over it, every source pixel weighed by how much of it lies
// inside; each byte is rounded to the nearest. So a picture is shrunk or
// enlarged by any factor in either direction, a colour that fills the
// picture stays that colour, and a side whose size is kept is copied as it is.
// Every byte is scaled alike, the pixels being four bytes (R, G, B, A).
//
// Big pictures are shared among up to `threads` threads (0: as many as the
// machine runs at once), bands of rows each; the result is the same whatever
// their number. The sizes must be positive; the two buffers must not overlap.
void ScalePicture(const unsigned int* from, int fromWidth, int fromHeight, unsigned int* to, int toWidth,
                  int toHeight, unsigned threads = 0);

}  // namespace demo
}  // namespace vexlor
