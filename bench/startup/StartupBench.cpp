// StartupBench.cpp: the demo's start-up against peers built in the same
// tree, from exec to the first buffer swap of a shown window, measured from
// outside with the swap shim preloaded (SwapShim.c). The peers, all drawing
// the demo's lit cube with its picture (PeerScene.h): a plain SDL2 program
// (startup_peer, on SDL's default, GLX, as the demo is where EGL would copy
// each frame; sdl-egl: the same on EGL), a GLFW 3 program on EGL
// (startup_peer_glfw) and the floor, Xlib and EGL alone (startup_floor). For
// each case and peer the demo and the peer run in alternated pairs (demo
// first, then peer first, ...); it prints the medians, their spread (min–max)
// and the ratio of the medians, and the median and range of the pairs' own
// ratios.
//
// Cases: no picture (the demo with its shipped tekstura.bmp, the peer with no
// texture at all); the demo's own picture (the peers read the same
// tekstura.bmp, the SDL peer with SDL_LoadBMP, and hand it to the same
// gluBuild2DMipmaps); and JPEGs of 1, 12, 24 and 48 megapixels, made with
// ImageMagick when the run starts and removed after it, which all decode with
// libjpeg's floating-point IDCT and hand to gluBuild2DMipmaps: the peers as
// they are, for GLU to scale, the demo scaled first to the size GLU would
// choose. Each line gives the two programs' peak resident sizes too (medians).
//
// Before the timings, each JPEG's levels as the demo uploads them against
// GLU's own from the unscaled picture (startup_quality): the mean absolute
// difference of level 0 and the largest of the others; the run ends with 1
// when level 0 is past 1.0 or another level past 2.0.
//
// With --maximised SECONDS, every program maximised on the whole screen, in
// turn, --rounds times: frames a second and CPU per frame, the X server's
// share included (scripts/bench.sh runs it on a 3840 x 2160 screen). Then the
// demo alone, minimised: its CPU use and its swaps over a stretch, and how
// soon and where (the spin's angle against its pace) the first frame comes
// once it is restored.
//
// Needs an X session with a window manager (scripts/with-x.sh), convert,
// xdotool and wmctrl.
//
//     startup_compare [--pairs N] [--load N|all] [--cases none,own,1,12,24,48] [--peers sdl,sdl-egl,glfw,floor]
//                     [--idle SECONDS] [--maximised SECONDS] [--rounds N]
//                     [--demo PROGRAM]   (another build of the demo, for a before and after)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

long long NowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

struct ShimLine {
    std::string kind;  // "show" or "swap"
    long long ns = 0;
    bool shown = false;
    double phi = 0;
};

std::vector<ShimLine> ReadLog(const fs::path& path) {
    std::vector<ShimLine> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream s(text);
        ShimLine l;
        int shown = 0;
        s >> l.kind >> l.ns;
        if (l.kind == "swap") s >> shown >> l.phi;
        l.shown = shown != 0;
        if (s) lines.push_back(l);
    }
    return lines;
}

// Starts a program with the shim preloaded; its output goes to /dev/null.
pid_t Spawn(const std::vector<std::string>& argv, const fs::path& cwd, const std::map<std::string, std::string>& env) {
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (!env.count(name)) envText.push_back(entry);
    }
    for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits up to timeoutMs for the process to end; kills it after that. The
// process's peak resident size, in MiB, goes to *peakMib when given.
bool Reap(pid_t pid, int timeoutMs, double* peakMib = nullptr) {
    const long long until = NowNs() + timeoutMs * 1000000LL;
    int status = 0;
    rusage usage{};
    while (NowNs() < until) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            if (peakMib) *peakMib = usage.ru_maxrss / 1024.0;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

struct Program {
    std::string name;
    std::string path;
    bool demo;
    std::map<std::string, std::string> env = {};
};

struct Run {
    double ms = -1;          // exec to the first swap of a shown window
    int unshownSwaps = 0;    // swaps before it, into windows not shown
    double peakMib = -1;     // the process's peak resident size
};

struct Settings {
    std::string shim, demo, demoDir;
    std::vector<Program> peers;
    fs::path scratch;
};

Run RunOnce(const Settings& s, const Program& p, const std::optional<fs::path>& picture) {
    const fs::path log = s.scratch / "shim.log";
    fs::remove(log);
    std::vector<std::string> argv{p.path};
    if (picture) argv.push_back(picture->string());
    const long long start = NowNs();
    std::map<std::string, std::string> env = p.env;
    env.insert({{"LD_PRELOAD", s.shim}, {"STARTUP_SHIM_LOG", log.string()}, {"STARTUP_SHIM_EXIT", "1"}});
    const pid_t pid = Spawn(argv, s.demoDir, env);
    Run r;
    if (pid < 0 || !Reap(pid, 30000, &r.peakMib)) return r;
    for (const ShimLine& l : ReadLog(log)) {
        if (l.kind != "swap") continue;
        if (!l.shown) {
            ++r.unshownSwaps;
            continue;
        }
        r.ms = (l.ns - start) / 1e6;
        break;
    }
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

struct Case {
    std::string name;
    std::optional<fs::path> picture;      // the demo's, and the peer's unless it has its own
    std::optional<fs::path> peerPicture;
};

void MeasureCase(const Settings& s, const Case& c, const Program& peer, int pairs) {
    const Program demo{"demo", s.demo, true};
    std::vector<double> demoMs, peerMs, ratios, demoPeak, peerPeak;
    int unshown = 0, failed = 0;
    const std::optional<fs::path> peerPicture = c.peerPicture ? c.peerPicture : c.picture;
    auto run = [&](const Program& p) { return RunOnce(s, p, p.demo ? c.picture : peerPicture); };
    // One unmeasured run of each first: the files and libraries in the page cache.
    run(demo);
    run(peer);
    for (int i = 0; i < pairs; ++i) {
        const bool demoFirst = i % 2 == 0;
        const Run a = run(demoFirst ? demo : peer);
        const Run b = run(demoFirst ? peer : demo);
        const Run& d = demoFirst ? a : b;
        const Run& q = demoFirst ? b : a;
        if (d.ms < 0 || q.ms < 0) {
            ++failed;
            continue;
        }
        demoMs.push_back(d.ms);
        peerMs.push_back(q.ms);
        demoPeak.push_back(d.peakMib);
        peerPeak.push_back(q.peakMib);
        ratios.push_back(d.ms / q.ms);
        unshown = std::max(unshown, d.unshownSwaps);
    }
    if (demoMs.empty()) {
        std::printf("%-10s %-9s no run completed\n", c.name.c_str(), peer.name.c_str());
        return;
    }
    auto [dMin, dMax] = std::minmax_element(demoMs.begin(), demoMs.end());
    auto [pMin, pMax] = std::minmax_element(peerMs.begin(), peerMs.end());
    auto [rMin, rMax] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%-10s %-9s demo %7.1f ms [%6.1f-%6.1f]  peer %7.1f ms [%6.1f-%6.1f]  ratio %.3f  pairs %.3f [%.3f-%.3f]"
                "  unshown swaps %d  peak demo %.0f MiB, peer %.0f MiB%s\n",
                c.name.c_str(), peer.name.c_str(), Median(demoMs), *dMin, *dMax, Median(peerMs), *pMin, *pMax,
                Median(demoMs) / Median(peerMs), Median(ratios), *rMin, *rMax, unshown, Median(demoPeak),
                Median(peerPeak), failed ? ("  (" + std::to_string(failed) + " pairs failed)").c_str() : "");
    std::fflush(stdout);
}

// utime + stime of the process, all threads, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(in, text);
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream s(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && s >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / sysconf(_SC_CLK_TCK);
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::optional<ShimLine> FirstSwapAfter(const fs::path& log, long long ns, int waitMs) {
    const long long until = NowNs() + waitMs * 1000000LL;
    do {
        for (const ShimLine& l : ReadLog(log))
            if (l.kind == "swap" && l.shown && l.ns > ns) return l;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (NowNs() < until);
    return std::nullopt;
}

std::optional<ShimLine> LastSwapBefore(const fs::path& log, long long ns) {
    std::optional<ShimLine> last;
    for (const ShimLine& l : ReadLog(log))
        if (l.kind == "swap" && l.ns <= ns) last = l;
    return last;
}

int SwapsBetween(const fs::path& log, long long from, long long to) {
    int n = 0;
    for (const ShimLine& l : ReadLog(log))
        if (l.kind == "swap" && l.ns > from && l.ns <= to) ++n;
    return n;
}

// The demo's spin: 1 degree about the vertical axis per 10 ms tick.
constexpr double kDegreesPerSecond = 100;

void MeasureMinimised(const Settings& s, int seconds) {
    const fs::path log = s.scratch / "idle.log";
    fs::remove(log);
    const pid_t pid = Spawn({s.demo}, s.demoDir,
                            {{"LD_PRELOAD", s.shim}, {"STARTUP_SHIM_LOG", log.string()}, {"STARTUP_SHIM_ANGLES", "1"}});
    if (pid < 0 || !FirstSwapAfter(log, 0, 20000)) {
        std::printf("minimised: the demo did not start\n");
        if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string window = Capture("xdotool search --sync --onlyvisible --pid " + std::to_string(pid) + " | head -n 1");
    // Shown, for comparison: the same stretch spinning in view.
    const double shownCpu0 = CpuSeconds(pid);
    const long long shown0 = NowNs();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double shownCpu = (CpuSeconds(pid) - shownCpu0) / ((NowNs() - shown0) / 1e9);
    const int shownSwaps = SwapsBetween(log, shown0, NowNs());

    Shell("xdotool windowminimize --sync " + window);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the last frames in flight
    const long long minimised = NowNs();
    const std::optional<ShimLine> before = LastSwapBefore(log, minimised);
    const double cpu0 = CpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long long restoreAt = NowNs();
    const double cpu = (CpuSeconds(pid) - cpu0) / ((restoreAt - minimised) / 1e9);
    const int swaps = SwapsBetween(log, minimised, restoreAt);
    Shell("xdotool windowactivate " + window + " >/dev/null 2>&1 || xdotool windowmap " + window);
    const std::optional<ShimLine> after = FirstSwapAfter(log, restoreAt, 5000);
    kill(pid, SIGTERM);
    Reap(pid, 5000);

    std::printf("shown     %d s: CPU %.1f %% of a core, %d swaps\n", seconds, 100 * shownCpu, shownSwaps);
    std::printf("minimised %d s: CPU %.1f %% of a core, %d swaps\n", seconds, 100 * cpu, swaps);
    if (before && after) {
        const double elapsed = (after->ns - before->ns) / 1e9;
        double off = std::fmod(after->phi - (before->phi + kDegreesPerSecond * elapsed), 360.0);
        if (off > 180) off -= 360;
        if (off < -180) off += 360;
        std::printf("restored: first frame %.1f ms after the request; the spin %.1f degrees from its pace "
                    "(%.1f s since the last frame before minimising)\n",
                    (after->ns - restoreAt) / 1e6, off, elapsed);
    } else {
        std::printf("restored: no frame within 5 s\n");
    }
    std::fflush(stdout);
}

// Maximised on the whole screen (run it in an X session of the size to
// measure, 3840 x 2160 for the big case): frames a second, and the CPU per
// frame of the program and of the X server (X_PID, as scripts/with-x.sh
// exports it), which copies or maps each frame onto the screen. Each program
// in turn, rounds times; the medians of the rounds.
void MeasureMaximised(const Settings& s, const std::vector<Program>& programs, int seconds, int rounds) {
    const char* xPidText = std::getenv("X_PID");
    const pid_t xPid = xPidText ? std::atoi(xPidText) : 0;
    struct Figures {
        std::vector<double> fps, programMs, serverMs;
    };
    std::map<std::string, Figures> figures;
    std::string screen = Capture("xdpyinfo | awk '/dimensions:/ {print $2}'");
    for (int round = 0; round < rounds; ++round) {
        for (const Program& p : programs) {
            const fs::path log = s.scratch / "maximised.log";
            fs::remove(log);
            std::map<std::string, std::string> env = p.env;
            env.insert({{"LD_PRELOAD", s.shim}, {"STARTUP_SHIM_LOG", log.string()}});
            std::vector<std::string> argv{p.path};
            if (!p.demo) argv.push_back((fs::path(s.demoDir) / "tekstura.bmp").string());
            const pid_t pid = Spawn(argv, s.demoDir, env);
            if (pid < 0 || !FirstSwapAfter(log, 0, 20000)) {
                if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
                continue;
            }
            const std::string window = Capture("timeout 10 xdotool search --sync --onlyvisible --pid " +
                                               std::to_string(pid) + " | head -n 1");
            if (window.empty()) {
                kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
                continue;
            }
            Shell("wmctrl -i -r " + window + " -b add,maximized_vert,maximized_horz");
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            const long long t0 = NowNs();
            const double cpu0 = CpuSeconds(pid), x0 = xPid ? CpuSeconds(xPid) : 0;
            std::this_thread::sleep_for(std::chrono::seconds(seconds));
            const long long t1 = NowNs();
            const double cpu = CpuSeconds(pid) - cpu0, x = xPid ? CpuSeconds(xPid) - x0 : 0;
            const int swaps = SwapsBetween(log, t0, t1);
            kill(pid, SIGTERM);
            Reap(pid, 5000);
            if (swaps <= 0) continue;
            Figures& f = figures[p.name];
            f.fps.push_back(swaps / ((t1 - t0) / 1e9));
            f.programMs.push_back(1000 * cpu / swaps);
            f.serverMs.push_back(1000 * x / swaps);
        }
    }
    std::printf("maximised on %s, %d s, %d rounds (medians): frames/s, CPU ms a frame: program + X server = total\n",
                screen.c_str(), seconds, rounds);
    for (const Program& p : programs) {
        const auto it = figures.find(p.name);
        if (it == figures.end()) {
            std::printf("  %-9s no run completed\n", p.name.c_str());
            continue;
        }
        const Figures& f = it->second;
        const double program = Median(f.programMs), server = Median(f.serverMs);
        std::printf("  %-9s %6.1f frames/s  %6.2f + %5.2f = %6.2f ms%s\n", p.name.c_str(), Median(f.fps), program,
                    server, program + server, xPid ? "" : "  (X_PID unset: no server share)");
    }
    std::fflush(stdout);
}

// Busy loops on other cores, for a loaded machine, until the end.
std::vector<pid_t> LoadCores(int n) {
    std::vector<pid_t> pids;
    for (int i = 0; i < n; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            volatile unsigned long x = 0;
            for (;;) x = x + 1;
        }
        if (pid > 0) pids.push_back(pid);
    }
    return pids;
}

bool MakeJpeg(const fs::path& path, int width, int height) {
    const std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                                " -seed 7 plasma:fractal -quality 90 '" + path.string() + "'";
    return Shell(command) == 0 && fs::exists(path);
}

}  // namespace

int main(int argc, char** argv) {
    int pairs = 15, load = 0, idle = 10, maximised = 0, rounds = 3;
    std::string cases = "none,own,1,12,24,48", demo = VEXLOR_DEMO, peers = "sdl,glfw,floor";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--pairs") pairs = std::atoi(value), ++i;
        else if (a == "--load") load = std::strcmp(value, "all") == 0 ? int(std::thread::hardware_concurrency()) - 1 : std::atoi(value), ++i;
        else if (a == "--cases") cases = value, ++i;
        else if (a == "--idle") idle = std::atoi(value), ++i;
        else if (a == "--demo") demo = fs::absolute(value).string(), ++i;  // it runs in the demo folder
        else if (a == "--peers") peers = value, ++i;
        else if (a == "--maximised") maximised = std::atoi(value), ++i;
        else if (a == "--rounds") rounds = std::atoi(value), ++i;
        else {
            std::fprintf(stderr,
                         "usage: %s [--pairs N] [--load N|all] [--cases none,own,1,12,24,48] [--peers sdl,sdl-egl,glfw,floor]\n"
                         "          [--idle SECONDS] [--maximised SECONDS] [--rounds N] [--demo PROGRAM]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "startup_compare: needs an X session with a window manager (scripts/with-x.sh)\n");
        return 2;
    }
    char pattern[] = "/tmp/vexlor-startup-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    Settings s{VEXLOR_SWAP_SHIM, demo, VEXLOR_DEMO_DIR, {}, pattern};
    // The SDL peer draws through SDL's default on X11 (GLX), as the demo does
    // where EGL would copy each frame; sdl-egl is the same program on EGL.
    const std::map<std::string, Program> known{
        {"sdl", {"sdl", VEXLOR_PEER, false}},
        {"sdl-egl", {"sdl-egl", VEXLOR_PEER, false, {{"SDL_VIDEO_X11_FORCE_EGL", "1"}}}},
        {"glfw", {"glfw-egl", VEXLOR_PEER_GLFW, false}},
        {"floor", {"floor", VEXLOR_FLOOR, false}},
    };
    std::istringstream peerNames(peers);
    for (std::string name; std::getline(peerNames, name, ',');) {
        const auto it = known.find(name);
        if (it == known.end()) {
            std::fprintf(stderr, "startup_compare: no peer %s (sdl, sdl-egl, glfw, floor)\n", name.c_str());
            return 2;
        }
        s.peers.push_back(it->second);
    }

    std::vector<Case> list;
    bool quality = true;
    std::istringstream names(cases);
    for (std::string name; std::getline(names, name, ',');) {
        if (name == "none") {
            list.push_back({"none", std::nullopt, std::nullopt});
            continue;
        }
        if (name == "own") {
            list.push_back({"own", std::nullopt, fs::path(s.demoDir) / "tekstura.bmp"});
            continue;
        }
        const int mp = std::atoi(name.c_str());
        // 4:3 pictures of about that many megapixels.
        const int height = int(std::lround(std::sqrt(mp * 1e6 * 3 / 4)));
        const int width = height * 4 / 3;
        const fs::path path = s.scratch / (name + "mp.jpg");
        if (!MakeJpeg(path, width, height)) {
            std::fprintf(stderr, "startup_compare: convert could not make %s\n", path.c_str());
            return 1;
        }
        list.push_back({name + " MP", path, std::nullopt});
    }

    // Before anything is timed: each picture's levels, scaled as the demo
    // scales it, against GLU's own (startup_quality).
    for (const Case& c : list) {
        if (!c.picture) continue;
        std::printf("%-10s ", c.name.c_str());
        std::fflush(stdout);
        if (Shell(std::string(VEXLOR_QUALITY) + " '" + c.picture->string() + "'") != 0) quality = false;
    }

    const std::vector<pid_t> busy = LoadCores(load);
    std::printf("exec to the first swap of a shown window, %d alternated pairs%s\n", pairs,
                load ? (", " + std::to_string(load) + " other cores busy").c_str() : "");
    for (const Case& c : list)
        for (const Program& peer : s.peers) MeasureCase(s, c, peer, pairs);
    if (maximised > 0) {
        std::vector<Program> programs{{"demo", s.demo, true}};
        for (const auto& [name, p] : known) programs.push_back(p);
        MeasureMaximised(s, programs, maximised, rounds);
    }
    if (idle > 0) MeasureMinimised(s, idle);
    for (pid_t pid : busy) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    fs::remove_all(s.scratch);
    return quality ? 0 : 1;
}
