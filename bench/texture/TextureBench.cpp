// TextureBench.cpp: LoadTexture on 4096 x 4096 pictures against the floors it
// cannot beat: libjpeg decoding the same JPEG straight into RGBA, and filling
// fresh memory of the buffer's size. Ends with the ratios of the medians and
// the loader's peak memory growth relative to the RGBA buffer.
//
// Goals: JPEG within 1.10 x libjpeg, BMP within 2 x the fill, peak growth at
// most 1.10 x the buffer for baseline JPEG and for BMP.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "PlainJpeg.h"
#include "Teksturowanie.h"
#include "TextureFixtures.h"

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
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("JPEG: LoadTexture / libjpeg RGBA", "BM_LoadTextureJpeg", "BM_LibjpegRgbaJpeg", 1.10);
        Ratio("BMP:  LoadTexture / fresh fill  ", "BM_LoadTextureBmp", "BM_FillFreshMemory", 2.0);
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
                    benchmark::RegisterBenchmark("BM_FillFreshMemory", BM_FillFreshMemory)}) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark("BM_PeakMemoryBaselineJpeg", BM_PeakMemory, &Inputs().jpeg)->Iterations(1);
    benchmark::RegisterBenchmark("BM_PeakMemoryBmp", BM_PeakMemory, &Inputs().bmp)->Iterations(1);
    benchmark::RegisterBenchmark("BM_PeakMemoryProgressiveJpeg", BM_PeakMemory, &Inputs().progressiveJpeg)->Iterations(1);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
