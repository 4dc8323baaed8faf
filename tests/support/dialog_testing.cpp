#include "dialog_testing.h"

namespace host::testing {

std::vector<std::wstring> messageBoxTexts() {
    std::vector<std::wstring> texts;
    for (const ui::MessageBoxRecord& box : ui::desktop().services().messageBoxes()) texts.push_back(box.text);
    return texts;
}

std::vector<std::vector<std::wstring>> gridRows(const ui::ListView& list) {
    std::vector<std::vector<std::wstring>> rows;
    for (int r = 0; r < list.itemCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < list.columnCount(); ++c) rows.back().push_back(list.itemText(r, c));
    }
    return rows;
}

::testing::AssertionResult standsBesideParent(const ui::Window& dialog, const ui::Window& parent) {
    const ui::Rect mine = dialog.windowRect(), theirs = parent.windowRect();
    if (mine.left == theirs.right && mine.top == theirs.top) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the dialog's top-left corner is at (" << mine.left << ", " << mine.top
                                         << "), the parent's top-right at (" << theirs.right << ", " << theirs.top << ")";
}

}  // namespace host::testing
