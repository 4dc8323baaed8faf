/*
 * Keeps a lower-triangular table of crossing radii keyed by road width: rows_ is sorted by width,
 * and row i holds i+1 radii, one for each width up to its own. The radius for a pair of rows a ≤ b
 * is therefore rows_[b].second[a]. ReadFromFile and WriteToFile move the table to and from one ini
 * section. InsertLK and DelLK keep the triangle by adding or removing one column in every later
 * row, and ResumeData rebuilds it from the default widths. GetRadius rounds each width up to a
 * row; CrossingTableFile picks the file to use.
 */
#include "addon/roadbase/jck_data.h"

#include <algorithm>
#include <cmath>

#include "addon/fileutil/files.h"
#include "addon/fileutil/ini_file.h"
#include "addon/planbase/planbase.h"
#include "addon/strutil/strutil.h"

namespace {

constexpr wchar_t kSection[] = L"交叉口半径";
constexpr double kDefaultWidths[] = {12, 16, 20, 24, 30, 40, 50, 60};

}  // namespace

// The narrower road decides, and each limit allows kTolerance. Example: widths 20 and 40 give
// narrower 20, which is at most 24, so the radius is 15.
double CKsRoadJckData::DefaultRadius(double width1, double width2) {
    const double narrower = std::min(width1, width2);
    if (narrower <= 16 + kTolerance) return 10;
    if (narrower <= 24 + kTolerance) return 15;
    if (narrower <= 40 + kTolerance) return 20;
    return 25;
}

// Matches within kTolerance rather than exactly; -1 when no row is that close.
int CKsRoadJckData::indexOf(double width) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (std::fabs(rows_[i].first - width) < kTolerance) return static_cast<int>(i);
    return -1;
}

int CKsRoadJckData::ReadFromFile(const std::wstring& path) {
    const fileutil::CIniFile ini(path, false);
    std::vector<std::wstring> keys, values;
    // A missing file or section returns 0 and leaves rows_ as it was.
    if (!ini.GetValue(kSection, keys, values)) return 0;
    std::vector<std::pair<double, std::vector<double>>> rows;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const auto width = strutil::ParseNumber(keys[k]);
        if (!width || !(*width > 0)) continue;  // not a width: the line is skipped
        if (std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return std::fabs(r.first - *width) < kTolerance; }))
            continue;  // the first line of a width counts
        std::vector<std::wstring> items;
        strutil::Str2StrArr(values[k], items, L",");
        std::vector<double> radii;
        for (const std::wstring& item : items) {
            const auto r = strutil::ParseNumber(item);
            radii.push_back(r && *r > 0 ? *r : 0);  // an empty or unreadable cell is 0, as an empty grid cell
        }
        rows.emplace_back(*width, std::move(radii));
    }
    if (rows.empty()) return 0;
    // Sorting after reading makes the order of lines in the file irrelevant.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Forces the triangle after the sort: extra cells are dropped and missing ones become 0. For
    // example, the third row read as "15,20" becomes 15,20,0.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].second.resize(i + 1, 0.0);
    // rows_ is replaced only when at least one width was read.
    rows_ = std::move(rows);
    return 1;
}

int CKsRoadJckData::WriteToFile(const std::wstring& path) const {
    std::vector<std::wstring> keys, values;
    for (const auto& [width, radii] : rows_) {
        keys.push_back(strutil::FormatExact(width));
        std::wstring line;
        for (std::size_t j = 0; j < radii.size(); ++j) line += (j ? L"," : L"") + strutil::FormatExact(radii[j]);
        values.push_back(line);
    }
    fileutil::CIniFile ini(path, false);
    // Save is tried only if SetSection succeeded; 1 only when both succeed.
    return ini.SetSection(kSection, keys, values) && ini.Save() ? 1 : 0;
}

void CKsRoadJckData::GetLKArr(std::vector<double>& widths) const {
    widths.clear();
    for (const auto& row : rows_) widths.push_back(row.first);
}

int CKsRoadJckData::GetData(double width, std::vector<double>& radii) const {
    const int i = indexOf(width);
    if (i < 0) return 0;
    radii = rows_[static_cast<std::size_t>(i)].second;
    return 1;
}

int CKsRoadJckData::SetData(double width, const std::vector<double>& radii) {
    const int i = indexOf(width);
    if (i < 0) return 0;
    auto& row = rows_[static_cast<std::size_t>(i)].second;
    row = radii;
    // Keeps the row at i+1 cells whatever length the caller passes.
    row.resize(static_cast<std::size_t>(i) + 1, 0.0);
    return 1;
}

int CKsRoadJckData::InsertLK(double width) {
    // !(width > 0) also rejects NaN; a width within kTolerance of an existing row is a duplicate.
    if (!(width > 0) || !std::isfinite(width) || indexOf(width) >= 0) return 0;
    const auto at = std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r.first > width; });
    const std::size_t k = static_cast<std::size_t>(at - rows_.begin());
    std::vector<double> own;
    // The new row gets a default radius against each narrower width, then one against itself at
    // the end of its row.
    for (std::size_t j = 0; j < k; ++j) own.push_back(DefaultRadius(width, rows_[j].first));
    own.push_back(DefaultRadius(width, width));
    rows_.insert(at, {width, std::move(own)});
    for (std::size_t i = k + 1; i < rows_.size(); ++i)
        rows_[i].second.insert(rows_[i].second.begin() + static_cast<std::ptrdiff_t>(k), DefaultRadius(rows_[i].first, width));
    return 1;
}

int CKsRoadJckData::DelLK(double width) {
    const int k = indexOf(width);
    if (k < 0) return 0;
    rows_.erase(rows_.begin() + k);
    // Removes column k from every later row; earlier rows are too short to have that column.
    for (std::size_t i = static_cast<std::size_t>(k); i < rows_.size(); ++i) rows_[i].second.erase(rows_[i].second.begin() + k);
    return 1;
}

void CKsRoadJckData::ResumeData() {
    rows_.clear();
    // Starts from an empty table, so the eight widths build a full triangle of default radii.
    for (double w : kDefaultWidths) InsertLK(w);
}

int CKsRoadJckData::GetRadius(double width1, double width2, double& radius) const {
    // With an empty table, radius is left unchanged.
    if (rows_.empty()) return 0;
    auto rowFor = [&](double w) {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].first + kTolerance >= w) return i;
        return rows_.size() - 1;
    };
    const std::size_t a = rowFor(width1), b = rowFor(width2);
    // The wider row and narrower column always fall inside the triangle, because row max(a,b) has
    // max(a,b)+1 cells.
    radius = rows_[std::max(a, b)].second[std::min(a, b)];
    return 1;
}

std::wstring CrossingTableFile() {
    std::wstring path;
    // When the standard lookup fails, the common path is used only if that file exists; otherwise
    // the result is an empty string.
    if (CVelaDataSet::VGetGStandardOneFilePath(path, L"参数配置\\", L"道路交叉口参数.ini", CVelaDataSet::VGetStandardName(), 1))
        return path;
    path = KS_PATH::VGetCommonKESTAPath() + L"config\\jckdata.ss";
    return fileutil::FileExist(path) ? path : std::wstring();
}
