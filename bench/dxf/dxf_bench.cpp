// Loading and saving drawings of 10,000 to 1,000,000 entities, beside references measured on the same
// file in the same run: a floor that only splits the file into (group code, value) pairs (one pass, no
// allocation per pair), dxflib parsing it, and ezdxf reading it (a Python process, up to 100,000
// entities: beyond, it takes minutes). Every measurement runs in a fresh process of its own, so that
// its peak memory (VmHWM) is its own. Times are processor time (user and system) of that process,
// best of --repeat runs, with the wall clock of the same run beside them: it suffers when other
// programs share the machine. The floor and our steps take turns round after round, and each ratio
// compares the best of each.
//
//   dxf_bench [--sizes 10000,100000,1000000] [--dir FOLDER] [--repeat N] [--keep 1]
//
// --keep 1 leaves the drawings in the folder, to profile one step on its own:
//   dxf_bench --measure host FILE OUT    (or floor, dxflib, load FILE, new N FILE, database N)
//
// The drawing: lines, arcs, light polylines and texts in equal parts, one entity in ten with extended
// data, and the road records' dictionary with its xrecords.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dl_creationadapter.h"
#include "dl_dxf.h"
#include "host/db/database.h"
#include "host/dxf/dxf.h"
#include "bench_drawing.h"

namespace fs = std::filesystem;
using namespace host;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Processor time (user and system) this process has used: unlike the wall clock, it does not count the
// time other programs on a busy machine take.
double cpuSeconds() {
    rusage u;
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The kernel's share of it: mapping, page faults, reading and writing the file.
double kernelSeconds() {
    rusage u;
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_stime.tv_sec) + static_cast<double>(u.ru_stime.tv_usec) / 1e6;
}

// Times one step both ways.
struct Stopwatch {
    Clock::time_point wall = Clock::now();
    double cpu = cpuSeconds();
    double kernel = kernelSeconds();
    double wallSeconds() const { return secondsSince(wall); }
    double cpuSecondsSince() const { return cpuSeconds() - cpu; }
    double kernelSecondsSince() const { return kernelSeconds() - kernel; }
};

// A memory figure of this process from the kernel's status of it, in bytes.
long long statusMemory(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + field.size()) * 1024;
    return -1;
}
// Peak resident memory of this process so far, and what it holds now.
long long peakMemory() { return statusMemory("VmHWM:"); }
long long residentMemory() { return statusMemory("VmRSS:"); }

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string s;
    in.seekg(0, std::ios::end);
    s.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(s.data(), static_cast<std::streamsize>(s.size()));
    return s;
}

// ---- the drawing --------------------------------------------------------------------------------

// ---- the measurements, each in its own process -------------------------------------------------

// The floor: the file read into memory and cut into pairs, nothing else.
void measureFloor(const fs::path& file) {
    const Stopwatch watch;
    const std::string data = readAll(file);
    std::size_t pos = 0, tags = 0;
    long long codes = 0;
    const char* p = data.data();
    const std::size_t n = data.size();
    while (pos < n) {
        const char* nl = static_cast<const char*>(std::memchr(p + pos, '\n', n - pos));
        if (!nl) break;
        int code = 0;
        for (const char* c = p + pos; c < nl; ++c)
            if (*c >= '0' && *c <= '9') code = code * 10 + (*c - '0');
        pos = static_cast<std::size_t>(nl - p) + 1;
        const char* vl = static_cast<const char*>(std::memchr(p + pos, '\n', n - pos));
        pos = vl ? static_cast<std::size_t>(vl - p) + 1 : n;
        codes += code;
        ++tags;
    }
    std::printf("seconds=%.6f wall=%.6f kernel=%.6f peak=%lld tags=%zu check=%lld\n", watch.cpuSecondsSince(),
                watch.wallSeconds(), watch.kernelSecondsSince(), peakMemory(), tags, codes);
}

class Counter : public DL_CreationAdapter {
public:
    long long entities = 0, vertices = 0, xdata = 0;
    void addLine(const DL_LineData&) override { ++entities; }
    void addArc(const DL_ArcData&) override { ++entities; }
    void addCircle(const DL_CircleData&) override { ++entities; }
    void addPolyline(const DL_PolylineData&) override { ++entities; }
    void addVertex(const DL_VertexData&) override { ++vertices; }
    void addText(const DL_TextData&) override { ++entities; }
    void addXDataApp(const std::string&) override { ++xdata; }
};

// ezdxf reading the file, timed inside its own Python process (the interpreter's start left out).
void measureEzdxf(const fs::path& file) {
    const std::string script =
        "import resource, sys, time\n"
        "import ezdxf\n"
        "cpu, wall = time.process_time(), time.perf_counter()\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "cpu, wall = time.process_time() - cpu, time.perf_counter() - wall\n"
        "n = len(doc.modelspace())\n"
        "peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024\n"
        "print(f'seconds={cpu:.6f} wall={wall:.6f} peak={peak} entities={n}')\n";
    const std::string python = RDUI_EZDXF_PYTHON;
    std::fflush(stdout);
    ::execl(python.c_str(), python.c_str(), "-c", script.c_str(), file.c_str(), static_cast<char*>(nullptr));
    std::printf("error=cannot-run-%s\n", python.c_str());
}

void measureDxflib(const fs::path& file) {
    const Stopwatch watch;
    DL_Dxf dxf;
    Counter counter;
    const bool ok = dxf.in(file.string(), &counter);
    std::printf("seconds=%.6f wall=%.6f peak=%lld ok=%d entities=%lld xdata=%lld\n", watch.cpuSecondsSince(),
                watch.wallSeconds(), peakMemory(), ok ? 1 : 0, counter.entities, counter.xdata);
}

void measureHost(const fs::path& file, const fs::path& out) {
    const long long before = peakMemory();
    Stopwatch watch;
    dxf::ReadResult r = dxf::readDrawing(file);
    const double load = watch.cpuSecondsSince(), loadWall = watch.wallSeconds(), loadKernel = watch.kernelSecondsSince();
    const long long loadedPeak = peakMemory(), loadedResident = residentMemory();
    if (!r) {
        std::printf("error=%s\n", r.error.c_str());
        return;
    }
    Database& db = *r.database;
    const std::size_t count = db.modelSpaceEntityCount();

    // The spatial index is measured and packed at the first window query, not while reading.
    watch = Stopwatch();
    const std::size_t found = db.entitiesCrossingWindow(Box2d{0, 0, 100, 100}).size();
    const double firstQuery = watch.cpuSecondsSince(), firstQueryWall = watch.wallSeconds(),
                 firstQueryKernel = watch.kernelSecondsSince();
    const long long queriedPeak = peakMemory();

    watch = Stopwatch();
    dxf::WriteResult unchanged = dxf::writeDrawingToString(db);
    const double writeUnchanged = watch.cpuSecondsSince();
    const bool same = unchanged.text == readAll(file);
    unchanged.text = std::string();

    watch = Stopwatch();
    const dxf::SaveResult saved = dxf::saveDrawing(db, out);
    const double saveUnchanged = watch.cpuSecondsSince(), saveUnchangedWall = watch.wallSeconds(),
                 saveUnchangedKernel = watch.kernelSecondsSince();

    // One entity moved: every object is checked against what was read, the moved one written anew.
    ObjectId first;
    db.forEachEntity([&](const Entity& e) {
        if (first.isNull()) first = e.id();
    });
    if (auto w = db.openEntity(first)) w->color = 1;
    watch = Stopwatch();
    const dxf::SaveResult savedEdit = dxf::saveDrawing(db, out);
    const double saveEdited = watch.cpuSecondsSince(), saveEditedWall = watch.wallSeconds(),
                 saveEditedKernel = watch.kernelSecondsSince();

    std::printf("seconds=%.6f wall=%.6f peak=%lld base=%lld entities=%zu write_unchanged=%.6f same=%d save_unchanged=%.6f "
                "save_unchanged_wall=%.6f save_edited=%.6f save_edited_wall=%.6f saved=%d first_query=%.6f found=%zu "
                "queried_peak=%lld first_query_wall=%.6f kernel=%.6f first_query_kernel=%.6f save_unchanged_kernel=%.6f "
                "save_edited_kernel=%.6f resident=%lld\n",
                load, loadWall, loadedPeak, before, count, writeUnchanged, same ? 1 : 0, saveUnchanged, saveUnchangedWall,
                saveEdited, saveEditedWall, saved && savedEdit ? 1 : 0, firstQuery, found, queriedPeak, firstQueryWall,
                loadKernel, firstQueryKernel, saveUnchangedKernel, saveEditedKernel, loadedResident);
}

// The drawing built in memory and saved as a new file.
void measureNew(int entities, const fs::path& file) {
    Database db;
    bench::AddBenchDrawing(db, entities);
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(dxf::backupPathOf(file), ec);
    const Stopwatch watch;
    const dxf::SaveResult saved = dxf::saveDrawing(db, file);
    if (!saved) {
        std::printf("error=%s\n", saved.error.c_str());
        return;
    }
    std::printf("seconds=%.6f wall=%.6f kernel=%.6f\n", watch.cpuSecondsSince(), watch.wallSeconds(), watch.kernelSecondsSince());
}

// The drawing's own share: the entities of the drawing added to a fresh database, parsing left out.
void measureDatabase(int entities) {
    std::vector<Entity> all;
    {
        Database source;
        bench::AddBenchDrawing(source, entities);
        all.reserve(static_cast<std::size_t>(entities));
        source.forEachEntity([&](const Entity& e) { all.push_back(e); });
    }
    const Stopwatch watch;
    Database db(Database::Bare{});
    db.reserve(all.size());
    db.addStandardObjects();
    for (Entity& e : all) db.addEntity(std::move(e));
    std::printf("seconds=%.6f wall=%.6f kernel=%.6f\n", watch.cpuSecondsSince(), watch.wallSeconds(), watch.kernelSecondsSince());
}

// ---- the driver ---------------------------------------------------------------------------------

std::map<std::string, std::string> runChild(const std::string& self, const std::vector<std::string>& args) {
    int pipefd[2];
    if (::pipe(pipefd) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipefd[1], STDOUT_FILENO);
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(self.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(self.c_str(), argv.data());
        std::_Exit(127);
    }
    ::close(pipefd[1]);
    std::string output;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(pipefd[0], buf, sizeof buf)) > 0) output.append(buf, static_cast<std::size_t>(n));
    ::close(pipefd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::map<std::string, std::string> values;
    std::istringstream in(output);
    std::string item;
    while (in >> item)
        if (const auto eq = item.find('='); eq != std::string::npos) values[item.substr(0, eq)] = item.substr(eq + 1);
    return values;
}

double num(const std::map<std::string, std::string>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? 0 : std::atof(it->second.c_str());
}

// The fastest of the runs of one measurement that it is offered.
struct Best {
    std::map<std::string, std::string> run;
    void offer(std::map<std::string, std::string> r) {
        if (run.empty() || num(r, "seconds") < num(run, "seconds")) run = std::move(r);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--measure") {
        const std::string what = argv[2];
        if (what == "floor") measureFloor(argv[3]);
        else if (what == "dxflib") measureDxflib(argv[3]);
        else if (what == "ezdxf") measureEzdxf(argv[3]);
        else if (what == "host" && argc >= 5) measureHost(argv[3], argv[4]);
        else if (what == "load") {
            const Stopwatch watch;
            const dxf::ReadResult r = dxf::readDrawing(argv[3]);
            std::printf("seconds=%.6f wall=%.6f peak=%lld ok=%d\n", watch.cpuSecondsSince(), watch.wallSeconds(), peakMemory(),
                        r ? 1 : 0);
        } else if (what == "new" && argc >= 5) {
            measureNew(std::atoi(argv[3]), argv[4]);
        } else if (what == "database") measureDatabase(std::atoi(argv[3]));
        return 0;
    }

    std::vector<int> sizes = {10'000, 100'000, 1'000'000};
    int ezdxfUpTo = 100'000;
    fs::path dir = fs::temp_directory_path() / "rdui-dxf-bench";
    int repeat = 3;
    bool keep = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i], val = argv[i + 1];
        if (opt == "--sizes") {
            sizes.clear();
            std::istringstream in(val);
            std::string s;
            while (std::getline(in, s, ',')) sizes.push_back(std::atoi(s.c_str()));
        } else if (opt == "--dir") {
            dir = val;
        } else if (opt == "--repeat") {
            repeat = std::max(1, std::atoi(val.c_str()));
        } else if (opt == "--ezdxf-up-to") {
            ezdxfUpTo = std::atoi(val.c_str());
        } else if (opt == "--keep") {
            keep = val == "1";
        }
    }
    fs::create_directories(dir);
    const std::string self = fs::canonical("/proc/self/exe").string();

    // One table: each step's processor time, the kernel's share of it and the wall clock (best run), its
    // ratio to the floor's processor time, and the peak memory of its process against the file's size.
    std::printf("| entities | file MB | step | processor s | of it kernel s | wall s | / floor | peak MB | peak / file |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (int n : sizes) {
        const fs::path file = dir / ("bench_" + std::to_string(n) + ".dxf");
        const fs::path out = dir / ("saved_" + std::to_string(n) + ".dxf");
        const std::vector<std::string> makeNew = {"--measure", "new", std::to_string(n), file.string()};
        Best created, floorBest, libBest, hostBest, databaseBest, ezBest;
        created.offer(runChild(self, makeNew));  // writes the file the others read
        if (!created.run.contains("seconds")) {
            std::fprintf(stderr, "saving the new drawing failed: %s\n",
                         created.run.contains("error") ? created.run.at("error").c_str() : "?");
            return 1;
        }
        // The floor and the drawing's own steps take turns, round after round: a shared machine's speed
        // drifts over minutes, and a ratio means something only between runs that saw the same machine.
        for (int round = 0; round < repeat; ++round) {
            floorBest.offer(runChild(self, {"--measure", "floor", file.string()}));
            hostBest.offer(runChild(self, {"--measure", "host", file.string(), out.string()}));
            databaseBest.offer(runChild(self, {"--measure", "database", std::to_string(n)}));
            if (round > 0) created.offer(runChild(self, makeNew));
        }
        for (int round = 0; round < repeat; ++round) libBest.offer(runChild(self, {"--measure", "dxflib", file.string()}));
        if (n <= ezdxfUpTo)
            for (int round = 0; round < repeat; ++round) ezBest.offer(runChild(self, {"--measure", "ezdxf", file.string()}));
        const auto &floor = floorBest.run, &lib = libBest.run, &host = hostBest.run, &database = databaseBest.run;
        const double saveNew = num(created.run, "seconds");
        const double mb = static_cast<double>(fs::file_size(file)) / 1e6;
        if (host.contains("error")) {
            std::fprintf(stderr, "reading failed: %s\n", host.at("error").c_str());
            return 1;
        }
        const double tFloor = num(floor, "seconds");
        auto row = [&](const char* step, double cpu, double kernel, double wall, double peak) {
            std::printf("| %d | %.1f | %s | %.3f | ", n, mb, step, cpu);
            if (kernel >= 0) std::printf("%.3f | ", kernel);
            else std::printf("- | ");
            std::printf("%.3f | %.2fx | ", wall, cpu / tFloor);
            if (peak > 0) std::printf("%.0f | %.2f |\n", peak / 1e6, peak / 1e6 / mb);
            else std::printf("- | - |\n");
        };
        row("floor (pairs only)", tFloor, num(floor, "kernel"), num(floor, "wall"), num(floor, "peak"));
        row("load", num(host, "seconds"), num(host, "kernel"), num(host, "wall"), num(host, "peak"));
        row("first window query", num(host, "first_query"), num(host, "first_query_kernel"), num(host, "first_query_wall"),
            num(host, "queried_peak"));
        row("save unchanged", num(host, "save_unchanged"), num(host, "save_unchanged_kernel"), num(host, "save_unchanged_wall"), 0);
        row("save, one entity changed", num(host, "save_edited"), num(host, "save_edited_kernel"), num(host, "save_edited_wall"), 0);
        row("save, built in memory", saveNew, num(created.run, "kernel"), num(created.run, "wall"), 0);
        row("database alone (no parsing)", num(database, "seconds"), num(database, "kernel"), num(database, "wall"), 0);
        row("dxflib read", num(lib, "seconds"), -1, num(lib, "wall"), num(lib, "peak"));
        if (ezBest.run.contains("seconds"))
            row("ezdxf read", num(ezBest.run, "seconds"), -1, num(ezBest.run, "wall"), num(ezBest.run, "peak"));
        std::printf("<!-- %d: unchanged round trip byte-identical: %s; dxflib saw %s entities, ezdxf %s -->\n", n,
                    num(host, "same") == 1 ? "yes" : "no", lib.contains("entities") ? lib.at("entities").c_str() : "?",
                    ezBest.run.contains("entities") ? ezBest.run.at("entities").c_str() : "-");
        std::fflush(stdout);
        if (keep) continue;
        std::error_code ec;
        fs::remove(out, ec);
        fs::remove(dxf::backupPathOf(out), ec);
        fs::remove(file, ec);
    }
    return 0;
}
