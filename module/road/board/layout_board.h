#pragma once
// CLayoutBoard: the board operations for any layout, walking its table (board_layout.h). The four
// board sub-dialogs are this with their own layout and template.
//
// Controls, the same ids in every template: the section list IDC_BK_SECTION, the width fields
// IDC_BK_FIELD0 ... in the layout's left-to-right order, the read-only red-line width
// IDC_BK_REDWIDTH with the button "输入红线宽", the hidden total IDC_BK_TOTAL and the read-only
// description IDC_BK_DESC.

#include <string>
#include <vector>

#include "module/frame/export.h"
#include "module/road/board/board_layout.h"
#include "module/road/board/road_board.h"

class ROADDESIGNUI_API CLayoutBoard : public CRoadBoard {
    DECLARE_MESSAGE_MAP()
public:
    CLayoutBoard(int boardIndex, UINT templateId, CWnd* parent);
    ~CLayoutBoard() override;

    // Creates the board's child window from its template under parent.
    virtual bool Create(CWnd* parent) = 0;

    void InitSectionList() override;
    void RefreshTotalWidth() override;
    void EnableControls(BOOL enable) override;
    void SaveSectionToIni() override;
    void CollectWidths() override;
    void ApplySectionString(std::wstring section) override;
    void SetDefaultsByRedWidth() override;
    void SetSectionDesc(std::wstring desc) override;

    const board::BoardLayout& Layout() const { return m_layout; }

    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG& message) override;

protected:
    bool CreateBoard(UINT templateId, CWnd* parent);
    void OnSelchangeSection();
    void OnInputRedWidth();
    // A width field's text changed: the totals, and for a left field of a pair its partner.
    void OnChangeField(std::size_t field);
    // The focus entered a right partner: it takes its left field's text when they differ.
    void OnSetFocusPartner(std::size_t field);
    void OnDblClkDesc();

private:
    std::vector<std::wstring> FieldTexts() const;
    void SetField(std::size_t field, const std::wstring& text);
    // The width list's elements into the fields: the long order, or the short one (the green belts
    // keep their texts); a list of another count changes nothing.
    void FillFields(const std::wstring& widths);
    void CopyToPartner(std::size_t left);
    // The layout's INI section: keys and values in file order; false when there is no INI file.
    bool ReadSection(const std::wstring& section, std::vector<std::wstring>& keys, std::vector<std::wstring>& values) const;
    CComboBox& SectionList() const;
    // The board-defaults file could not be written: the planner hears why; the fields keep their values.
    void ReportSaveFailure();

    const board::BoardLayout& m_layout;
};
