#include "host/qt/canvas_input.h"

#include <QEventLoop>
#include <QTimer>

#include "host/editor/editor.h"
#include "host/qt/drawing_canvas.h"

namespace host::qt {

CanvasInput::CanvasInput(DrawingCanvas& canvas) : canvas_(&canvas) {
    canvas.setSnap([](const Point3d& p) { return editor::editor().snap(p); });
}

namespace {

struct Waited {
    CanvasAnswer answer;
    std::optional<std::wstring> typed;  // a line from the command line came first
};

// Asks on the canvas and runs events until an answer or a typed line arrives.
Waited waitFor(DrawingCanvas* canvas, CanvasAsk what, std::optional<Point3d> base, bool takesTyped) {
    editor::CommandLine& line = editor::editor().commandLine();
    Waited w;
    if (takesTyped && line.hasTypedLine()) {
        w.typed = line.takeTypedLine();
        return w;
    }
    if (!canvas) return w;  // no canvas: the request is cancelled
    // Picks find the nearest entity within the pick box, measured at the view's scale.
    editor::editor().setPickAperture(DrawingCanvas::kPickBox / canvas->view().scale);
    QEventLoop loop;
    bool answered = false;
    canvas->ask(what, base, [&](const CanvasAnswer& a) {
        w.answer = a;
        answered = true;
        loop.quit();
    });
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (takesTyped && line.hasTypedLine()) loop.quit();
    });
    poll.start();
    loop.exec();
    if (!answered) {
        w.typed = line.takeTypedLine();
        canvas->ask(CanvasAsk::Nothing, std::nullopt, nullptr);
    }
    return w;
}

template <class Answer>
Answer keyword(const std::wstring& typed) {
    Answer a;
    a.status = typed.empty() ? editor::InputStatus::None : editor::InputStatus::Keyword;
    a.keyword = typed;
    return a;
}

}  // namespace

editor::PointAnswer CanvasInput::point(const editor::PointRequest& request) {
    const Waited w = waitFor(canvas_, CanvasAsk::Point, request.basePoint, true);
    if (w.typed) return keyword<editor::PointAnswer>(*w.typed);
    editor::PointAnswer a;
    a.status = w.answer.status;
    a.point = w.answer.point;
    return a;
}

editor::EntityAnswer CanvasInput::entity(const editor::EntityRequest&) {
    const Waited w = waitFor(canvas_, CanvasAsk::Entity, std::nullopt, true);
    if (w.typed) return keyword<editor::EntityAnswer>(*w.typed);
    editor::EntityAnswer a;
    a.status = w.answer.status;
    if (a.status == editor::InputStatus::Value) a.pickPoint = w.answer.point;
    return a;
}

editor::SelectionAnswer CanvasInput::selection(const editor::SelectionRequest&) {
    const Waited w = waitFor(canvas_, CanvasAsk::Selection, std::nullopt, false);
    editor::SelectionAnswer a;
    a.status = w.answer.status;
    a.ids = w.answer.ids;
    return a;
}

editor::StringAnswer CanvasInput::string(const editor::StringRequest&) {
    // A string is typed on the command line: wait for the line.
    editor::CommandLine& line = editor::editor().commandLine();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (line.hasTypedLine() || !canvas_) loop.quit();
    });
    poll.start();
    if (!line.hasTypedLine()) loop.exec();
    auto typed = line.takeTypedLine();
    if (!typed) return {};
    return {editor::InputStatus::Value, *typed};
}

}  // namespace host::qt
