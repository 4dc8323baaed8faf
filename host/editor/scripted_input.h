#pragma once
// Answers queued in advance, taken in order by the requests that come. A request with no answer
// left, or whose next answer is of another kind, throws UnansweredRequest naming the prompt.

#include <deque>
#include <variant>

#include "host/editor/input.h"

namespace host::editor {

class ScriptedInput : public InputSource {
public:
    void answerPoint(const Point3d& p);
    void answerEntity(ObjectId id);
    void answerPickAt(const Point3d& p);
    void answerSelection(std::vector<ObjectId> ids);
    void answerCrossingWindow(const Point3d& a, const Point3d& b);
    void answerString(std::wstring text);
    void answerNone();    // Enter: answers whatever is asked next
    void answerCancel();  // Esc: answers whatever is asked next

    std::size_t pending() const { return answers_.size(); }
    void clear() { answers_.clear(); }
    // The prompts of the requests answered so far, in order.
    const std::vector<std::wstring>& askedPrompts() const { return asked_; }

    PointAnswer point(const PointRequest& request) override;
    EntityAnswer entity(const EntityRequest& request) override;
    SelectionAnswer selection(const SelectionRequest& request) override;
    StringAnswer string(const StringRequest& request) override;

private:
    struct Nothing {
        InputStatus status;
    };
    using Answer = std::variant<Nothing, PointAnswer, EntityAnswer, SelectionAnswer, StringAnswer>;

    template <class T>
    T take(const std::wstring& prompt, const char* kind);

    std::deque<Answer> answers_;
    std::vector<std::wstring> asked_;
};

}  // namespace host::editor
