// A new drawing's standard objects: what the major CAD programs expect to find in any drawing.

#include "host/dxf/standard.h"

namespace host::dxf::detail {

namespace {

// The head of an object of OBJECTS, which a new drawing's objects have (never R12).
void objectHead(Out& out, std::string_view type, std::uint64_t handle, std::uint64_t owner) {
    out.tag(0, type);
    out.handle(5, handle);
    out.handle(330, owner);
}

}  // namespace

void writeActiveViewport(Out& out, std::uint64_t handle, std::uint64_t table, const Variables& vars, bool r12, bool handles) {
    out.tag(0, "VPORT");
    if (handles) out.handle(5, handle);
    if (!r12) {
        out.handle(330, table);
        out.tag(100, "AcDbSymbolTableRecord");
        out.tag(100, "AcDbViewportTableRecord");
    }
    const auto center = vars.get(L"VIEWCTR");
    const Point3d c = center && std::holds_alternative<Point3d>(*center) ? std::get<Point3d>(*center) : Point3d{};
    out.tag(2, "*Active");
    out.integer(70, 0);
    out.point(10, {0, 0, 0}, false);
    out.point(11, {1, 1, 0}, false);
    out.point(12, c, false);
    out.point(13, {0, 0, 0}, false);
    out.point(14, {1, 1, 0}, false);
    out.point(15, {10, 10, 0}, false);
    out.point(16, {0, 0, 1});
    out.point(17, {0, 0, 0});
    const double size = vars.getReal(L"VIEWSIZE");
    out.real(40, size > 0 ? size : 100.0);
    out.real(41, 1.5);
    out.real(42, 50.0);
    out.real(43, 0.0);
    out.real(44, 0.0);
    out.real(50, 0.0);
    out.real(51, 0.0);
    out.integer(71, 0);
    out.integer(72, 1000);
    out.integer(73, 1);
    out.integer(74, 3);
    out.integer(75, 0);
    out.integer(76, 0);
    out.integer(77, 0);
    out.integer(78, 0);
}

void writeStandardDimstyle(Out& out, std::uint64_t handle, std::uint64_t table, std::uint64_t textStyle, bool r12, bool handles) {
    out.tag(0, "DIMSTYLE");
    if (handles) out.handle(105, handle);  // in R12 too: there 5 names the arrow block
    if (!r12) {
        out.handle(330, table);
        out.tag(100, "AcDbSymbolTableRecord");
        out.tag(100, "AcDbDimStyleTableRecord");
    }
    out.tag(2, "Standard");
    out.integer(70, 0);
    out.real(41, 2.5);
    out.real(42, 0.625);
    out.real(43, 3.75);
    out.real(44, 1.25);
    out.real(140, 2.5);
    out.real(141, 2.5);
    out.real(147, 0.625);
    out.integer(77, 1);
    out.integer(78, 8);
    if (!r12 && textStyle) out.handle(340, textStyle);
}

void writeStandardObjects(Out& out, const Skeleton& sk, ObjectId rootId, ObjectId modelSpace, ObjectId paperSpace) {
    const std::uint64_t root = rootId.handle();
    auto dictionary = [&](const char* type, std::uint64_t h, std::uint64_t owner) {
        objectHead(out, type, h, owner);
        out.tag(100, "AcDbDictionary");
        out.integer(281, 1);
    };
    dictionary("DICTIONARY", sk.group, root);
    dictionary("DICTIONARY", sk.layoutDict, root);
    out.tag(3, "Layout1");
    out.handle(350, sk.paperLayout);
    out.tag(3, "Model");
    out.handle(350, sk.modelLayout);
    dictionary("DICTIONARY", sk.mlineDict, root);
    out.tag(3, "Standard");
    out.handle(350, sk.mlineStyle);
    dictionary("ACDBDICTIONARYWDFLT", sk.plotStyles, root);
    out.tag(3, "Normal");
    out.handle(350, sk.plotStyleNormal);
    out.tag(100, "AcDbDictionaryWithDefault");
    out.handle(340, sk.plotStyleNormal);
    objectHead(out, "ACDBPLACEHOLDER", sk.plotStyleNormal, sk.plotStyles);

    objectHead(out, "MLINESTYLE", sk.mlineStyle, sk.mlineDict);
    out.tag(100, "AcDbMlineStyle");
    out.tag(2, "Standard");
    out.integer(70, 0);
    out.tag(3, "");
    out.integer(62, 256);
    out.real(51, 90.0);
    out.real(52, 90.0);
    out.integer(71, 2);
    out.real(49, 0.5);
    out.integer(62, 256);
    out.tag(6, "BYLAYER");
    out.real(49, -0.5);
    out.integer(62, 256);
    out.tag(6, "BYLAYER");

    auto layout = [&](std::uint64_t h, const char* name, int order, ObjectId block) {
        objectHead(out, "LAYOUT", h, sk.layoutDict);
        out.tag(100, "AcDbPlotSettings");
        out.tag(1, "");
        out.tag(2, "none_device");
        out.tag(4, "ISO_A3_(420.00_x_297.00_MM)");
        out.tag(6, "");
        for (int code : {40, 41, 42, 43}) out.real(code, 7.5);
        out.real(44, 420.0);
        out.real(45, 297.0);
        for (int code : {46, 47, 48, 49, 140, 141}) out.real(code, 0.0);
        out.real(142, 1.0);
        out.real(143, 1.0);
        out.integer(70, order == 0 ? 1712 : 688);
        out.integer(72, 1);
        out.integer(73, 0);
        out.integer(74, 5);
        out.tag(7, "");
        out.integer(75, 16);
        out.integer(76, 0);
        out.integer(77, 2);
        out.integer(78, 300);
        out.real(147, 1.0);
        out.real(148, 0.0);
        out.real(149, 0.0);
        out.tag(100, "AcDbLayout");
        out.tag(1, name);
        out.integer(70, 1);
        out.integer(71, order);
        out.point(10, {0, 0, 0}, false);
        out.point(11, {420, 297, 0}, false);
        out.point(12, {0, 0, 0});
        out.point(14, {1e20, 1e20, 1e20});
        out.point(15, {-1e20, -1e20, -1e20});
        out.real(146, 0.0);
        out.point(13, {0, 0, 0});
        out.point(16, {1, 0, 0});
        out.point(17, {0, 1, 0});
        out.integer(76, 0);
        out.handle(330, block.handle());
    };
    layout(sk.modelLayout, "Model", 0, modelSpace);
    layout(sk.paperLayout, "Layout1", 1, paperSpace);
}

}  // namespace host::dxf::detail
