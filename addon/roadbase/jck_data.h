#pragma once
// The crossing radius table: for every pair of road widths it knows, the kerb radius where a road of one
// width crosses a road of the other. Widths w0 < w1 < ... are kept sorted; the entry of wi holds i + 1
// radii, one for each of w0 ... wi. Widths and radii are metres. The file format (an INI file, the same
// for "道路交叉口参数.ini" and "jckdata.ss") is described in docs/formats.md.

#include <string>
#include <utility>
#include <vector>

class CKsRoadJckData {
public:
    // Widths closer than this are the same width.
    static constexpr double kTolerance = 1e-6;

    CKsRoadJckData() = default;  // an empty table

    // Non-zero when the file gave at least one width; the table is then replaced. A missing or
    // malformed file leaves the table as it was.
    int ReadFromFile(const std::wstring& path);
    // Writes the whole table (atomically; lines of the file outside the table are kept). Non-zero on
    // success.
    int WriteToFile(const std::wstring& path) const;

    void GetLKArr(std::vector<double>& widths) const;  // ascending
    // Non-zero and the radii of the width's entry.
    int GetData(double width, std::vector<double>& radii) const;
    // Replaces the radii of a width in the table (cut or padded with 0 to the entry's size). Non-zero
    // when the width is in the table.
    int SetData(double width, const std::vector<double>& radii);
    // Adds a width; its new cells take the radii of the default rule. Zero when it is there already or
    // not a positive number.
    int InsertLK(double width);
    int DelLK(double width);
    // The default table.
    void ResumeData();

    // The radius for a crossing of roads of the two widths: the cell of the nearest table widths at
    // or above each (the widest when beyond the table). Non-zero unless the table is empty.
    int GetRadius(double width1, double width2, double& radius) const;

    // The default rule: the kerb radius follows the narrower road's class, by the minimum kerb radii of
    // the urban road design code for right-turn design speeds of 15, 20, 25 and 30 km/h (10, 15, 20 and
    // 25 m): up to 16 m red-line width 10, up to 24 m 15, up to 40 m 20, wider 25.
    static double DefaultRadius(double width1, double width2);

private:
    int indexOf(double width) const;
    std::vector<std::pair<double, std::vector<double>>> rows_;
};

// The crossing radius table's file: the current standard's "参数配置\\道路交叉口参数.ini", else the add-on
// folder's "config\\jckdata.ss"; empty when neither is there.
std::wstring CrossingTableFile();
