// The demo form under load, with a real OpenGL context (SDL's offscreen
// driver when there is no display), each figure beside its floor:
// - a frame of the textured cube against a clear-and-swap frame in the same
//   window, in wall time and in CPU time (the renderer's threads included);
// - the spin: a 10 ms timer drawing a frame per tick, its rate and gaps;
// - a burst of 5,000 mouse moves of a left drag: how long it takes to drain,
//   in frames drawn and against the time of one frame;
// - start-up in the process: constructing the form, whose frames draw nothing
//   before the window is shown, and one more such frame, against making a
//   bare window with a context and clearing it. (bench/startup measures
//   start-up from exec to the first frame shown.)
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "SdlTestEvents.h"
#include "Unit1.h"

using namespace vexlor;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double CpuMs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The demo form, its frames and ticks counted.
class TBenchForm : public TForm1 {
public:
    using TForm1::TForm1;
    void DrawFrame() override {
        ++frames;
        TForm1::DrawFrame();
    }
    void OnTick() { ticks.push_back(Clock::now()); }

    int frames = 0;
    std::vector<Clock::time_point> ticks;
    using TForm1::DrawFrame;
    using TForm1::FDeviceContext;
    using TForm1::FSpeedPhi;
    using TForm1::FSpeedTheta;
    using TForm1::FTimer;
};

// A fresh application for each measurement (a form's end ends its loop), with
// boxes silenced.
struct BenchApplication {
    BenchApplication() { SetMessageBoxHook([](const std::string&, const std::string&) {}); }
    TApplication application;
};

TBenchForm* NewForm(bool show = true) {
    TBenchForm* form = nullptr;
    Application->CreateForm(form);
    // A shown window: its swaps reach the screen as the demo's do.
    if (show) {
        form->Show();
        Application->ProcessMessages();
    }
    return form;
}

// Runs the application's message loop for the given time.
void RunFor(int milliseconds) {
    TTimer stop(nullptr);
    stop.SetInterval(static_cast<unsigned>(milliseconds));
    stop.OnTimer = [](TObject*) { Application->Terminate(); };
    Application->Run();
}

void BM_FrameFloor_ClearAndSwap(benchmark::State& state) {
    BenchApplication app;
    TBenchForm* form = NewForm();
    form->FTimer->SetEnabled(false);
    const double cpu = CpuMs();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SwapBuffers(form->FDeviceContext);
        glFinish();
    }
    state.counters["cpu_ms_per_frame"] = (CpuMs() - cpu) / state.iterations();
    delete form;
}
BENCHMARK(BM_FrameFloor_ClearAndSwap)->Unit(benchmark::kMillisecond);

void BM_Frame_DemoCube(benchmark::State& state) {
    BenchApplication app;
    TBenchForm* form = NewForm();
    form->FTimer->SetEnabled(false);
    const double cpu = CpuMs();
    for (auto _ : state) {
        form->DrawFrame();
        glFinish();
    }
    state.counters["cpu_ms_per_frame"] = (CpuMs() - cpu) / state.iterations();
    delete form;
}
BENCHMARK(BM_Frame_DemoCube)->Unit(benchmark::kMillisecond);

// Each frame makes the form's own context current first; with one window it
// is current already, and the layer answers without asking the driver. The
// check alone, beside BM_Frame_DemoCube, is what one window pays.
void BM_MakeContextCurrent_OneWindow(benchmark::State& state) {
    BenchApplication app;
    TBenchForm* form = NewForm();
    form->FTimer->SetEnabled(false);
    for (auto _ : state) benchmark::DoNotOptimize(form->MakeContextCurrent());
    delete form;
}
BENCHMARK(BM_MakeContextCurrent_OneWindow);

// Two demo windows drawing in turn: every frame switches contexts, as the
// spins of two viewers do. Beside BM_Frame_DemoCube's one frame, per frame.
void BM_Frame_TwoWindowsInTurn(benchmark::State& state) {
    BenchApplication app;
    TBenchForm* first = NewForm();
    TBenchForm* second = new TBenchForm(Application);
    second->Show();
    Application->ProcessMessages();
    first->FTimer->SetEnabled(false);
    second->FTimer->SetEnabled(false);
    for (auto _ : state) {
        first->DrawFrame();
        glFinish();
        second->DrawFrame();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    delete second;
    delete first;
}
BENCHMARK(BM_Frame_TwoWindowsInTurn)->Unit(benchmark::kMillisecond);

void BM_StartupFloor_WindowContextClear(benchmark::State& state) {
    BenchApplication app;
    for (auto _ : state) {
        TForm* bare = new TForm(nullptr);
        HDC dc = GetDC(bare->Handle());
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER;
        pfd.cColorBits = 32;
        pfd.cDepthBits = 16;
        SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
        HGLRC rc = wglCreateContext(dc);
        wglMakeCurrent(dc, rc);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(dc);
        glFinish();
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(rc);
        ReleaseDC(bare->Handle(), dc);
        delete bare;
    }
}
BENCHMARK(BM_StartupFloor_WindowContextClear)->Iterations(10)->Unit(benchmark::kMillisecond);

// The demo's construction (context, lighting, the picture) and a frame before
// its window is shown.
void BM_Startup_DemoForm(benchmark::State& state) {
    BenchApplication app;
    for (auto _ : state) {
        TBenchForm* form = NewForm(false);
        form->DrawFrame();
        glFinish();
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Startup_DemoForm)->Iterations(10)->Unit(benchmark::kMillisecond);

// Two seconds of the undamped spin through the real loop.
void BM_SpinTickRate(benchmark::State& state) {
    for (auto _ : state) {
        BenchApplication app;
        TBenchForm* form = NewForm();
        form->StartRotation(10, 1, 0);
        auto previous = form->FTimer->OnTimer;
        form->FTimer->OnTimer = [form, previous](TObject* s) {
            form->OnTick();
            previous(s);
        };
        const auto start = Clock::now();
        RunFor(2000);
        const double seconds = Ms(Clock::now() - start) / 1000;
        std::vector<double> gaps;
        for (size_t i = 1; i < form->ticks.size(); ++i) gaps.push_back(Ms(form->ticks[i] - form->ticks[i - 1]));
        std::sort(gaps.begin(), gaps.end());
        state.counters["ticks_per_s"] = form->ticks.size() / seconds;
        state.counters["gap_median_ms"] = gaps.empty() ? 0 : gaps[gaps.size() / 2];
        state.counters["gap_p99_ms"] = gaps.empty() ? 0 : gaps[gaps.size() * 99 / 100];
        delete form;
    }
}
BENCHMARK(BM_SpinTickRate)->Iterations(1)->Unit(benchmark::kMillisecond);

// A left drag whose 5,000 moves arrive at once, as a 1000 Hz mouse delivers
// them during a stall; then the release.
void BM_MoveBurstDrain(benchmark::State& state) {
    BenchApplication app;
    TBenchForm* form = NewForm();
    const Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    double frameMs = 0;
    {
        const auto t = Clock::now();
        for (int i = 0; i < 20; ++i) {
            form->DrawFrame();
            glFinish();
        }
        frameMs = Ms(Clock::now() - t) / 20;
    }
    double drainMs = 0, frames = 0, speedOk = 1;
    for (auto _ : state) {
        SDL_Event press = ButtonEvent(SDL_MOUSEBUTTONDOWN, window, SDL_BUTTON_LEFT, 100, 100);
        SDL_PushEvent(&press);
        Application->ProcessMessages();
        const int framesBefore = form->frames;
        const auto start = Clock::now();
        int x = 100;
        for (int i = 0; i < 5000; ++i) {
            x = 100 + (i % 300);
            SDL_Event move = MotionEvent(window, x, 100 + (i % 7), SDL_BUTTON_LMASK);
            SDL_PushEvent(&move);
        }
        Application->ProcessMessages();
        glFinish();
        drainMs = Ms(Clock::now() - start);
        frames = form->frames - framesBefore;
        SDL_Event release = ButtonEvent(SDL_MOUSEBUTTONUP, window, SDL_BUTTON_LEFT, x, 100);
        SDL_PushEvent(&release);
        Application->ProcessMessages();
        // Collapsed to the newest move, the speed is its distance from the press.
        speedOk = form->FSpeedPhi == x - 100 && form->FSpeedTheta == (4999 % 7) ? 1 : 0;
        form->FTimer->SetEnabled(false);
    }
    state.counters["drain_ms"] = drainMs;
    state.counters["frame_ms"] = frameMs;
    state.counters["drain_in_frames"] = drainMs / frameMs;
    state.counters["frames_drawn"] = frames;
    state.counters["speed_is_last_move"] = speedOk;
    delete form;
}
BENCHMARK(BM_MoveBurstDrain)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The demo reads its picture from the working directory.
    if (chdir(VEXLOR_DEMO_DIR) != 0) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
