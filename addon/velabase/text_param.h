#pragma once
// TEXTPARAM: how the add-on writes a kind of text (height first, as callers that only change the
// height rely on).

#include <cstdint>

namespace vela {

struct TEXTPARAM {
    double dHeight = 3.0;        // drawing units
    double dWidthFactor = 1.0;
    double dObliqueAngle = 0.0;  // radians
    double dRotation = 0.0;      // radians
    wchar_t szStyle[64] = L"Standard";
    wchar_t szLayer[256] = L"";  // empty: the current layer
    std::int32_t nColor = 256;   // colour index, 256 by layer
    std::int32_t nAlign = 0;     // 0 left, 1 centre, 2 right
};

}  // namespace vela
