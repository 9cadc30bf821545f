// Rescale.cpp: area averaging, one direction at a time. A box filter is
// separable: the share of a source pixel in a result pixel is its share
// across times its share down. So each result row is first made of the
// source rows it covers, at the source's width, in floats (the columns'
// pass), and then each result pixel of the source columns it covers.
#include "Rescale.h"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vexlor {
namespace demo {
namespace {

// Which source pixels (rows or columns) make up each pixel of the result
// along one direction, and with what weights: result pixel j is the sum of
// weight[j * width + k] times source pixel first[j] + k, for k below count[j].
// Every pixel has `width` weights, the ones past its count 0, and first[j] +
// width never passes the source's side (first is moved back over zero weights
// where it would), so that a loop may always take `width` pixels.
struct Taps {
    std::vector<int> first, count;
    std::vector<float> weight;
    int width = 0;
};

// Along a side of `from` pixels scaled to `to`, measured in units of 1/to of
// a source pixel (so all the bounds are whole numbers): result pixel j spans
// [j * from, (j + 1) * from), source pixel s spans [s * to, (s + 1) * to).
Taps TapsFor(int from, int to) {
    Taps t;
    t.first.resize(to);
    t.count.resize(to);
    const auto f = static_cast<std::int64_t>(from), n = static_cast<std::int64_t>(to);
    for (std::int64_t j = 0; j < n; ++j) {
        const std::int64_t first = j * f / n, last = ((j + 1) * f - 1) / n;
        t.first[j] = static_cast<int>(first);
        t.count[j] = static_cast<int>(last - first + 1);
        t.width = std::max(t.width, t.count[j]);
    }
    t.weight.assign(static_cast<std::size_t>(to) * t.width, 0.0f);
    for (std::int64_t j = 0; j < n; ++j) {
        const std::int64_t lo = j * f, hi = (j + 1) * f;
        const std::int64_t first = t.first[j];
        const std::int64_t shift = std::max<std::int64_t>(0, first + t.width - f);
        float* w = &t.weight[static_cast<std::size_t>(j) * t.width + shift];
        for (std::int64_t s = first; s < first + t.count[j]; ++s) {
            const std::int64_t overlap = std::min(hi, (s + 1) * n) - std::max(lo, s * n);
            *w++ = static_cast<float>(static_cast<double>(overlap) / static_cast<double>(f));
        }
        t.first[j] = static_cast<int>(first - shift);
        t.count[j] += static_cast<int>(shift);
    }
    return t;
}

// The four bytes of a pixel as floats, and back, rounded to the nearest.
using Pixel = float __attribute__((vector_size(16)));

#define VEXLOR_INLINE inline __attribute__((always_inline))

VEXLOR_INLINE void Store(std::uint8_t* out, Pixel v) {
#if defined(__SSE2__)
    const __m128i whole = _mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f)));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(whole, whole), whole);  // saturated to 0..255
    const int packed = _mm_cvtsi128_si32(bytes);
    __builtin_memcpy(out, &packed, 4);
#else
    for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>(std::min(v[c] + 0.5f, 255.0f));
#endif
}

VEXLOR_INLINE Pixel Load(const float* p) {
    Pixel v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

// The columns' pass: acc = sum of w[k] times source row k, over `count` rows
// `rowBytes` apart; in groups of up to three rows, one loop over the row each.
VEXLOR_INLINE void Down(float* acc, const std::uint8_t* src, std::size_t rowBytes, const float* w, int count) {
    int k = 0;
    for (bool first = true; k < count; first = false) {
        const std::uint8_t* a = src + k * rowBytes;
        const std::uint8_t* b = a + rowBytes;
        const std::uint8_t* c = b + rowBytes;
        const int group = std::min(3, count - k);
        const float wa = w[k], wb = group > 1 ? w[k + 1] : 0, wc = group > 2 ? w[k + 2] : 0;
        if (first && group == 1) {
            for (std::size_t i = 0; i < rowBytes; ++i) acc[i] = wa * a[i];
        } else if (first && group == 2) {
            for (std::size_t i = 0; i < rowBytes; ++i) acc[i] = wa * a[i] + wb * b[i];
        } else if (first) {
            for (std::size_t i = 0; i < rowBytes; ++i) acc[i] = wa * a[i] + wb * b[i] + wc * c[i];
        } else if (group == 1) {
            for (std::size_t i = 0; i < rowBytes; ++i) acc[i] += wa * a[i];
        } else if (group == 2) {
            for (std::size_t i = 0; i < rowBytes; ++i) acc[i] += wa * a[i] + wb * b[i];
        } else {
            for (std::size_t i = 0; i < rowBytes; ++i) acc[i] += wa * a[i] + wb * b[i] + wc * c[i];
        }
        k += group;
    }
}

// The rows' pass, each result pixel from `N` (or, N being 0, `width`)
// neighbouring pixels of acc.
template <int N>
VEXLOR_INLINE void Across(std::uint8_t* out, const float* acc, const Taps& t, int toWidth) {
    const int n = N ? N : t.width;
    const float* w = t.weight.data();
    for (int x = 0; x < toWidth; ++x, out += 4, w += n) {
        const float* a = acc + 4 * static_cast<std::size_t>(t.first[x]);
        Pixel s = w[0] * Load(a);
        for (int k = 1; k < n; ++k) s += w[k] * Load(a + 4 * k);
        Store(out, s);
    }
}

struct Job {
    const std::uint8_t* from;
    int fromWidth;
    std::uint8_t* to;
    int toWidth;
    const Taps* across;
    const Taps* down;
};

// Result rows [begin, end). Built twice where GCC can (AVX2 and plain
// x86-64), the one for the machine chosen when the program starts.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void ScaleRows(const Job& job, int begin, int end) {
    const std::size_t rowBytes = 4 * static_cast<std::size_t>(job.fromWidth);
    std::vector<float> row(rowBytes);
    const Taps& down = *job.down;
    const Taps& across = *job.across;
    for (int y = begin; y < end; ++y) {
        const float* w = &down.weight[static_cast<std::size_t>(y) * down.width];
        Down(row.data(), job.from + static_cast<std::size_t>(down.first[y]) * rowBytes, rowBytes, w, down.count[y]);
        std::uint8_t* out = job.to + 4 * static_cast<std::size_t>(job.toWidth) * y;
        switch (across.width) {
        case 1: Across<1>(out, row.data(), across, job.toWidth); break;
        case 2: Across<2>(out, row.data(), across, job.toWidth); break;
        case 3: Across<3>(out, row.data(), across, job.toWidth); break;
        case 4: Across<4>(out, row.data(), across, job.toWidth); break;
        default: Across<0>(out, row.data(), across, job.toWidth); break;
        }
    }
}

// Below this many result pixels a thread of its own costs more than it saves.
constexpr std::int64_t kPixelsPerThread = std::int64_t{1} << 18;

}  // namespace

void ScalePicture(const unsigned int* from, int fromWidth, int fromHeight, unsigned int* to, int toWidth,
                  int toHeight, unsigned threads) {
    const Taps across = TapsFor(fromWidth, toWidth);
    const Taps down = TapsFor(fromHeight, toHeight);
    const Job job{reinterpret_cast<const std::uint8_t*>(from), fromWidth, reinterpret_cast<std::uint8_t*>(to),
                  toWidth, &across, &down};
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    const std::int64_t work = std::int64_t{toWidth} * toHeight + std::int64_t{fromWidth} * toHeight;
    const int bands = static_cast<int>(
        std::clamp<std::int64_t>(work / kPixelsPerThread, 1, std::min<std::int64_t>(threads, toHeight)));
    std::vector<std::thread> helpers;
    auto band = [&](int i) { return static_cast<int>(std::int64_t{toHeight} * i / bands); };
    int done = 1;  // bands handed out; band 0 is this thread's
    for (; done < bands; ++done) {
        try {
            helpers.emplace_back(ScaleRows, std::cref(job), band(done), band(done + 1));
        } catch (const std::system_error&) {
            break;  // no more threads: this one does the rest
        }
    }
    ScaleRows(job, band(0), band(1));
    ScaleRows(job, band(done), band(bands));
    for (std::thread& t : helpers) t.join();
}

}  // namespace demo
}  // namespace vexlor
