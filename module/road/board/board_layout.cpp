#include "module/road/board/board_layout.h"

#include <utility>

namespace board {

namespace {

using B = CRoadBoard;

constexpr BoardField GreenL{L"绿化带 左", &B::dLeftGreen, nullptr}, GreenR{L"绿化带 右", &B::dRightGreen, nullptr};
constexpr BoardField WalkL{L"人行道 左", &B::dLeftWalk, nullptr}, WalkR{L"人行道 右", &B::dRightWalk, nullptr};
constexpr BoardField NonMotorL{L"慢车道 左", &B::dLeftNonMotor, nullptr}, NonMotorR{L"慢车道 右", &B::dRightNonMotor, nullptr};
constexpr BoardField SepL{L"隔离带 左", &B::dLeftSep, nullptr}, SepR{L"隔离带 右", &B::dRightSep, nullptr};
constexpr BoardField MidSep{L"隔离带 中", &B::dMidSep, nullptr};
constexpr BoardField Motor{L"机动车 中", &B::dLeftMotor, &B::dRightMotor};
constexpr BoardField MotorL{L"机动车 左", &B::dLeftMotor, nullptr}, MotorR{L"机动车 右", &B::dRightMotor, nullptr};
constexpr BoardField FastL{L"快车道 左", &B::dLeftMotor, nullptr}, FastR{L"快车道 右", &B::dRightMotor, nullptr};

const BoardLayout kLayouts[4] = {
    {1, L"一板块道路", L"一板块道路(毫米)", false, {GreenL, WalkL, Motor, WalkR, GreenR}},
    {2, L"二板块道路", L"二板块道路(毫米)", true, {GreenL, WalkL, MotorL, MidSep, MotorR, WalkR, GreenR}},
    {3, L"三板块道路", L"三板块道路(毫米)", true, {GreenL, WalkL, NonMotorL, SepL, Motor, SepR, NonMotorR, WalkR, GreenR}},
    {4, L"四板块道路", L"四板块道路(毫米)", true, {GreenL, WalkL, NonMotorL, SepL, FastL, MidSep, FastR, SepR, NonMotorR, WalkR, GreenR}},
};

// The widths that come in a left and a right.
constexpr std::array<std::pair<double B::*, double B::*>, 5> kMirrored = {{{&B::dLeftWalk, &B::dRightWalk},
                                                                           {&B::dLeftGreen, &B::dRightGreen},
                                                                           {&B::dLeftMotor, &B::dRightMotor},
                                                                           {&B::dLeftNonMotor, &B::dRightNonMotor},
                                                                           {&B::dLeftSep, &B::dRightSep}}};

}  // namespace

int BoardLayout::partnerOf(std::size_t field) const {
    const BoardField& f = fields[field];
    if (f.otherHalf) return -1;
    for (const auto& [left, right] : kMirrored)
        if (f.member == left)
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (fields[i].member == right && !fields[i].otherHalf) return static_cast<int>(i);
    return -1;
}

int BoardLayout::mirroredFrom(std::size_t field) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (partnerOf(i) == static_cast<int>(field)) return static_cast<int>(i);
    return -1;
}

std::size_t BoardLayout::remainderField() const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].member == &B::dRightMotor || fields[i].otherHalf == &B::dRightMotor) return i;
    return fields.size() / 2;
}

double NineWidths(const CRoadBoard& board) {
    double sum = 0;
    for (double CRoadBoard::*w : kBoardWidths) sum += board.*w;
    return sum;
}

const BoardLayout& LayoutOf(int boardIndex) { return kLayouts[boardIndex < 0 ? 0 : boardIndex > 3 ? 3 : boardIndex]; }

}  // namespace board
