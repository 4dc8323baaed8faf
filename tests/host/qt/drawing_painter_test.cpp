// The canvas's painter on a small image: shapes set exactly the pixels they cross (clipped to the
// view), later entities over earlier ones, and the colours it keeps between redraws following edits.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>


#include "host/db/database.h"
#include "host/db/tables.h"
#include "host/qt/aci_colors.h"
#include "host/qt/drawing_painter.h"
#include "host/qt/entity_looks.h"
#include "offscreen_app.h"

namespace {

using namespace host;

constexpr QRgb kBlack = 0xff000000;

class Painter : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useOffscreenApplication(); }

    Painter() {
        db.addLayer(L"A", 1);  // red
        // 100 x 100 pixels over the drawing's (0, 0)-(100, 100): pixel (x, 100 - y) is drawing (x, y).
        view.size = QSize(100, 100);
        view.centerX = 50;
        view.centerY = 50;
        view.scale = 1;
    }

    ObjectId add(Geometry g, std::int16_t color = 256) {
        Entity e(std::move(g));
        e.layer = L"A";
        e.color = color;
        return db.addEntity(std::move(e));
    }

    QImage draw(qt::EntityLooks* looks = nullptr) {
        QImage image(view.size, QImage::Format_RGB32);
        image.fill(kBlack);
        QPainter painter(&image);
        qt::DrawingPainter(db, view, looks).draw(painter, image);
        return image;
    }

    static QRgb red() { return qt::aciColor(1).rgb(); }
    static QRgb green() { return qt::aciColor(3).rgb(); }

    Database db;
    qt::ViewTransform view;
};

TEST_F(Painter, ShapesSetThePixelsTheyCrossClippedToTheView) {
    add(Line{{10, 20, 0}, {60, 20, 0}});
    add(Line{{-1e7, 50, 0}, {1e7, 50, 0}});  // far beyond both sides
    add(Circle{{50, 70, 0}, 20});
    const QImage image = draw();
    struct Case {
        int x, y;
        QRgb expected;
    };
    const Case cases[] = {
        {10, 80, red()}, {35, 80, red()}, {60, 80, red()}, {9, 80, kBlack}, {61, 80, kBlack},  // the short line, end to end
        {0, 50, red()},  {99, 50, red()},                                                   // the long one, edge to edge
        {70, 30, red()}, {30, 30, red()}, {50, 30, kBlack},                                 // the circle, not its centre
        {50, 70, kBlack},
    };
    for (const Case& c : cases) EXPECT_EQ(image.pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(Painter, LaterEntitiesAreDrawnOverEarlierOnes) {
    add(Line{{0, 40, 0}, {100, 40, 0}}, 1);
    add(Line{{30, 0, 0}, {30, 100, 0}}, 3);
    add(Line{{0, 20, 0}, {100, 20, 0}}, 1);
    qt::EntityLooks kept;
    for (qt::EntityLooks* looks : {static_cast<qt::EntityLooks*>(nullptr), &kept}) {
        const QImage image = draw(looks);
        EXPECT_EQ(image.pixel(30, 60), green()) << (looks ? "kept colours" : "none kept");
        EXPECT_EQ(image.pixel(30, 80), red()) << (looks ? "kept colours" : "none kept");
    }
}

TEST_F(Painter, KeptColoursFollowTheDrawingsEdits) {
    const ObjectId line = add(Line{{0, 40, 0}, {100, 40, 0}});
    add(Line{{70, 70, 0}, {70.2, 70.2, 0}});  // under a pixel: plotted as one
    qt::EntityLooks looks;
    QImage image = draw(&looks);
    EXPECT_EQ(image.pixel(20, 60), red());
    EXPECT_EQ(image.pixel(70, 29), red());

    db.openEntity(line)->color = 3;
    image = draw(&looks);
    EXPECT_EQ(image.pixel(20, 60), green());
    EXPECT_EQ(image.pixel(70, 29), red());

    db.getForWrite<LayerRecord>(db.findRecord(SymbolTable::Layer, L"A"))->color = -1;  // the layer off
    image = draw(&looks);
    EXPECT_EQ(image.pixel(20, 60), kBlack);
    EXPECT_EQ(image.pixel(70, 29), kBlack);
}

}  // namespace
