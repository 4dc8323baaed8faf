#pragma once
// CRoadBoard: the base of the four board sub-dialogs, one per board layout (one to four carriageway
// boards). A host dialog creates all four as hidden children, shows the one of the road's board
// index and moves widths between it and its ROADPARAM (CRoadBoardSet does that for a host). A board
// shows the widths of its layout, offers the cross-sections of the board-defaults INI file, keeps the
// total and red-line widths up to date, spreads a new red-line width over the widths, and keeps its
// entries and last choice in the INI file. It never touches the drawing.
//
// The eleven widths are in the unit of the INI section in use (metres, or millimetres in the
// "(毫米)" sections, chosen when DIMLFAC is below 1); they are set only by CollectWidths.

#include <string>

#include "host/ui/classic_names.h"
#include "module/frame/export.h"

class ROADDESIGNUI_API CRoadBoard : public CDialog {
public:
    CRoadBoard(UINT templateId, CWnd* parent);
    ~CRoadBoard() override;

    // The operations a host calls, in this order of slots.
    virtual void InitSectionList() = 0;  // fill the list from the INI section and apply its DEFAULT
    virtual void RefreshTotalWidth() = 0;
    virtual void EnableControls(BOOL enable) = 0;  // the section list and every width field
    virtual void SaveSectionToIni() = 0;           // the shown widths as a section key, made DEFAULT
    virtual void CollectWidths() = 0;              // the fields into the widths, strSection, strDesc
    virtual void ApplySectionString(std::wstring section) = 0;
    virtual void SetDefaultsByRedWidth() = 0;  // every layout's DEFAULT: the key nearest this red-line width
    virtual void SetSectionDesc(std::wstring desc) = 0;

    std::wstring GetSectionString() const { return strSection; }
    std::wstring GetSectionNo() const { return strSectionNo; }
    std::wstring GetSectionDesc() const { return strDesc; }

    double dLeftMotor = 0;
    double dRightMotor = 0;
    double dLeftNonMotor = 0;
    double dRightNonMotor = 0;
    double dLeftWalk = 0;
    double dRightWalk = 0;
    double dLeftSep = 0;
    double dMidSep = 0;
    double dRightSep = 0;
    double dLeftGreen = 0;
    double dRightGreen = 0;
    std::wstring strSection;    // the fields' values joined by "+", left to right, green belts included
    std::wstring strSectionNo;  // the INI value of the chosen section key
    std::wstring strDesc;       // the section description ("断面描述")
    std::wstring strIniFile;    // the board-defaults INI file; empty when there is none
    double dDimlfac = 1;        // the drawing's DIMLFAC when the board was made
    std::wstring strIniSection;  // the INI section of this layout, in metres or millimetres
};
