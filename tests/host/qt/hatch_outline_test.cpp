// Hatches, kept by the drawing as the tags they were read as, outlined on the canvas from their
// boundary loops: a polyline loop with a bulge and an edge loop with a clockwise arc.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/dxf/dxf.h"
#include "host/dxf/hatch_boundary.h"
#include "host/qt/aci_colors.h"
#include "host/qt/drawing_painter.h"
#include "offscreen_app.h"

namespace {

using namespace host;

// A square 0..10 whose right side bulges out to x = 15, and a loop 20..30 closed on the right by a
// clockwise arc about (30, 5) that bulges in to x = 25 (its angles stored as 360 less, swapped).
constexpr const char* kDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n30\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nHATCH\n5\n20\n100\nAcDbEntity\n8\n0\n62\n1\n100\nAcDbHatch\n10\n0.0\n20\n0.0\n30\n0.0\n"
    "210\n0.0\n220\n0.0\n230\n1.0\n2\nSOLID\n70\n1\n71\n0\n91\n2\n"
    "92\n3\n72\n1\n73\n1\n93\n4\n10\n0.0\n20\n0.0\n10\n10.0\n20\n0.0\n42\n1.0\n10\n10.0\n20\n10.0\n10\n0.0\n20\n10.0\n97\n0\n"
    "92\n1\n93\n4\n"
    "72\n1\n10\n20.0\n20\n0.0\n11\n30.0\n21\n0.0\n"
    "72\n2\n10\n30.0\n20\n5.0\n40\n5.0\n50\n90.0\n51\n270.0\n73\n0\n"
    "72\n1\n10\n30.0\n20\n10.0\n11\n20.0\n21\n10.0\n"
    "72\n1\n10\n20.0\n20\n10.0\n11\n20.0\n21\n0.0\n97\n0\n"
    "75\n0\n76\n1\n98\n0\n"
    "0\nENDSEC\n0\nEOF\n";

const Entity& hatchOf(const Database& db) {
    const Entity* found = nullptr;
    db.forEachEntity([&](const Entity& e) { found = &e; });
    if (!found) throw std::runtime_error("no entity");
    return *found;
}

TEST(HatchOutline, LoopsAreReadBackWithTheirCurves) {
    auto read = dxf::readDrawingFromMemory(kDrawing);
    ASSERT_TRUE(read.database) << read.error;
    const auto loops = dxf::hatchBoundary(*read.database, hatchOf(*read.database));
    ASSERT_EQ(loops.size(), 2u);
    struct Case {
        double minX, maxX;  // of the loop
        Point3d through;    // a point of its curve
    };
    const Case cases[] = {{0, 15, {15, 5, 0}}, {20, 30, {25, 5, 0}}};
    for (std::size_t i = 0; i < loops.size(); ++i) {
        const auto& pts = loops[i].points;
        ASSERT_GT(pts.size(), 4u);
        EXPECT_EQ(pts.front().x, pts.back().x);
        EXPECT_EQ(pts.front().y, pts.back().y);
        const auto [lo, hi] = std::minmax_element(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.x < b.x; });
        EXPECT_NEAR(lo->x, cases[i].minX, 0.05) << "loop " << i;
        EXPECT_NEAR(hi->x, cases[i].maxX, 0.05) << "loop " << i;
        double nearest = HUGE_VAL;
        for (const Point3d& p : pts) nearest = std::min(nearest, std::hypot(p.x - cases[i].through.x, p.y - cases[i].through.y));
        EXPECT_LT(nearest, 0.05) << "loop " << i;
    }
}

TEST(HatchOutline, TheCanvasOutlinesIt) {
    useOffscreenApplication();
    auto read = dxf::readDrawingFromMemory(kDrawing);
    ASSERT_TRUE(read.database) << read.error;
    qt::ViewTransform view;  // pixel (x, 95 - y) is drawing (x, y)
    view.size = QSize(100, 100);
    view.centerX = 50;
    view.centerY = 45;
    QImage image(view.size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    qt::EntityLooks looks;
    qt::DrawingPainter(*read.database, view, &looks).draw(painter, image);
    const QRgb red = qt::aciColor(1).rgb();
    // A curve's extreme point lies within a pixel of where the exact curve has it.
    auto nearRed = [&](int x, int y) { return image.pixel(x, y) == red || image.pixel(x - 1, y) == red; };
    EXPECT_EQ(image.pixel(5, 95), red);  // the square's bottom
    EXPECT_TRUE(nearRed(15, 90));        // its bulge
    EXPECT_TRUE(nearRed(25, 90));        // the arc of the second loop
    EXPECT_NE(image.pixel(5, 90), red);  // inside: outlined, not filled
    EXPECT_NE(image.pixel(35, 90), red); // the arc turns inwards, not out
}

}  // namespace
