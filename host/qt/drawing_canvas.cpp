#include "host/qt/drawing_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace host::qt {

namespace {

const QColor kBackground(33, 40, 48);
const QColor kHighlight(255, 200, 0);

Box2d extentsOf(const Database& db) {
    Box2d box;
    db.forEachEntity([&](const Entity& e) { box.include(e.bounds()); });
    return box;
}

}  // namespace

DrawingCanvas::DrawingCanvas(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setMinimumSize(200, 150);
    view_.size = size();
}

void DrawingCanvas::setDatabase(const Database* db) {
    db_ = db;
    zoomExtents();
}

void DrawingCanvas::setView(const ViewTransform& view) {
    view_ = view;
    view_.size = size();
    cacheValid_ = false;
    update();
}

void DrawingCanvas::zoomExtents() {
    view_.size = size();
    if (db_) view_.fit(extentsOf(*db_));
    cacheValid_ = false;
    update();
}

void DrawingCanvas::zoomBy(double factor) {
    view_.zoomAbout(QPointF(width() / 2.0, height() / 2.0), factor);
    cacheValid_ = false;
    update();
}

void DrawingCanvas::drawingChanged() {
    cacheValid_ = false;
    update();
}

QImage DrawingCanvas::renderDrawing() {
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(kBackground);
    if (db_) {
        QPainter painter(&image);
        DrawingPainter drawing(*db_, view_, &looks_);
        stats_ = drawing.draw(painter, image);
    }
    return image;
}

void DrawingCanvas::paintEvent(QPaintEvent*) {
    if (!cacheValid_ || cache_.size() != size()) {
        view_.size = size();
        cache_ = renderDrawing();
        cacheValid_ = true;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, cache_);
    if (db_) {
        DrawingPainter drawing(*db_, view_);
        for (ObjectId id : selected_)
            if (const Entity* e = db_->entity(id)) drawing.drawHighlighted(painter, *e, kHighlight);
        painter.resetTransform();
    }
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    if (asking_ == CanvasAsk::Point && basePoint_) painter.drawLine(pixelOf(*basePoint_), cursor_);
    if (windowFrom_) {
        // Left to right: a window (entirely inside); right to left: crossing, drawn dashed and green.
        const bool crossing = cursor_.x() < windowFrom_->x();
        painter.setPen(QPen(crossing ? QColor(80, 220, 120) : QColor(80, 160, 255), 1, crossing ? Qt::DashLine : Qt::SolidLine));
        painter.drawRect(QRectF(*windowFrom_, cursor_).normalized());
    }
    if (const auto mark = snapMark()) {
        painter.setPen(QPen(QColor(255, 200, 0), 2));
        painter.drawRect(QRectF(pixelOf(*mark) - QPointF(kSnapMark, kSnapMark), QSizeF(2 * kSnapMark, 2 * kSnapMark)));
    }
    if (asking_ == CanvasAsk::Entity || asking_ == CanvasAsk::Selection) {
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(QRectF(cursor_ - QPointF(kPickBox, kPickBox), QSizeF(2 * kPickBox, 2 * kPickBox)));
    }
}

std::optional<Point3d> DrawingCanvas::snapMark() const {
    if (asking_ != CanvasAsk::Point || !snap_ || !db_) return std::nullopt;
    const Point3d at = view_.toDrawing(cursor_);
    const Point3d snapped = snap_(at);
    if (snapped.x == at.x && snapped.y == at.y) return std::nullopt;
    return snapped;
}

void DrawingCanvas::resizeEvent(QResizeEvent*) {
    const bool first = view_.size.width() <= 1;
    view_.size = size();
    cacheValid_ = false;
    if (first && db_) zoomExtents();
}

void DrawingCanvas::ask(CanvasAsk what, std::optional<Point3d> basePoint, std::function<void(const CanvasAnswer&)> answer) {
    asking_ = what;
    basePoint_ = basePoint;
    answer_ = std::move(answer);
    selected_.clear();
    windowFrom_.reset();
    setCursor(what == CanvasAsk::Nothing ? Qt::ArrowCursor : Qt::CrossCursor);
    update();
}

void DrawingCanvas::finish(CanvasAnswer answer) {
    auto done = std::move(answer_);
    answer_ = nullptr;
    asking_ = CanvasAsk::Nothing;
    basePoint_.reset();
    windowFrom_.reset();
    selected_.clear();
    setCursor(Qt::ArrowCursor);
    update();
    if (done) done(answer);
}

void DrawingCanvas::answerNone() {
    if (asking_ == CanvasAsk::Nothing) return;
    CanvasAnswer a;
    a.status = asking_ == CanvasAsk::Selection && !selected_.empty() ? editor::InputStatus::Value : editor::InputStatus::None;
    a.ids = selected_;
    finish(a);
}

void DrawingCanvas::cancel() {
    if (asking_ != CanvasAsk::Nothing) finish(CanvasAnswer{});
}

std::optional<ObjectId> DrawingCanvas::entityAt(QPointF pixel) const {
    if (!db_) return std::nullopt;
    const auto nearest = db_->nearestEntity(view_.toDrawing(pixel));
    if (!nearest || nearest->distance * view_.scale > kPickBox) return std::nullopt;
    return nearest->id;
}

void DrawingCanvas::selectAt(QPointF pixel) {
    if (auto id = entityAt(pixel)) {
        if (std::find(selected_.begin(), selected_.end(), *id) == selected_.end()) selected_.push_back(*id);
        update();
        return;
    }
    windowFrom_ = pixel;  // nothing there: the first corner of a window
}

void DrawingCanvas::selectWindow(QPointF from, QPointF to) {
    if (!db_) return;
    const bool crossing = to.x() < from.x();
    const Box2d window = Box2d::of(view_.toDrawing(from), view_.toDrawing(to));
    for (ObjectId id : db_->entitiesCrossingWindow(window)) {
        const Entity* e = db_->entity(id);
        if (!e) continue;
        const Box2d b = e->bounds();
        const bool inside = window.contains({b.minX, b.minY, 0}) && window.contains({b.maxX, b.maxY, 0});
        if ((crossing || inside) && std::find(selected_.begin(), selected_.end(), id) == selected_.end()) selected_.push_back(id);
    }
}

void DrawingCanvas::mousePressEvent(QMouseEvent* event) {
    setFocus();
    const QPointF p = event->position();
    cursor_ = p;
    if (event->button() == Qt::MiddleButton) {
        panFrom_ = p;
        return;
    }
    if (event->button() == Qt::RightButton) {
        answerNone();
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    switch (asking_) {
    case CanvasAsk::Point: {
        CanvasAnswer a;
        a.status = editor::InputStatus::Value;
        a.point = view_.toDrawing(p);
        finish(a);
        break;
    }
    case CanvasAsk::Entity: {
        // The pick point: the editor finds the entity within the pick box around it.
        CanvasAnswer a;
        a.status = editor::InputStatus::Value;
        a.point = view_.toDrawing(p);
        finish(a);
        break;
    }
    case CanvasAsk::Selection:
        if (windowFrom_) {
            selectWindow(*windowFrom_, p);
            windowFrom_.reset();
            update();
        } else {
            selectAt(p);
        }
        break;
    case CanvasAsk::Nothing:
        break;
    }
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) panFrom_.reset();
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    if (panFrom_) {
        view_.panByPixels(p - *panFrom_);
        panFrom_ = p;
        cacheValid_ = false;
    }
    cursor_ = p;
    update();
}

void DrawingCanvas::wheelEvent(QWheelEvent* event) {
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    view_.zoomAbout(event->position(), std::pow(1.25, steps));
    cacheValid_ = false;
    update();
}

void DrawingCanvas::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: cancel(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: answerNone(); break;
    default: QWidget::keyPressEvent(event);
    }
}

}  // namespace host::qt
