#pragma once
// The in-place editors of CSHListCtrl: the text field (with a numeric mode for callers that want
// one) and the drop-down list. Placement, keys and the end-edit report are the add-on's cell
// editors' (addon/planbase/ui/inplace_editors.h); each editor deletes itself when its window goes.

#include <limits>
#include <optional>
#include <string>

#include "addon/planbase/ui/inplace_editors.h"

class CSHInPlaceEdit : public CKsInPlaceEdit {
public:
    // Results of validating a text in the numeric mode.
    enum Validation { kValid = 0, kOutOfRange = 1, kNotANumber = 2, kSignOnly = 3, kPointOnly = 4 };

    using CKsInPlaceEdit::CKsInPlaceEdit;

    void SetRange(float minimum, float maximum);
    void GetRange(float& minimum, float& maximum) const;
    void SetStep(float step) { m_fStep = step; }
    float GetStep() const { return m_fStep; }
    // With it on, an out-of-range text or one that is no number is reported in a message box.
    void SetReportErrors(bool report) { m_bReportErrors = report; }
    bool GetReportErrors() const { return m_bReportErrors; }
    int GetDecimals() const { return m_nDecimals; }

    // The field's text as a number when it validates, else the minimum.
    float GetValue() const;
    // 0 when value is outside the range; otherwise the text becomes the value with as many decimals
    // as the most any value set so far needed, and 1.
    int SetValue(float value);
    // The value moved by steps times the step, kept within the range.
    int Step(int steps);

    // The codes above for a text (kPointOnly only for the field's own text).
    int Validate(const std::wstring& text);
    int Validate();

    // The text read as exactly one number, as the C library's "%f%s" scan does it (C locale).
    static std::optional<float> ScanNumber(const std::wstring& text);

private:
    int Classify(const std::wstring& text) const;
    int Report(int result);

    float m_fMin = std::numeric_limits<float>::lowest();
    float m_fMax = std::numeric_limits<float>::max();
    float m_fStep = 1.0f;
    int m_nDecimals = 0;
    bool m_bReportErrors = false;
};

class CSHInPlaceComboBox : public CKsInPlaceComboBox {
public:
    using CKsInPlaceComboBox::CKsInPlaceComboBox;
};
