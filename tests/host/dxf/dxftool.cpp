// dxftool: reads, writes and dumps drawings for the interoperability scripts.
//   dxftool dump FILE            the drawing as JSON on standard output
//   dxftool make FILE            writes the sample drawing of the interoperability tests
//   dxftool copy FROM TO         reads FROM and saves it unchanged as TO
//   dxftool edit FROM TO         reads FROM, changes it as a user would, saves it as TO
//   dxftool roundtrip FILE       reads FILE, writes it, reads that back and writes it again: the drawing
//                                read back must hold what was read, the second file be the first
// Exit status 0 on success, 1 with the message on standard error otherwise.

#include <cstdio>
#include <iostream>
#include <string>

#include "host/db/database.h"
#include "host/db/utf8.h"
#include "host/dxf/dxf.h"
#include "describe.h"

using namespace host;

namespace {

std::string json(std::wstring_view s) {
    std::string out = "\"";
    for (char c : toUtf8(s)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string num(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

std::string hex(ObjectId id) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(id.handle()));
    return buf;
}

std::string point(const Point3d& p) { return "[" + num(p.x) + "," + num(p.y) + "," + num(p.z) + "]"; }

std::string value(const TypedValue& v) {
    std::string s = "[" + std::to_string(v.code()) + ",";
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) s += "null";
            else if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t>) s += std::to_string(x);
            else if constexpr (std::is_same_v<T, double>) s += num(x);
            else if constexpr (std::is_same_v<T, std::wstring>) s += json(x);
            else if constexpr (std::is_same_v<T, Point3d>) s += point(x);
            else s += "\"" + hex(x) + "\"";
        },
        v.value());
    return s + "]";
}

std::string chain(const ValueChain& c) {
    std::string s = "[";
    for (std::size_t i = 0; i < c.size(); ++i) s += (i ? "," : "") + value(c[i]);
    return s + "]";
}

std::string geometry(const Entity& e) {
    return e.geometry.visit([](const auto& g) -> std::string {
        using G = std::decay_t<decltype(g)>;
        if constexpr (std::is_same_v<G, Line>) return "{\"start\":" + point(g.start) + ",\"end\":" + point(g.end) + "}";
        else if constexpr (std::is_same_v<G, Arc>)
            return "{\"center\":" + point(g.center) + ",\"radius\":" + num(g.radius) + ",\"start_angle\":" + num(g.startAngle) +
                   ",\"end_angle\":" + num(g.endAngle) + "}";
        else if constexpr (std::is_same_v<G, Circle>) return "{\"center\":" + point(g.center) + ",\"radius\":" + num(g.radius) + "}";
        else if constexpr (std::is_same_v<G, Polyline>) {
            std::string s = "{\"closed\":" + std::string(g.closed ? "true" : "false") + ",\"vertices\":[";
            for (std::size_t i = 0; i < g.vertices.size(); ++i)
                s += (i ? "," : "") + std::string("[") + num(g.vertices[i].point.x) + "," + num(g.vertices[i].point.y) + "," +
                     num(g.vertices[i].bulge) + "]";
            return s + "]}";
        } else if constexpr (std::is_same_v<G, Text>)
            return "{\"position\":" + point(g.position) + ",\"height\":" + num(g.height) + ",\"rotation\":" + num(g.rotation) +
                   ",\"value\":" + json(g.value) + ",\"style\":" + json(g.style) + "}";
        else if constexpr (std::is_same_v<G, BlockReference>)
            return "{\"block\":" + json(g.blockName) + ",\"position\":" + point(g.position) + "}";
        else return "{}";
    });
}

// Entities of the model space, dictionaries and xrecords by path from the named objects, variables.
std::string dump(const Database& db) {
    std::string s = "{\"entities\":[";
    bool first = true;
    db.forEachEntity([&](const Entity& e) {
        s += first ? "" : ",";
        first = false;
        s += "{\"handle\":\"" + hex(e.id()) + "\",\"type\":" + json(e.dxfType()) + ",\"layer\":" + json(e.layer) +
             ",\"color\":" + std::to_string(e.color) + ",\"geometry\":" + geometry(e) + ",\"xdata\":{";
        for (std::size_t i = 0; i < e.xdata.size(); ++i)
            s += (i ? "," : "") + json(e.xdata[i].application) + ":" + chain(e.xdata[i].values);
        s += "}}";
    });
    s += "],\"xrecords\":{";
    first = true;
    std::function<void(ObjectId, std::wstring)> walk = [&](ObjectId dictId, std::wstring path) {
        const auto* dict = db.get<Dictionary>(dictId);
        if (!dict) return;
        for (const Dictionary::Entry& entry : dict->entries()) {
            const std::wstring p = path.empty() ? entry.name : path + L"/" + entry.name;
            if (const auto* x = db.get<Xrecord>(entry.id)) {
                s += first ? "" : ",";
                first = false;
                s += json(p) + ":{\"handle\":\"" + hex(entry.id) + "\",\"data\":" + chain(x->data) + "}";
            } else {
                walk(entry.id, p);
            }
        }
    };
    walk(db.namedObjectsDictionary(), L"");
    s += "},\"layers\":[";
    first = true;
    for (ObjectId id : db.records(SymbolTable::Layer))
        if (const auto* r = db.get<SymbolRecord>(id)) {
            s += (first ? "" : ",") + json(r->name);
            first = false;
        }
    s += "],\"applications\":[";
    first = true;
    for (ObjectId id : db.records(SymbolTable::RegApp))
        if (const auto* r = db.get<SymbolRecord>(id)) {
            s += (first ? "" : ",") + json(r->name);
            first = false;
        }
    s += "],\"variables\":{";
    first = true;
    for (const auto& [name, v] : db.variables().explicitValues()) {
        s += (first ? "" : ",") + json(name) + ":";
        first = false;
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::wstring>) s += json(x);
                else if constexpr (std::is_same_v<T, Point3d>) s += point(x);
                else if constexpr (std::is_same_v<T, double>) s += num(x);
                else s += std::to_string(x);
            },
            v);
    }
    return s + "},\"handseed\":\"" + hex(ObjectId(db.handseed())) + "\"}";
}

// The drawing the interoperability tests exchange: each modelled entity type, extended data of two
// applications, the road records' dictionary with xrecords, Chinese texts.
void makeSample(Database& db) {
    db.addLayer(L"ROAD", 1);
    db.addLayer(L"道路中线", 3);
    db.registerApplication(L"QD_DLLX");
    db.registerApplication(L"QS_HDMBH");
    db.variables().set(L"DIMLFAC", 0.001);

    Entity line(Line{{0, 0, 0}, {100, 50, 0}});
    line.layer = L"ROAD";
    line.setXData(L"QD_DLLX", {TypedValue(1000, std::wstring(L"主干路")), TypedValue(1070, std::int16_t{2}),
                               TypedValue(1040, 7.5)});
    line.setXData(L"QS_HDMBH", {TypedValue(1000, std::wstring(L"K0+100")), TypedValue(1071, std::int32_t{123456}),
                                TypedValue(1010, Point3d{1.5, 2.5, 0})});
    db.addEntity(line);

    Entity arc(Arc{{10, 10, 0}, 5, 0.25, 2.5});
    arc.layer = L"道路中线";
    arc.color = 3;
    db.addEntity(arc);

    db.addEntity(Entity(Circle{{-5, 7, 0}, 2.25}));

    Polyline pl;
    pl.vertices = {{{0, 0, 0}, 0.5}, {{10, 0, 0}, 0}, {{10, 10, 0}, -0.25}};
    pl.closed = true;
    Entity poly(pl);
    poly.layer = L"ROAD";
    poly.setXData(L"QD_DLLX", {TypedValue(1000, std::wstring(L"次干路"))});
    db.addEntity(poly);

    Text t;
    t.position = {3, 4, 0};
    t.height = 3.5;
    t.rotation = 0.5;
    t.value = L"道路名称 Road 1";
    db.addEntity(Entity(t));

    const ObjectId dict = db.ensureDictionary(db.namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008");
    db.setXrecord(dict, L"ROADPARAM",
                  {TypedValue(70, std::int16_t{1}), TypedValue(70, std::int16_t{2}), TypedValue(40, 7.0), TypedValue(40, -1.0),
                   TypedValue(1, std::wstring(L"交叉口")), TypedValue(1, std::wstring(L"人民路"))});
    db.setXrecord(dict, L"PARKPARAMXREC", {TypedValue(90, std::int32_t{40}), TypedValue(40, 2.5)});
    const ObjectId roadData = db.ensureDictionary(db.namedObjectsDictionary(), L"ROAD_DATA");
    db.setXrecord(roadData, L"REPAIR", {TypedValue(1000, std::wstring(L"是"))});
}

// What a user does between opening and saving: moves a line, adds a text and a record.
void edit(Database& db) {
    ObjectId firstLine;
    db.forEachEntity([&](const Entity& e) {
        if (firstLine.isNull() && e.geometry.is<Line>()) firstLine = e.id();
    });
    if (auto w = db.openEntity(firstLine)) w->geometry.get<Line>().end = {200, 100, 0};
    Text t;
    t.position = {50, 50, 0};
    t.value = L"新文字";
    Entity text(t);
    text.layer = L"ROAD";
    text.setXData(L"QD_DLLX", {TypedValue(1000, std::wstring(L"标注"))});
    db.registerApplication(L"QD_DLLX");
    db.addEntity(text);
    // An R12 drawing holds no objects: its records stay out.
    const std::wstring version = db.variables().getString(L"ACADVER");
    if (version.size() >= 6 && std::stoi(version.substr(2)) <= 1009) return;
    const ObjectId dict = db.ensureDictionary(db.namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008");
    db.setXrecord(dict, L"HARBORPARAMXREC", {TypedValue(40, 3.0), TypedValue(70, std::int16_t{1})});
}

int fail(const std::string& message) {
    std::cerr << message << "\n";
    return 1;
}

int roundTrip(const Database& db) {
    using dxf::testing::describe;
    const dxf::WriteResult first = dxf::writeDrawingToString(db);
    if (!first) return fail("writing failed: " + first.error);
    const dxf::ReadResult again = dxf::readDrawingFromMemory(first.text);
    if (!again) return fail("the file written does not read back: " + again.error);
    const std::string after = describe(*again.database);
    if (first.text.find("$HANDSEED") != std::string::npos)
        if (const auto missing = dxf::testing::missingLines(describe(db), after); !missing.empty())
            return fail("read back, the drawing lost or changed: " + missing.front());
    const dxf::WriteResult second = dxf::writeDrawingToString(*again.database);
    if (!second || second.text != first.text) return fail("written a second time, the file differs " + second.error);
    const dxf::ReadResult third = dxf::readDrawingFromMemory(second.text);
    if (!third || describe(*third.database) != after) return fail("read a second time, the drawing differs");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return fail("usage: dxftool dump FILE | make FILE | copy FROM TO | edit FROM TO");
    const std::string command = argv[1];
    if (command == "make") {
        Database db;
        makeSample(db);
        const auto saved = dxf::saveDrawing(db, argv[2]);
        return saved ? 0 : fail(saved.error);
    }
    auto read = dxf::readDrawing(argv[2]);
    if (!read) return fail(read.error);
    if (command == "roundtrip") return roundTrip(*read.database);
    if (command == "dump") {
        std::cout << dump(*read.database) << "\n";
        return 0;
    }
    if ((command == "copy" || command == "edit") && argc >= 4) {
        if (command == "edit") edit(*read.database);
        const auto saved = dxf::saveDrawing(*read.database, argv[3]);
        return saved ? 0 : fail(saved.error);
    }
    return fail("unknown command " + command);
}
