#include "host/editor/scripted_input.h"

#include "host/db/utf8.h"

namespace host::editor {

void ScriptedInput::answerPoint(const Point3d& p) { answers_.push_back(PointAnswer{InputStatus::Value, p, {}}); }

void ScriptedInput::answerEntity(ObjectId id) { answers_.push_back(EntityAnswer{InputStatus::Value, id, std::nullopt, {}}); }

void ScriptedInput::answerPickAt(const Point3d& p) { answers_.push_back(EntityAnswer{InputStatus::Value, {}, p, {}}); }

void ScriptedInput::answerSelection(std::vector<ObjectId> ids) {
    answers_.push_back(SelectionAnswer{InputStatus::Value, std::move(ids), std::nullopt});
}

void ScriptedInput::answerCrossingWindow(const Point3d& a, const Point3d& b) {
    answers_.push_back(SelectionAnswer{InputStatus::Value, {}, Box2d::of(a, b)});
}

void ScriptedInput::answerString(std::wstring text) { answers_.push_back(StringAnswer{InputStatus::Value, std::move(text)}); }

void ScriptedInput::answerNone() { answers_.push_back(Nothing{InputStatus::None}); }

void ScriptedInput::answerCancel() { answers_.push_back(Nothing{InputStatus::Cancel}); }

template <class T>
T ScriptedInput::take(const std::wstring& prompt, const char* kind) {
    const std::string where = prompt.empty() ? std::string(" (no prompt)") : " at the prompt \"" + toUtf8(prompt) + "\"";
    if (answers_.empty()) throw UnansweredRequest(std::string("no answer left for a ") + kind + " request" + where);
    Answer next = std::move(answers_.front());
    if (auto* nothing = std::get_if<Nothing>(&next)) {
        answers_.pop_front();
        asked_.push_back(prompt);
        T answer;
        answer.status = nothing->status;
        return answer;
    }
    if (!std::holds_alternative<T>(next))
        throw UnansweredRequest(std::string("the next answer does not suit a ") + kind + " request" + where);
    answers_.pop_front();
    asked_.push_back(prompt);
    return std::get<T>(std::move(next));
}

PointAnswer ScriptedInput::point(const PointRequest& r) { return take<PointAnswer>(r.prompt, "point"); }
EntityAnswer ScriptedInput::entity(const EntityRequest& r) { return take<EntityAnswer>(r.prompt, "entity"); }
SelectionAnswer ScriptedInput::selection(const SelectionRequest& r) { return take<SelectionAnswer>(r.prompt, "selection"); }
StringAnswer ScriptedInput::string(const StringRequest& r) { return take<StringAnswer>(r.prompt, "text"); }

}  // namespace host::editor
