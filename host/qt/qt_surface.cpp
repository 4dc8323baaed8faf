#include "host/qt/qt_surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <map>
#include <memory>

#include "host/ui/ids.h"

namespace host::qt {

using namespace host::ui;
using namespace host::ui::ids;

namespace {

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

QString toQString(std::wstring_view text) {
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The face every framework font is drawn in: the dialogs mix Latin and Chinese in one label, and
// one CJK face covers both with matching metrics.
constexpr const char* kFace = "Noto Sans CJK SC";

}  // namespace

QFont toQFont(const Font& font) {
    QFont f(QString::fromLatin1(kFace));
    // The framework's em: templates give points at 96 dpi; a negative height is the em itself and a
    // positive one the cell, of which the em is about five sixths.
    int em = 0;
    if (font.pointSize > 0) em = font.pointSize * 96 / 72;
    else if (font.height < 0) em = -font.height;
    else if (font.height > 0) em = font.height * 5 / 6;
    else em = metricsOf(font).height * 5 / 6;
    f.setPixelSize(std::max(em, 6));
    f.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QColor toQColor(Color c) { return QColor(static_cast<int>(redOf(c)), static_cast<int>(greenOf(c)), static_cast<int>(blueOf(c))); }

QImage toQImage(const Bitmap& bitmap) {
    if (bitmap.isNull()) return {};
    // Keyed by the shared bytes, which live as long as any copy of the bitmap.
    static std::map<const std::uint8_t*, QImage> cache;
    const auto bytes = bitmap.bytes();
    auto it = cache.find(bytes.data());
    if (it != cache.end()) return it->second;
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP");
    cache.emplace(bytes.data(), image);
    return image;
}

void QtSurface::fillRect(const Rect& rect, Color color) {
    if (!rect.isEmpty()) painter_.fillRect(toQRect(rect), toQColor(color));
}

void QtSurface::frameRect(const Rect& r, Color color, int thickness) {
    if (r.isEmpty() || thickness <= 0) return;
    const QColor c = toQColor(color);
    const int t = std::min({thickness, r.width(), r.height()});
    painter_.fillRect(QRect(r.left, r.top, r.width(), t), c);
    painter_.fillRect(QRect(r.left, r.bottom - t, r.width(), t), c);
    painter_.fillRect(QRect(r.left, r.top, t, r.height()), c);
    painter_.fillRect(QRect(r.right - t, r.top, t, r.height()), c);
}

void QtSurface::line(Point from, Point to, Color color, int width) {
    QPen pen(toQColor(color));
    pen.setWidth(std::max(width, 1));
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    painter_.drawLine(from.x, from.y, to.x, to.y);
}

namespace {

// The text without its mnemonic marks: "&x" shows x, "&&" an ampersand.
QString withoutPrefixes(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&' && i + 1 < s.size()) ++i;
        else if (s[i] == u'&') continue;
        out += s[i];
    }
    return out;
}

// Breaks a paragraph into lines no wider than width, at spaces where there are any and between any
// two characters otherwise (Chinese has no spaces to break at).
QStringList wrapped(const QString& paragraph, const QFontMetricsF& metrics, double width) {
    QStringList lines;
    QString line;
    qsizetype lastSpace = -1;
    for (QChar c : paragraph) {
        line += c;
        if (c == u' ') lastSpace = line.size() - 1;
        if (metrics.horizontalAdvance(line) <= width || line.size() == 1) continue;
        if (lastSpace > 0) {
            lines << line.left(lastSpace);
            line = line.mid(lastSpace + 1);
        } else {
            lines << line.left(line.size() - 1);
            line = QString(c);
        }
        lastSpace = -1;
    }
    lines << line;
    return lines;
}

}  // namespace

// Lines are laid out in the framework's own cells (its fixed metrics measured them and placed the
// box), each line's glyphs centred in its cell: a real font's taller line box would otherwise push
// the text out of boxes made to the framework's measure.
void QtSurface::text(const Rect& box, std::wstring_view text, const Font& font, Color color,
                     std::optional<Color> background, std::uint32_t format) {
    if (background) fillRect(box, *background);
    const QFont qfont = toQFont(font);
    const QFontMetricsF metrics(qfont);
    const int cell = metricsOf(font).height;
    QString s = toQString(text);
    if (!(format & DT_NOPREFIX)) s = withoutPrefixes(s);
    QStringList lines;
    if (format & DT_SINGLELINE) {
        lines << QString(s).replace(u'\n', u' ').remove(u'\r');
    } else {
        for (const QString& paragraph : s.remove(u'\r').split(u'\n'))
            lines << ((format & DT_WORDBREAK) ? wrapped(paragraph, metrics, box.width()) : QStringList{paragraph});
    }
    const int total = cell * static_cast<int>(lines.size());
    int top = box.top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) top = box.top + (box.height() - total) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) top = box.bottom - total;
    painter_.setFont(qfont);
    painter_.setPen(toQColor(color));
    for (QString line : lines) {
        if (format & DT_END_ELLIPSIS) line = metrics.elidedText(line, Qt::ElideRight, box.width());
        const double width = metrics.horizontalAdvance(line);
        double x = box.left;
        if (format & DT_CENTER) x = box.left + (box.width() - width) / 2;
        else if (format & DT_RIGHT) x = box.right - width;
        const double baseline = top + cell / 2.0 + (metrics.ascent() - metrics.descent()) / 2;
        painter_.drawText(QPointF(x, baseline), line);
        top += cell;
    }
}

void QtSurface::bitmap(const Rect& dest, const Bitmap& bitmap) {
    const QImage image = toQImage(bitmap);
    if (!image.isNull()) painter_.drawImage(toQRect(dest), image);
}

void QtSurface::setClip(std::optional<Rect> clip) {
    if (clip) painter_.setClipRect(toQRect(*clip));
    else painter_.setClipping(false);
}

}  // namespace host::qt
