/*
 * Finds the newest visible dialog that has the left motor lane edit, reads its strip widths, road
 * type and grade from its controls, and draws that cross-section to scale with a check of the
 * widths against the grade's minimums. kStrips ties each ROADPARAM width field to its edit control
 * and colour kind, in order from the left red line to the right. The reader, the comparison and
 * the drawing loop all walk it. SectionPreview polls every 250 ms while visible, and redraws and
 * rechecks only when the section read differs from the one shown.
 */
#include "section_preview.h"

#include <QPainter>
#include <QVBoxLayout>

#include "addon/records/road_tables.h"
#include "addon/roadbase/section_check.h"
#include "addon/strutil/strutil.h"
#include "host/ui/desktop.h"
#include "host/ui/native_window.h"
#include "host/ui/window.h"
#include "module/resources/resource.h"

namespace roadui::gui {

namespace {

enum class Kind { Walk, NonMotor, Separator, Motor };

// The strips across the road from the left red line to the right, with their fields and kinds.
struct Strip {
    // Pointer to the ROADPARAM member that holds this strip's width in metres.
    double ROADPARAM::*width;
    int control;
    Kind kind;
};
constexpr Strip kStrips[] = {
    {&ROADPARAM::dLeftWalk, IDC_ROAD_EDIT_LEFTWALK, Kind::Walk},
    {&ROADPARAM::dLeftNonMotor, IDC_ROAD_EDIT_LEFTNONMOTOR, Kind::NonMotor},
    {&ROADPARAM::dLeftSep, IDC_ROAD_EDIT_LEFTSEP, Kind::Separator},
    {&ROADPARAM::dLeftMotor, IDC_ROAD_EDIT_LEFTMOTOR, Kind::Motor},
    {&ROADPARAM::dMidSep, IDC_ROAD_EDIT_MIDSEP, Kind::Separator},
    {&ROADPARAM::dRightMotor, IDC_ROAD_EDIT_RIGHTMOTOR, Kind::Motor},
    {&ROADPARAM::dRightSep, IDC_ROAD_EDIT_RIGHTSEP, Kind::Separator},
    {&ROADPARAM::dRightNonMotor, IDC_ROAD_EDIT_RIGHTNONMOTOR, Kind::NonMotor},
    {&ROADPARAM::dRightWalk, IDC_ROAD_EDIT_RIGHTWALK, Kind::Walk},
};

QColor colourOf(Kind kind) {
    switch (kind) {
    case Kind::Walk: return QColor(214, 190, 150);
    case Kind::NonMotor: return QColor(150, 190, 230);
    case Kind::Separator: return QColor(120, 190, 110);
    case Kind::Motor: return QColor(150, 150, 150);
    }
    return Qt::gray;
}

// Empty or non-numeric text reads as 0, so a half-typed edit draws that strip as absent; stod
// takes a leading number, e.g. "3.5m" gives 3.5.
double number(const std::wstring& text) {
    try {
        return text.empty() ? 0 : std::stod(text);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

// Widths compare exactly as doubles, so any edit that changes a parsed value counts as a change.
bool operator==(const EditedSection& a, const EditedSection& b) {
    for (const Strip& s : kStrips)
        if (a.road.*s.width != b.road.*s.width) return false;
    return a.roadType == b.roadType && a.grade == b.grade;
}

std::optional<EditedSection> EditedSectionNow() {
    host::ui::Desktop& d = host::ui::desktop();
    host::ui::WindowHandle newest = nullptr;
    for (host::ui::WindowHandle w : d.topLevelWindows()) {
        host::ui::Window* window = host::ui::Window::fromHandle(w);
        // Of several matching dialogs, the one with the largest serial wins; dialogs without the
        // left motor lane control are ignored.
        if (w->isVisible() && window && window->dlgItem(IDC_ROAD_EDIT_LEFTMOTOR) && (!newest || w->serial > newest->serial)) newest = w;
    }
    if (!newest) return std::nullopt;
    host::ui::Window& dialog = *host::ui::Window::fromHandle(newest);
    auto text = [&](int id) {
        host::ui::Window* c = dialog.dlgItem(id);
        // A missing control reads as empty text, and so as width 0.
        return c ? c->text() : std::wstring();
    };
    EditedSection s;
    for (const Strip& strip : kStrips) s.road.*strip.width = number(text(strip.control));
    s.roadType = text(IDC_ROAD_CMB_TYPE);
    s.grade = text(IDC_ROAD_CMB_GRADE);
    return s;
}

SectionDrawing::SectionDrawing(QWidget* parent) : QWidget(parent) { setMinimumSize(280, 150); }

void SectionDrawing::show(const std::optional<EditedSection>& section) {
    section_ = section;
    update();
}

void SectionDrawing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    if (!section_) {
        p.setPen(Qt::darkGray);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("没有正在编辑的道路"));
        return;
    }
    const ROADPARAM& road = section_->road;
    const double total = records::RedLineWidth(road);
    // A total of zero or less (e.g. all fields empty) leaves only the white background.
    if (total <= 0) return;
    const double margin = 16;
    // E.g. a 300-pixel-wide widget and a 40 m road give (300 - 32) / 40 = 6.7 pixels per metre.
    const double scale = (width() - 2 * margin) / total;  // pixels per metre, the same both ways
    // The strip height is 2.5 m at that scale, kept within 24..60 pixels; at 6.7 px/m that is
    // 16.75, raised to 24.
    const double top = 48, height = std::min(60.0, std::max(24.0, 2.5 * scale));
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 4, width(), 18), Qt::AlignHCenter, QStringLiteral("红线宽度 %1 米").arg(total, 0, 'f', 2));
    double x = margin;
    double centre = margin + total * scale / 2;
    bool lower = false;  // narrow strips take turns above and below to keep their labels apart
    for (const Strip& s : kStrips) {
        const double w = road.*s.width * scale;
        // Zero-width strips are skipped and take no turn in the alternation.
        if (w <= 0) continue;
        // With a median, the centre line sits in the median's middle.
        if (s.width == &ROADPARAM::dMidSep) centre = x + w / 2;
        const QRectF strip(x, top, w, height);
        p.fillRect(strip, colourOf(s.kind));
        p.setPen(QPen(Qt::black, 0.5));
        p.drawRect(strip);
        const double labelWidth = 40;
        // A narrow strip goes below only if the one before did not, and a wide strip always resets
        // to above; e.g. three narrow strips in a row go below, above, below.
        lower = w < labelWidth && !lower;
        p.drawText(QRectF(x + w / 2 - labelWidth / 2, top + height + (lower ? 20 : 4), labelWidth, 16), Qt::AlignHCenter,
                   QString::number(road.*s.width, 'f', 2));
        x += w;
    }
    // The centre line: between the carriageways (in the middle of the median when there is one).
    if (road.dMidSep <= 0) centre = margin + (road.dLeftWalk + road.dLeftNonMotor + road.dLeftSep + road.dLeftMotor) * scale;
    p.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashDotLine));
    p.drawLine(QPointF(centre, top - 14), QPointF(centre, top + height + 2));
    p.setPen(QPen(Qt::red, 2));
    // Both red lines stand at the outer edges of the strips and reach past them above and below.
    for (double edge : {margin, margin + total * scale}) p.drawLine(QPointF(edge, top - 18), QPointF(edge, top + height + 22));
    p.setPen(Qt::red);
    p.drawText(QRectF(margin - 20, top - 34, 40, 14), Qt::AlignHCenter, QStringLiteral("红线"));
    p.drawText(QRectF(margin + total * scale - 20, top - 34, 40, 14), Qt::AlignHCenter, QStringLiteral("红线"));
}

SectionPreview::SectionPreview(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(this);
    drawing_ = new SectionDrawing(this);
    warnings_ = new QListWidget(this);
    warnings_->setMaximumHeight(120);
    layout->addWidget(title_);
    layout->addWidget(drawing_, 1);
    layout->addWidget(warnings_);
    poll_.setInterval(250);
    connect(&poll_, &QTimer::timeout, this, [this] {
        if (isVisible()) refresh();
    });
    poll_.start();
    refresh();
}

QStringList SectionPreview::warnings() const {
    QStringList all;
    for (int i = 0; i < warnings_->count(); ++i) all << warnings_->item(i)->text();
    return all;
}

void SectionPreview::refresh() {
    const std::optional<EditedSection> now = EditedSectionNow();
    // everShown_ forces the first call through, even with no dialog open, so the title and list
    // are set once.
    if (now == shown_ && everShown_) return;
    everShown_ = true;
    shown_ = now;
    drawing_->show(now);
    warnings_->clear();
    if (!now) {
        title_->setText(QStringLiteral("横断面预览"));
        return;
    }
    title_->setText(QStringLiteral("%1 · %2").arg(QString::fromStdWString(now->roadType), QString::fromStdWString(now->grade)));
    // Only a road type with code 1 is checked; any other type gets a note and no width check.
    if (roadtables::roadTypeCode(now->roadType) != 1) {
        warnings_->addItem(QStringLiteral("只按城市道路的最小宽度检查城市型道路"));
        return;
    }
    // A grade with no minimum widths in the standard gets a note instead of a check.
    const std::optional<MinimumWidths> minimums = VGetMinimumWidths(now->grade);
    if (!minimums) {
        warnings_->addItem(QStringLiteral("标准中没有 %1 的最小宽度").arg(QString::fromStdWString(now->grade)));
        return;
    }
    const std::vector<std::wstring> found = VCheckSectionWidths(now->road, *minimums);
    for (const std::wstring& w : found) warnings_->addItem(QStringLiteral("⚠ ") + QString::fromStdWString(w));
    // An empty result shows as a pass message, so the list is never empty for a checked section.
    if (found.empty()) warnings_->addItem(QStringLiteral("各部分宽度均满足 %1 的最小宽度").arg(QString::fromStdWString(now->grade)));
}

}  // namespace roadui::gui
