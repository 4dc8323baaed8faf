#pragma once
// An immutable name that the objects carrying it share: the layer and linetype of an entity. A
// drawing of a million entities on a dozen layers holds a dozen strings, and copying an entity
// copies a pointer, not its names.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace host {

class SharedName {
public:
    SharedName() = default;  // the empty name
    explicit SharedName(std::wstring_view text)
        : text_(text.empty() ? nullptr : std::make_shared<const std::wstring>(text)) {}

    SharedName& operator=(std::wstring_view text) { return *this = SharedName(text); }

    // A name that lives as long as the program (the defaults every new entity takes): copies of it
    // share the string without counting, so making an entity costs no atomic operation for them.
    static SharedName forever(const std::wstring& text) {
        SharedName name;
        name.text_ = std::shared_ptr<const std::wstring>(std::shared_ptr<void>(), &text);
        return name;
    }

    const std::wstring& str() const { return text_ ? *text_ : empty_; }
    operator const std::wstring&() const { return str(); }
    operator std::wstring_view() const { return str(); }
    bool empty() const { return str().empty(); }

    friend bool operator==(const SharedName& a, const SharedName& b) { return a.text_ == b.text_ || a.str() == b.str(); }
    friend bool operator==(const SharedName& a, std::wstring_view b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const SharedName& name);  // as UTF-8

private:
    std::shared_ptr<const std::wstring> text_;
    static inline const std::wstring empty_;
};

}  // namespace host
