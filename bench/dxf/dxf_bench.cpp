// Loading and saving drawings of 10,000 to 1,000,000 entities, beside two references measured on the
// same file in the same run: dxflib parsing it, and a floor that only splits the file into (group code,
// value) pairs. Every measurement runs in a fresh process of its own, so that its peak memory (VmHWM)
// is its own. Times are processor time (user and system) of that process, best of --repeat runs; the
// wall clock is printed beside them, as it suffers when other programs share the machine.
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
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dl_creationadapter.h"
#include "dl_dxf.h"
#include "host/db/database.h"
#include "host/dxf/dxf.h"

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

// Times one step both ways.
struct Stopwatch {
    Clock::time_point wall = Clock::now();
    double cpu = cpuSeconds();
    double wallSeconds() const { return secondsSince(wall); }
    double cpuSecondsSince() const { return cpuSeconds() - cpu; }
};

// Peak resident memory of this process so far, in bytes.
long long peakMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
    return -1;
}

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

void build(Database& db, int entities) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(0, 20000), step(-15, 15), angle(0, 6.28), bulge(-1, 1);
    const wchar_t* layers[] = {L"道路中线", L"ROAD", L"红线", L"0"};
    for (const wchar_t* l : layers) db.addLayer(l, 3);
    db.registerApplication(L"QD_DLLX");
    for (int i = 0; i < entities; ++i) {
        const Point3d a{coord(rng), coord(rng), 0};
        Entity e;
        switch (i % 4) {
        case 0: e.geometry = Line{a, {a.x + step(rng), a.y + step(rng), 0}}; break;
        case 1: e.geometry = Arc{a, std::abs(step(rng)) + 1, angle(rng), angle(rng)}; break;
        case 2: {
            Polyline p;
            for (int k = 0; k < 4; ++k) p.vertices.push_back({{a.x + 5 * k, a.y + step(rng), 0}, k == 1 ? bulge(rng) : 0, 0, 0});
            e.geometry = std::move(p);
            break;
        }
        default: {
            Text t;
            t.position = a;
            t.height = 3.5;
            t.value = (i % 8 == 3) ? L"K12+340.5" : L"人民路 主干路";
            e.geometry = std::move(t);
        }
        }
        e.layer = layers[i % 4];
        if (i % 10 == 0)
            e.xdata.push_back({L"QD_DLLX", {{1000, std::wstring(L"主干路")}, {1070, std::int16_t{2}}, {1040, 7.5}, {1071, std::int32_t{i}}}});
        db.addEntity(std::move(e));
    }
    const ObjectId records = db.ensureDictionary(db.namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008");
    db.setXrecord(records, L"ROADPARAM", {{70, std::int16_t{1}}, {70, std::int16_t{2}}, {40, 7.0}, {40, 3.5}, {40, -1.0},
                                          {1, std::wstring(L"交叉口")}, {1, std::wstring(L"人民路")}});
    for (const wchar_t* key : {L"PARKPARAMXREC", L"HARBORPARAMXREC", L"TURNAROUNDPARAMXREC", L"ROADTRANSECTPARAMXREC"})
        db.setXrecord(records, key, {{90, std::int32_t{40}}, {40, 2.5}, {40, 12.0}, {1, std::wstring(L"默认")}});
    db.setXrecord(db.ensureDictionary(db.namedObjectsDictionary(), L"ROAD_DATA"), L"REPAIR", {{1000, std::wstring(L"是")}});
}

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
    std::printf("seconds=%.6f wall=%.6f peak=%lld tags=%zu check=%lld\n", watch.cpuSecondsSince(), watch.wallSeconds(),
                peakMemory(), tags, codes);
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
    const double load = watch.cpuSecondsSince(), loadWall = watch.wallSeconds();
    const long long loadedPeak = peakMemory();
    if (!r) {
        std::printf("error=%s\n", r.error.c_str());
        return;
    }
    Database& db = *r.database;
    const std::size_t count = db.modelSpaceEntityCount();

    // The spatial index is measured and packed at the first window query, not while reading.
    watch = Stopwatch();
    const std::size_t found = db.entitiesCrossingWindow(Box2d{0, 0, 100, 100}).size();
    const double firstQuery = watch.cpuSecondsSince();
    const long long queriedPeak = peakMemory();

    watch = Stopwatch();
    dxf::WriteResult unchanged = dxf::writeDrawingToString(db);
    const double writeUnchanged = watch.cpuSecondsSince();
    const bool same = unchanged.text == readAll(file);
    unchanged.text = std::string();

    watch = Stopwatch();
    const dxf::SaveResult saved = dxf::saveDrawing(db, out);
    const double saveUnchanged = watch.cpuSecondsSince(), saveUnchangedWall = watch.wallSeconds();

    // One entity moved: every object is checked against what was read, the moved one written anew.
    ObjectId first;
    db.forEachEntity([&](const Entity& e) {
        if (first.isNull()) first = e.id();
    });
    if (auto w = db.openEntity(first)) w->color = 1;
    watch = Stopwatch();
    const dxf::SaveResult savedEdit = dxf::saveDrawing(db, out);
    const double saveEdited = watch.cpuSecondsSince(), saveEditedWall = watch.wallSeconds();

    std::printf("seconds=%.6f wall=%.6f peak=%lld base=%lld entities=%zu write_unchanged=%.6f same=%d save_unchanged=%.6f "
                "save_unchanged_wall=%.6f save_edited=%.6f save_edited_wall=%.6f saved=%d first_query=%.6f found=%zu "
                "queried_peak=%lld\n",
                load, loadWall, loadedPeak, before, count, writeUnchanged, same ? 1 : 0, saveUnchanged, saveUnchangedWall,
                saveEdited, saveEditedWall, saved && savedEdit ? 1 : 0, firstQuery, found, queriedPeak);
}

// The drawing built in memory and saved as a new file.
void measureNew(int entities, const fs::path& file) {
    Database db;
    build(db, entities);
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(dxf::backupPathOf(file), ec);
    const Stopwatch watch;
    const dxf::SaveResult saved = dxf::saveDrawing(db, file);
    if (!saved) {
        std::printf("error=%s\n", saved.error.c_str());
        return;
    }
    std::printf("seconds=%.6f wall=%.6f\n", watch.cpuSecondsSince(), watch.wallSeconds());
}

// The drawing's own share: the entities of the drawing added to a fresh database, parsing left out.
void measureDatabase(int entities) {
    std::vector<Entity> all;
    {
        Database source;
        build(source, entities);
        all.reserve(static_cast<std::size_t>(entities));
        source.forEachEntity([&](const Entity& e) { all.push_back(e); });
    }
    const Stopwatch watch;
    Database db(Database::Bare{});
    db.reserve(all.size());
    db.addStandardObjects();
    for (Entity& e : all) db.addEntity(std::move(e));
    std::printf("seconds=%.6f wall=%.6f\n", watch.cpuSecondsSince(), watch.wallSeconds());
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
        } else if (opt == "--keep") {
            keep = val == "1";
        }
    }
    fs::create_directories(dir);
    const std::string self = fs::canonical("/proc/self/exe").string();

    std::printf("| entities | file MB | floor MB/s | dxflib MB/s | load MB/s | load vs dxflib | load / floor | "
                "database alone / floor | save (unchanged) s | save (one edit) s | save new s | save / floor | peak MB | "
                "peak / file |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (int n : sizes) {
        const fs::path file = dir / ("bench_" + std::to_string(n) + ".dxf");
        const fs::path out = dir / ("saved_" + std::to_string(n) + ".dxf");
        const std::vector<std::string> makeNew = {"--measure", "new", std::to_string(n), file.string()};
        Best created, floorBest, libBest, hostBest, databaseBest;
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
        const auto &floor = floorBest.run, &lib = libBest.run, &host = hostBest.run, &database = databaseBest.run;
        const double saveNew = num(created.run, "seconds");
        const double mb = static_cast<double>(fs::file_size(file)) / 1e6;
        if (host.contains("error")) {
            std::fprintf(stderr, "reading failed: %s\n", host.at("error").c_str());
            return 1;
        }
        const double tFloor = num(floor, "seconds"), tLib = num(lib, "seconds"), tLoad = num(host, "seconds");
        const double saveUnchanged = num(host, "save_unchanged"), saveEdited = num(host, "save_edited");
        const double peak = num(host, "peak") / 1e6;
        std::printf("| %d | %.1f | %.0f | %.0f | %.0f | %.2fx faster | %.2fx | %.2fx | %.3f | %.3f | %.3f | %.2fx / %.2fx / %.2fx | "
                    "%.0f | %.2f |\n",
                    n, mb, mb / tFloor, mb / tLib, mb / tLoad, tLib / tLoad, tLoad / tFloor, num(database, "seconds") / tFloor,
                    saveUnchanged, saveEdited, saveNew, saveUnchanged / tFloor, saveEdited / tFloor, saveNew / tFloor, peak,
                    peak / mb);
        std::printf("<!-- %d: processor time: floor %.3fs, dxflib %.3fs (%s entities), load %.3fs, write unchanged %.3fs "
                    "(same bytes: %s); wall clock: floor %.3fs, dxflib %.3fs, load %.3fs, save unchanged %.3fs, save "
                    "edited %.3fs; peak before load %.0f MB; first window query (packs the spatial index) %.3fs, "
                    "peak after it %.0f MB -->\n",
                    n, tFloor, tLib, lib.contains("entities") ? lib.at("entities").c_str() : "?", tLoad, num(host, "write_unchanged"),
                    num(host, "same") == 1 ? "yes" : "no", num(floor, "wall"), num(lib, "wall"), num(host, "wall"),
                    num(host, "save_unchanged_wall"), num(host, "save_edited_wall"), num(host, "base") / 1e6,
                    num(host, "first_query"), num(host, "queried_peak") / 1e6);
        std::fflush(stdout);
        if (keep) continue;
        std::error_code ec;
        fs::remove(out, ec);
        fs::remove(dxf::backupPathOf(out), ec);
        fs::remove(file, ec);
    }
    return 0;
}
