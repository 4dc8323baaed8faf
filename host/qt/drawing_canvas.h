#pragma once
// The drawing view: the model space of a drawing drawn to scale, panned with the middle button,
// zoomed with the wheel about the cursor, zoomed to its extents; and the place where the editor's
// point, entity and selection requests are answered with the mouse (a rubber band from the base
// point, a pick box, window and crossing selection), Enter answering nothing and Esc cancelling.

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "host/db/database.h"
#include "host/editor/input.h"
#include "host/qt/drawing_painter.h"
#include "host/qt/view_transform.h"

namespace host::qt {

// What the canvas is asking for, and what the user gave.
enum class CanvasAsk { Nothing, Point, Entity, Selection };

struct CanvasAnswer {
    editor::InputStatus status = editor::InputStatus::Cancel;
    Point3d point;                    // a point, or an entity's pick point
    std::vector<ObjectId> ids;        // a selection
};

class DrawingCanvas : public QWidget {
public:
    explicit DrawingCanvas(QWidget* parent = nullptr);

    // The drawing shown (null: none); the view fits its extents.
    void setDatabase(const Database* db);
    const Database* database() const { return db_; }
    const ViewTransform& view() const { return view_; }
    void setView(const ViewTransform& view);
    void zoomExtents();
    void zoomBy(double factor);
    // Redraws after the drawing changed.
    void drawingChanged();
    // Pixels of the pick box's half side (PICKBOX).
    static constexpr int kPickBox = 5;

    // Where a point under the cursor would snap to; while a point is asked, the canvas marks it.
    void setSnap(std::function<Point3d(const Point3d&)> snap) { snap_ = std::move(snap); }
    // The point the cursor snaps to now, when a point is asked and it snaps anywhere.
    std::optional<Point3d> snapMark() const;
    static constexpr int kSnapMark = 6;  // pixels of the marker's half side

    // Starts asking; answer is called once with the user's answer.
    void ask(CanvasAsk what, std::optional<Point3d> basePoint, std::function<void(const CanvasAnswer&)> answer);
    CanvasAsk asking() const { return asking_; }
    // Enter (nothing, or the selection so far) and Esc, from the canvas or the command line.
    void answerNone();
    void cancel();
    // The drawing point under a pixel of the canvas.
    Point3d drawingPointAt(QPointF pixel) const { return view_.toDrawing(pixel); }
    QPointF pixelOf(const Point3d& p) const { return view_.toPixels(p.x, p.y); }
    // What the last full redraw did.
    const DrawStats& lastDraw() const { return stats_; }
    // Renders the drawing at the current view into an image of the canvas's size, as paint does.
    QImage renderDrawing();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void finish(CanvasAnswer answer);
    void selectAt(QPointF pixel);
    std::optional<ObjectId> entityAt(QPointF pixel) const;
    void selectWindow(QPointF from, QPointF to);

    const Database* db_ = nullptr;
    ViewTransform view_;
    EntityLooks looks_;
    QImage cache_;
    bool cacheValid_ = false;
    DrawStats stats_;
    CanvasAsk asking_ = CanvasAsk::Nothing;
    std::optional<Point3d> basePoint_;
    std::function<void(const CanvasAnswer&)> answer_;
    std::vector<ObjectId> selected_;
    std::optional<QPointF> windowFrom_;
    QPointF cursor_;
    std::optional<QPointF> panFrom_;
    std::function<Point3d(const Point3d&)> snap_;
};

}  // namespace host::qt
