#pragma once
// The custom-parameter store: named settings kept in the drawing itself (so that they travel with it),
// as xrecords in the named object dictionary "KESTA_CUSTOMPARAM": sub-dictionary "OTHER" for text
// parameters (OTHERPARAM) and "TEXT" for text styles (TEXTPARAM), one xrecord per parameter name.

#include <cstdint>
#include <string>
#include <vector>

#include "addon/velabase/text_param.h"

namespace vela {

// A text parameter: the text (at most 255 characters and the terminator) and two integers whose
// meaning belongs to the caller (it may mark the value's type and use).
struct OTHERPARAM {
    wchar_t szText[256] = L"";
    std::int32_t nType = 0;
    std::int32_t nFlag = 0;
};

}  // namespace vela

namespace VelaDB {

inline constexpr wchar_t kCustomDictionary[] = L"KESTA_CUSTOMPARAM";

class CKsCustomDatabase {
public:
    // Non-zero and the stored record when the name exists; otherwise the record keeps what the caller
    // put in (its default). A stored entry of another shape counts as absent.
    int GetOtherCustomParam(const std::wstring& name, vela::OTHERPARAM* param) const;
    int SetOtherCustomParam(const std::wstring& name, const vela::OTHERPARAM* param);
    int GetTextCustomParam(const std::wstring& name, vela::TEXTPARAM* param) const;
    int SetTextCustomParam(const std::wstring& name, const vela::TEXTPARAM* param);
    int DeleteOtherCustomParam(const std::wstring& name);
    int DeleteTextCustomParam(const std::wstring& name);
    // Names of the stored text parameters, in the order they were first stored.
    std::vector<std::wstring> GetOtherCustomParamNames() const;
};

// The store of the current drawing, or null when no drawing is open. The store works on whichever
// drawing is current when it is called; it holds nothing itself.
CKsCustomDatabase* ksGetCustomDatabase();

}  // namespace VelaDB
