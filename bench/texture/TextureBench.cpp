// TextureBench.cpp: LoadTexture on 4096 x 4096 pictures against the floors it
// cannot beat: libjpeg decoding the same JPEG straight into RGBA, libpng
// decoding the same PNG into RGBA with its classic calls, libwebp's
// WebPDecodeRGBA of the same WebP, and filling fresh memory of the buffer's
// size. Ends with the ratios of the medians and the loader's peak memory
// growth relative to the RGBA buffer.
//
// Goals: JPEG, PNG and WebP within 1.10 x their library's own decode, BMP
// within 2 x the fill, peak growth at most 1.10 x the buffer for baseline
// JPEG, PNG, lossy WebP and BMP. The PNG and WebP ratios are the medians of
// alternated pairs (the loader, then the library; then the other way round),
// so that neither side has the machine's quieter moments to itself.
//
// The scan costs are the measurements behind the JPEG reader's work weights
// (JpegReader.h): nanoseconds a block in each kind of scan.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include "Dialogs.h"
#include "PhotoFixtures.h"
#include "PlainJpeg.h"
#include "PlainPhoto.h"
#include "Teksturowanie.h"

using namespace vexlor;

namespace {

constexpr int kSide = 4096;
constexpr std::size_t kPixels = std::size_t{kSide} * kSide;
constexpr double kBufferBytes = 4.0 * kPixels;

struct Files {
    fixtures::TempDir dir;
    std::string jpeg;
    std::string progressiveJpeg;
    std::string bmp;
    std::string png;
    std::string webp;
    std::string losslessWebp;
};

Files& Inputs() {
    static Files f;
    if (f.jpeg.empty()) {
        f.jpeg = f.dir.Write("picture.jpg", fixtures::EncodeJpeg({.width = kSide, .height = kSide, .quality = 90}));
        f.progressiveJpeg = f.dir.Write(
            "progressive.jpg", fixtures::EncodeJpeg({.width = kSide, .height = kSide, .progressive = true, .quality = 90}));
        std::vector<std::uint32_t> values(kPixels);
        for (std::size_t i = 0; i < kPixels; ++i) {
            const int x = static_cast<int>(i % kSide);
            const int y = static_cast<int>(i / kSide);
            values[i] = std::uint32_t{fixtures::PatternSample(x, y, 0)} << 16 | std::uint32_t{fixtures::PatternSample(x, y, 1)} << 8 |
                        fixtures::PatternSample(x, y, 2);
        }
        f.bmp = f.dir.Write("picture.bmp", fixtures::BmpBuilder(kSide, kSide, 24).Pixels(values).Build());
        // A photo's kind of picture, as a camera or a phone saves it. Made in
        // a process of its own: its hundreds of megabytes, freed, would stay
        // in this one's heap, where the peak memory's children would find
        // them resident and reuse them.
        f.png = (f.dir.Path() / "picture.png").string();
        f.webp = (f.dir.Path() / "picture.webp").string();
        f.losslessWebp = (f.dir.Path() / "lossless.webp").string();
        if (const pid_t maker = fork(); maker == 0) {
            const fixtures::Rgb photo = fixtures::Photo(kSide, kSide, 12);
            f.dir.Write("picture.png", fixtures::EncodePng(photo));
            f.dir.Write("picture.webp", fixtures::EncodeWebp(photo, {.quality = 80}));
            f.dir.Write("lossless.webp", fixtures::EncodeWebp(photo, {.lossless = true}));
            _exit(0);
        } else {
            waitpid(maker, nullptr, 0);
        }
    }
    return f;
}

void LoadOrFail(benchmark::State& state, const std::string& path) {
    int width = 0;
    int height = 0;
    unsigned int* pixels = LoadTexture(path, width, height);
    if (!pixels) state.SkipWithError("LoadTexture failed");
    benchmark::DoNotOptimize(pixels);
    delete[] pixels;
}

// libjpeg on its own: the same file, settings and RGBA output, into fresh memory.
void LibjpegDecode(const std::string& path) {
    int width = 0, height = 0;
    auto pixels = PlainJpegDecode(path.c_str(), width, height);
    benchmark::DoNotOptimize(pixels.get());
}

void FillFreshMemory() {
    auto* pixels = new unsigned int[kPixels];
    std::fill(pixels, pixels + kPixels, 0xFF000000u);
    benchmark::DoNotOptimize(pixels);
    benchmark::ClobberMemory();
    delete[] pixels;
}

void BM_LoadTextureJpeg(benchmark::State& state) {
    for (auto _ : state) LoadOrFail(state, Inputs().jpeg);
}
void BM_LibjpegRgbaJpeg(benchmark::State& state) {
    for (auto _ : state) LibjpegDecode(Inputs().jpeg);
}
void BM_LoadTextureBmp(benchmark::State& state) {
    for (auto _ : state) LoadOrFail(state, Inputs().bmp);
}
void BM_FillFreshMemory(benchmark::State& state) {
    for (auto _ : state) FillFreshMemory();
}

void PlainPng() {
    int w = 0, h = 0;
    auto pixels = PlainPngDecode(Inputs().png.c_str(), w, h);
    benchmark::DoNotOptimize(pixels.get());
}
void PlainWebp() {
    int w = 0, h = 0;
    auto pixels = PlainWebpDecode(Inputs().webp.c_str(), w, h);
    benchmark::DoNotOptimize(pixels.get());
}

// The files' sizes, for the report.
void BM_FileSizes(benchmark::State& state) {
    for (auto _ : state) {
    }
    for (const auto& [name, path] : {std::pair{"png_MB", &Inputs().png}, {"webp_MB", &Inputs().webp}, {"lossless_webp_MB", &Inputs().losslessWebp}})
        state.counters[name] = static_cast<double>(std::filesystem::file_size(*path)) / 1e6;
}

void BM_LoadTexturePng(benchmark::State& state) {
    for (auto _ : state) LoadOrFail(state, Inputs().png);
}
void BM_LibpngRgbaPng(benchmark::State& state) {
    for (auto _ : state) PlainPng();
}
void BM_LoadTextureWebp(benchmark::State& state) {
    for (auto _ : state) LoadOrFail(state, Inputs().webp);
}
void BM_WebPDecodeRgbaWebp(benchmark::State& state) {
    for (auto _ : state) PlainWebp();
}

// ---- Alternated pairs ---------------------------------------------------------

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Pairs of runs, the loader first in every other one; the medians of each
// side, in milliseconds, as the counters "loader_ms" and "library_ms".
void BM_Alternated(benchmark::State& state, const std::string* path, void (*library)()) {
    auto load = [path] {
        int w = 0, h = 0;
        delete[] LoadTexture(*path, w, h);
    };
    std::vector<double> loader, plain;
    load();  // the file in the page cache, the code warm
    library();
    for (auto _ : state) {
        if (loader.size() % 2 == 0) {
            loader.push_back(Milliseconds(load));
            plain.push_back(Milliseconds(library));
        } else {
            plain.push_back(Milliseconds(library));
            loader.push_back(Milliseconds(load));
        }
    }
    state.counters["loader_ms"] = Median(loader);
    state.counters["library_ms"] = Median(plain);
    state.counters["ratio"] = Median(loader) / Median(plain);
}

// ---- Peak memory ------------------------------------------------------------

long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    }
    return -1;
}

// Runs `work` in a child process, whose peak resident size starts at its
// resident size, and returns how far the peak rose, in bytes.
double PeakGrowth(const std::function<void()>& work) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKb("VmRSS:");
        work();
        const double growth = 1024.0 * static_cast<double>(StatusKb("VmHWM:") - before);
        [[maybe_unused]] auto written = write(pipeFds[1], &growth, sizeof growth);
        _exit(0);
    }
    double growth = -1;
    [[maybe_unused]] auto got = read(pipeFds[0], &growth, sizeof growth);
    waitpid(child, nullptr, 0);
    close(pipeFds[0]);
    close(pipeFds[1]);
    return growth;
}

void BM_PeakMemory(benchmark::State& state, const std::string* path) {
    double growth = 0;
    for (auto _ : state) {
        growth = PeakGrowth([path] {
            int w = 0;
            int h = 0;
            delete[] LoadTexture(*path, w, h);
        });
    }
    state.counters["growth_MiB"] = growth / (1 << 20);
    state.counters["x_buffer"] = growth / kBufferBytes;
}

// ---- Scan costs -------------------------------------------------------------

// A block of each kind of scan with no coded data behind it, all a file of a
// few bytes can ask for: libjpeg's progress monitor times each scan of a flat
// grey picture refined ten times in its DC and in all its AC coefficients.
struct ScanTimer {
    jpeg_progress_mgr pub;  // first, so libjpeg's pointer to it is a pointer to us
    int scan = 0;
    std::string kind;
    double blocks = 0;
    std::chrono::steady_clock::time_point start;
    std::map<std::string, std::pair<double, double>> totals;  // kind: seconds, blocks

    void Close(std::chrono::steady_clock::time_point now) {
        if (kind.empty()) return;
        auto& [seconds, count] = totals[kind];
        seconds += std::chrono::duration<double>(now - start).count();
        count += blocks;
    }
};

std::string ScanKind(j_decompress_ptr d) {
    const char* coding = d->arith_code ? "arith_" : "huff_";
    if (d->Se == 0) return std::string(coding) + (d->Ah ? "dc_refine" : "dc_first");
    return std::string(coding) + (d->Ah ? "ac_refine" : "ac_first");
}

void TimeScan(j_common_ptr c) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    auto* timer = reinterpret_cast<ScanTimer*>(d->progress);
    if (d->input_scan_number == timer->scan) return;
    const auto now = std::chrono::steady_clock::now();
    timer->Close(now);
    timer->scan = d->input_scan_number;
    timer->kind = ScanKind(d);
    timer->blocks = 0;
    for (int i = 0; i < d->comps_in_scan; ++i)
        timer->blocks += double(d->cur_comp_info[i]->width_in_blocks) * d->cur_comp_info[i]->height_in_blocks;
    timer->start = now;
}

fixtures::Bytes ScanCostFile(bool arithmetic) {
    std::vector<std::array<int, 5>> scans = {{0, 0, 0, 0, 10}};
    for (int a = 10; a >= 1; --a) scans.push_back({0, 0, 0, a, a - 1});
    scans.push_back({0, 1, 63, 0, 10});
    for (int a = 10; a >= 1; --a) scans.push_back({0, 1, 63, a, a - 1});
    return fixtures::EncodeJpeg(
        {.width = kSide, .height = kSide, .components = 1, .arithmetic = arithmetic, .flat = 0x80, .scans = scans});
}

void BM_ScanCost(benchmark::State& state, bool arithmetic) {
    const fixtures::Bytes file = ScanCostFile(arithmetic);
    std::vector<JSAMPLE> rows(std::size_t{kSide} * 16);
    ScanTimer timer{};
    double outputSeconds = 0;
    double blocks = 0;
    for (auto _ : state) {
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr error{};
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_decompress(&cinfo);
        timer.pub.progress_monitor = TimeScan;
        timer.scan = 0;
        timer.kind.clear();
        cinfo.progress = &timer.pub;
        jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.dct_method = JDCT_FLOAT;
        jpeg_start_decompress(&cinfo);
        const auto input = std::chrono::steady_clock::now();
        timer.Close(input);
        timer.kind.clear();
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW out[16];
            for (int i = 0; i < 16; ++i) out[i] = rows.data() + std::size_t{kSide} * i;
            jpeg_read_scanlines(&cinfo, out, 16);
        }
        outputSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - input).count();
        blocks += double(cinfo.comp_info[0].width_in_blocks) * cinfo.comp_info[0].height_in_blocks;
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
    }
    for (const auto& [kind, totals] : timer.totals) state.counters[kind + "_ns"] = totals.first * 1e9 / totals.second;
    state.counters["output_ns"] = outputSeconds * 1e9 / blocks;
}

// ---- Ratios -----------------------------------------------------------------

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                FMedians[r.run_name.function_name] = r.GetAdjustedRealTime();
            // With repetitions, the median's figure; the spread's would read as 0.
            const bool figure = r.run_type != Run::RT_Aggregate || r.aggregate_name == "median";
            if (figure && r.run_name.function_name.rfind("BM_PeakMemory", 0) == 0 && r.counters.count("x_buffer"))
                FPeaks[r.run_name.function_name] = r.counters.at("x_buffer").value;
            if (r.run_name.function_name.rfind("BM_Alternated", 0) == 0 && r.counters.count("ratio"))
                FPairs[r.run_name.function_name] = r.counters.at("ratio").value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("JPEG: LoadTexture / libjpeg RGBA", "BM_LoadTextureJpeg", "BM_LibjpegRgbaJpeg", 1.10);
        Ratio("BMP:  LoadTexture / fresh fill  ", "BM_LoadTextureBmp", "BM_FillFreshMemory", 2.0);
        Ratio("PNG:  LoadTexture / libpng RGBA ", "BM_LoadTexturePng", "BM_LibpngRgbaPng", 1.10);
        Ratio("WebP: LoadTexture / WebPDecodeRGBA", "BM_LoadTextureWebp", "BM_WebPDecodeRgbaWebp", 1.10);
        for (const auto& [name, ratio] : FPairs)
            std::printf("%-40s %6.3f (goal <= 1.10) %s\n", name.c_str(), ratio, ratio <= 1.10 ? "met" : "MISSED");
        for (const auto& [name, ratio] : FPeaks) std::printf("%-40s %6.3f x buffer\n", name.c_str(), ratio);
    }

private:
    void Ratio(const char* label, const std::string& a, const std::string& b, double goal) {
        if (!FMedians.count(a) || !FMedians.count(b)) return;
        const double ratio = FMedians.at(a) / FMedians.at(b);
        std::printf("%s %6.3f (goal <= %.2f) %s\n", label, ratio, goal, ratio <= goal ? "met" : "MISSED");
    }

    std::map<std::string, double> FMedians;
    std::map<std::string, double> FPeaks;
    std::map<std::string, double> FPairs;
};

}  // namespace

int main(int argc, char** argv) {
    // A failed load must not wait for a click.
    SetMessageBoxHook([](const std::string&, const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
    benchmark::Initialize(&argc, argv);
    Inputs();
    for (auto* b : {benchmark::RegisterBenchmark("BM_LoadTextureJpeg", BM_LoadTextureJpeg),
                    benchmark::RegisterBenchmark("BM_LibjpegRgbaJpeg", BM_LibjpegRgbaJpeg),
                    benchmark::RegisterBenchmark("BM_LoadTextureBmp", BM_LoadTextureBmp),
                    benchmark::RegisterBenchmark("BM_FillFreshMemory", BM_FillFreshMemory),
                    benchmark::RegisterBenchmark("BM_LoadTexturePng", BM_LoadTexturePng),
                    benchmark::RegisterBenchmark("BM_LibpngRgbaPng", BM_LibpngRgbaPng),
                    benchmark::RegisterBenchmark("BM_LoadTextureWebp", BM_LoadTextureWebp),
                    benchmark::RegisterBenchmark("BM_WebPDecodeRgbaWebp", BM_WebPDecodeRgbaWebp)}) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark("BM_PeakMemoryBaselineJpeg", BM_PeakMemory, &Inputs().jpeg)->Iterations(1);
    benchmark::RegisterBenchmark("BM_PeakMemoryBmp", BM_PeakMemory, &Inputs().bmp)->Iterations(1);
    benchmark::RegisterBenchmark("BM_FileSizes", BM_FileSizes)->Iterations(1);
    benchmark::RegisterBenchmark("BM_PeakMemoryPng", BM_PeakMemory, &Inputs().png)->Iterations(1);
    benchmark::RegisterBenchmark("BM_PeakMemoryLossyWebp", BM_PeakMemory, &Inputs().webp)->Iterations(1);
    benchmark::RegisterBenchmark("BM_PeakMemoryLosslessWebp", BM_PeakMemory, &Inputs().losslessWebp)->Iterations(1);
    // 15 pairs each.
    benchmark::RegisterBenchmark("BM_AlternatedPng: LoadTexture / libpng RGBA", BM_Alternated, &Inputs().png, PlainPng)
        ->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_AlternatedWebp: LoadTexture / WebPDecodeRGBA", BM_Alternated, &Inputs().webp, PlainWebp)
        ->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_PeakMemoryProgressiveJpeg", BM_PeakMemory, &Inputs().progressiveJpeg)->Iterations(1);
    for (const bool arithmetic : {false, true}) {
        benchmark::RegisterBenchmark(arithmetic ? "BM_ScanCostArithmetic" : "BM_ScanCostHuffman", BM_ScanCost, arithmetic)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
