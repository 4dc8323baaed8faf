#include "host/qt/aci_colors.h"

#include <array>
#include <cstdlib>

namespace host::qt {

namespace {

// 10-249: 24 hues in steps of 15 degrees, ten shades each (full and half saturation at five values);
// 250-255 greys; 1-9 the standard colours.
std::array<QColor, 256> buildTable() {
    std::array<QColor, 256> t;
    const QColor standard[] = {QColor(0, 0, 0),     QColor(255, 0, 0),   QColor(255, 255, 0), QColor(0, 255, 0),
                               QColor(0, 255, 255), QColor(0, 0, 255),   QColor(255, 0, 255), QColor(255, 255, 255),
                               QColor(128, 128, 128), QColor(192, 192, 192)};
    for (int i = 0; i < 10; ++i) t[i] = standard[i];
    const double values[] = {1.0, 0.8, 0.6, 0.5, 0.3};
    for (int i = 10; i < 250; ++i) {
        const int hue = ((i - 10) / 10) * 15;
        const int shade = (i - 10) % 10;
        const double value = values[shade / 2];
        const double saturation = shade % 2 == 0 ? 1.0 : 0.5;
        t[i] = QColor::fromHsvF(hue / 360.0f, static_cast<float>(saturation), static_cast<float>(value));
    }
    const int greys[] = {51, 91, 132, 173, 214, 255};
    for (int i = 250; i < 256; ++i) t[i] = QColor(greys[i - 250], greys[i - 250], greys[i - 250]);
    return t;
}

}  // namespace

QColor aciColor(int index) {
    static const std::array<QColor, 256> table = buildTable();
    index = std::abs(index);
    if (index < 1 || index > 255) index = 7;
    return table[index];
}

}  // namespace host::qt
