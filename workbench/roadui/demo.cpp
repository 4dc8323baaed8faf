#include "demo.h"

#include "host/db/documents.h"
#include "host/editor/aced.h"
#include "host/editor/editor.h"
#include "host/editor/text.h"

namespace roadui {

namespace {

using namespace host;
using host::editor::toUtf8;

// A small site plan: two road centre lines with road data, a hand-drawn kerb line and an arc.
void drawSitePlan(Database& db) {
    db.addLayer(L"道路中线", 1);
    db.addLayer(L"道路边线", 7);
    db.registerApplication(L"KS_ROAD_ZX");
    db.registerApplication(L"QS_HDMBH");
    auto road = [&](Point3d a, Point3d b, const wchar_t* name, const wchar_t* section) {
        Entity e(Polyline{{{a, 0, 0, 0}, {b, 0, 0, 0}}, false, false, 0, 0});
        e.layer = L"道路中线";
        e.setXData(L"KS_ROAD_ZX", {{1000, std::wstring(name)}});
        e.setXData(L"QS_HDMBH", {{1000, std::wstring(section)}});
        return db.addEntity(std::move(e));
    };
    road({0, 0, 0}, {400, 0, 0}, L"迎宾大道", L"A");
    road({200, -150, 0}, {200, 150, 0}, L"科技路", L"B");
    Entity kerb(Line{{0, 12, 0}, {180, 12, 0}});
    kerb.layer = L"道路边线";
    db.addEntity(std::move(kerb));
    Entity corner(Arc{{180, 32, 0}, 20, -kPi / 2, 0});
    corner.layer = L"道路边线";
    db.addEntity(std::move(corner));
}

std::string describe(const TypedValue& v) {
    switch (v.kind()) {
    case ValueKind::Int16: return std::to_string(v.int16());
    case ValueKind::Int32: return std::to_string(v.int32());
    case ValueKind::Real: return std::to_string(v.real());
    case ValueKind::String: {
        std::string quoted(1, '"');  // appended piecewise: GCC 12 misreports a concatenation here
        quoted += toUtf8(v.string());
        quoted += '"';
        return quoted;
    }
    default: return "?";
    }
}

}  // namespace

int runHostDemo(std::ostream& out) {
    Document& doc = acDocManagerPtr()->open(L"示例道路.dxf");
    Database& db = doc.database();
    drawSitePlan(db);
    db.variables().set(L"DIMLFAC", 0.001);
    out << "Drawing \"" << toUtf8(doc.name()) << "\": " << db.modelSpaceEntityCount() << " entities, DIMLFAC "
        << db.variables().getReal(L"DIMLFAC") << "\n";

    // A planner's answers, queued as a script would give them.
    auto& answers = host::editor::editor().script();
    answers.answerPickAt({120, 0.3, 0});
    answers.answerPoint({60, 40, 0});

    ads_name picked{};
    ads_point at{};
    if (acedEntSel(L"\n请点取道路中线:", picked, at) == RTNORM) {
        ObjectId id;
        acdbGetObjectId(id, picked);
        const ValueChain* name = db.entity(id)->xdataOf(L"KS_ROAD_ZX");
        out << "Picked road centre line " << id.handle() << ": " << toUtf8(name ? name->front().string() : L"") << "\n";
    }
    ads_point base{};
    if (acedGetPoint(nullptr, L"\n请选择绘制横断面的基点:", base) == RTNORM)
        out << "Base point: " << base[0] << ", " << base[1] << "\n";

    // The upgrade wizard's selection: plain lines, arcs and polylines of the whole drawing.
    const resbuf filter{{-4, std::wstring(L"<or")},          {100, std::wstring(L"AcDb2dPolyline")},
                        {100, std::wstring(L"AcDbPolyline")}, {100, std::wstring(L"AcDbLine")},
                        {100, std::wstring(L"AcDbArc")},      {-4, std::wstring(L"or>")}};
    ads_name all{};
    if (acedSSGet(L"X", nullptr, nullptr, &filter, all) == RTNORM) {
        std::int32_t n = 0;
        acedSSLength(all, &n);
        acedSetStatusBarProgressMeter(L"正在分析选择的实体...", 0, n);
        for (std::int32_t i = 0; i < n; ++i) acedSetStatusBarProgressMeterPos(i + 1);
        acedRestoreStatusBar();
        acedSSFree(all);
        out << "Selected for upgrading: " << n << " entities\n";
    }

    // A stored record, metres in the drawing: 7000 drawing units at DIMLFAC 0.001 is 7 m.
    const ObjectId dict = db.ensureDictionary(db.namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008");
    db.setXrecord(dict, L"ROADPARAM", {{70, std::int16_t{0}}, {70, std::int16_t{1}}, {40, 7000 * 0.001}, {1, std::wstring(L"迎宾大道")}});
    out << "Stored records in \"KESTA_ROADDESIGN_2008\":\n";
    for (const Dictionary::Entry& entry : db.get<Dictionary>(dict)->entries()) {
        out << "  " << toUtf8(entry.name) << ":";
        for (const TypedValue& v : db.get<Xrecord>(entry.id)->data) out << " (" << v.code() << " " << describe(v) << ")";
        out << "\n";
    }
    out << "Command line:" << toUtf8(host::editor::editor().commandLine().transcript()) << "\n";
    acDocManagerPtr()->closeAll();
    return 0;
}

}  // namespace roadui
