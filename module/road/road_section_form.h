#pragma once
// CRoadSectionForm: what the road design panel and the road parameter dialog show alike. The road's
// classification (term, road type, grade and board lists, filled from the road data file or, without
// one, from the built-in tables), the nine width edits with the defaults and enabled states of the
// chosen board entry, the red-line-only switch with the red-line width (the sum of the nine, to three
// decimals), the road name and the two red-line offsets that are carried but not shown.
//
// The form is what the controls show, kept apart from the record the dialog edits: the dialog maps
// between the two by its own rules. The dialog owns one form, exchanges it in its DoDataExchange and
// calls it from its handlers. Every step shows only what it changed, so that what the planner typed
// elsewhere and has not been taken yet stays in its control.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "addon/records/road_param.h"
#include "addon/records/road_tables.h"
#include "host/ui/classic_names.h"
#include "module/records/road_data.h"

class CRoadSectionForm {
public:
    // The nine width edits in the order of the record's width fields (roadtables::WidthSlot).
    static const std::array<int, roadtables::kWidthCount> kWidthEdits;
    // The right-hand edits that take the value of their left-hand twin when they get the focus.
    struct Twin {
        int right;
        int left;
    };
    static const std::array<Twin, 4> kTwins;

    // classes: the module-wide list of road classes the dialog reads the road data file into.
    // flashTotalWidth: the dialog's own refresh after a width changed (takes the controls, shows the
    // red-line width and whatever follows it in that dialog); false when a control holds no number.
    CRoadSectionForm(CDialog& dialog, RoadData::RoadClassList& classes, std::function<bool()> flashTotalWidth);

    // ---- what the controls show
    int m_nTerm = 0;
    int m_nRoadType = 0;  // the index in the road type list (the record keeps a road type code)
    int m_nGrade = 0;
    int m_nBoard = 0;
    roadtables::Widths m_widths{};
    double m_dRedWidth = 0;
    int m_bDrawRed = 0;  // red line only
    std::wstring m_strRoadName;
    double m_dLeftRedExt = 0;
    double m_dRightRedExt = 0;

    // ---- the road data file
    RoadData::RoadClassList& Classes() { return m_classes; }
    bool HasDataFile() const { return !m_classes.empty(); }
    // Reads the file anew into the list. A file that is gone, or gives no class, leaves the list
    // empty: the built-in lists and tables are used, never those of a file read at an earlier opening.
    void LoadDataFile();

    // Name, classification, red-line-only, red-line width ("%.3f"), the nine widths and the offsets,
    // top to bottom. limitOffsets: the offsets accept -0.00001 to 1000000.
    void Exchange(CDataExchange* dx, bool limitOffsets);

    // ---- the lists, each filled and then selecting the form's index
    void FillTerms();
    void FillRoadTypes();
    void FillGrades();
    void FillBoards();
    int GradeCount() const;
    int BoardCount() const;
    // The road type code the record keeps for the selected type: the index itself without the data
    // file; with it the code of the class's name ("公路型道路" 0, "城市型道路" 1, others 2).
    int RoadTypeCode() const;

    // ---- widths
    // The chosen board entry's widths in drawing units and which edits are editable; nothing when the
    // indices name no entry. With the data file a grade or board outside its list is first set to 0.
    std::optional<roadtables::DefaultWidths> Entry();
    // The entry's widths into the form and the edits; false when there is no entry (nothing changes).
    bool SetDefaultRoadWidth();
    // Each width edit editable exactly when the entry offers its width.
    void SetCtrlValid();
    // The red-line width the nine widths give: their sum, "%.3f" and read back.
    double SumOfWidths() const;
    static double Rounded(double width);
    // Red line only: every width but the sidewalks 0, each sidewalk half the red-line width.
    void SplitRedWidthToSidewalks();
    void EnableWidthEdits(bool enable);
    void ShowWidths();
    void ShowSidewalks();
    void ShowRedWidth();

    // ---- between form and record
    void WidthsFromRecord(const ROADPARAM& record);
    void WidthsToRecord(ROADPARAM& record) const;
    // The sum of the four lane widths: below 0.0001 the road is a red line only.
    static double LaneWidths(const ROADPARAM& record);

    // ---- the planner's typing, the same in every dialog with this form (their message maps forward)
    // A width typed: the red-line width follows, unless the number is still being typed.
    void OnWidthChanged(int edit);
    // The focus entered a right-hand width: it takes its twin's text, and the total follows.
    void OnRightWidthFocused(int edit);
    // A red-line width typed: with red line only on, each sidewalk takes half of it; emptied, the
    // nine widths give it again.
    void OnChangeRedWidth();
    // The name is taken as typed, so that a getter called meanwhile hands it on.
    void OnChangeRoadName();

    // A right-hand edit takes its twin's text; false for any other control.
    bool MirrorTwin(int rightEdit);
    // A number being typed that ends with "." waits for more input.
    static bool WaitsForMoreInput(const std::wstring& text) { return !text.empty() && text.back() == L'.'; }
    static bool IsWidthEdit(int id);

    // While the dialog itself shows or takes values, the notifications that causes (an edit's
    // change, the focus coming back from a message box) are not the planner's actions: the
    // handlers ignore them.
    class Quiet {
    public:
        explicit Quiet(CRoadSectionForm& form) : m_form(form) { ++m_form.m_quiet; }
        ~Quiet() { --m_form.m_quiet; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        CRoadSectionForm& m_form;
    };
    bool IsQuiet() const { return m_quiet > 0; }

    CComboBox& Combo(int id) const;
    void SetText(int id, const std::wstring& text);
    void Enable(int id, bool enable);

private:
    CDialog& m_dialog;
    RoadData::RoadClassList& m_classes;
    std::function<bool()> m_flashTotalWidth;
    int m_quiet = 0;
};

// The fields the road dialogs hand over with GetRoadParam and SetRoadParam: the classification, the
// eleven widths dLeftMotor ... dRightRedExt, the corner and crossing treatments with their radii,
// both annotation flags, the corner mark and the road name. The others are the caller's.
void CopyHandedRoadFields(const ROADPARAM& from, ROADPARAM& to);

// An index a record keeps: a list that selects nothing gives 0.
std::uint16_t RecordIndex(int index);
