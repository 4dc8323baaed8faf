#pragma once
// The edit control: a line (or lines) of text the user types into, with a text limit, read-only
// and number-only modes. Its change notification (EN_CHANGE) fires for every change of its text,
// whether the user typed it or code set it.

#include <string_view>
#include <utility>

#include "host/ui/native_window.h"
#include "host/ui/window.h"

namespace host::ui {

class EditBehavior : public WindowBehavior {
public:
    LResult defaultProc(NativeWindow& self, const Message& m) override;
    void paint(NativeWindow& self, Painter& painter) override;

    // Replaces the selection as the user does: refused when read-only or over the limit.
    bool typeReplace(NativeWindow& self, std::wstring_view text);
    void setText(NativeWindow& self, std::wstring text, bool notify);

    int limit = 32767;
    int selStart = 0;
    int selEnd = 0;
    bool modified = false;
    int firstVisibleChar = 0;
};

class Edit : public Window {
public:
    bool create(std::uint32_t style, const Rect& rect, Window* parent, int id);

    void setLimitText(int maxChars);  // 0 = the largest limit
    int limitText() const;
    void setSel(int start, int end, bool noScroll = false);  // end -1 = to the end
    std::pair<int, int> sel() const;
    void replaceSel(std::wstring_view text, bool canUndo = false);
    bool setReadOnly(bool readOnly = true);
    bool isReadOnly() const;
    bool isMultiline() const;
    int lineCount() const;
    bool modified() const;
    void setModified(bool modified = true);
    void clear() { replaceSel({}); }

private:
    EditBehavior* state() const;
};

}  // namespace host::ui
