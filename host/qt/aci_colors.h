#pragma once
// The drawing's colour index (ACI 1-255) as a screen colour on the dark canvas.

#include <QColor>

namespace host::qt {

QColor aciColor(int index);

}  // namespace host::qt
