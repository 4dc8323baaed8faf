#pragma once
// An immutable name that the objects carrying it share: the layer and linetype of an entity, the
// style of a text. A drawing of a million entities on a dozen layers holds a dozen strings, and
// copying an entity copies a pointer, not its names. One pointer wide: the count lives with the text.

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace host {

class SharedName {
public:
    SharedName() = default;  // the empty name
    explicit SharedName(std::wstring_view text) : node_(text.empty() ? nullptr : new Node(text, false)) {}
    SharedName(const SharedName& other) noexcept : node_(other.node_) { retain(); }
    SharedName(SharedName&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    SharedName& operator=(SharedName other) noexcept {
        std::swap(node_, other.node_);
        return *this;
    }
    SharedName& operator=(std::wstring_view text) { return *this = SharedName(text); }
    ~SharedName() { release(); }

    // A name that lives as long as the program (the defaults every new entity takes): copies of it
    // share the string without counting, so making an entity costs no atomic operation for them.
    static SharedName forever(std::wstring_view text) {
        SharedName name;
        name.node_ = new Node(text, true);
        return name;
    }

    const std::wstring& str() const { return node_ ? node_->text : empty_; }
    operator const std::wstring&() const { return str(); }
    operator std::wstring_view() const { return str(); }
    bool empty() const { return str().empty(); }

    friend bool operator==(const SharedName& a, const SharedName& b) { return a.node_ == b.node_ || a.str() == b.str(); }
    friend bool operator==(const SharedName& a, std::wstring_view b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const SharedName& name);  // as UTF-8

private:
    struct Node {
        Node(std::wstring_view t, bool permanent) : permanent(permanent), text(t) {}
        mutable std::atomic<std::uint32_t> references{1};
        const bool permanent;
        const std::wstring text;
    };

    void retain() const {
        if (node_ && !node_->permanent) node_->references.fetch_add(1, std::memory_order_relaxed);
    }
    void release() {
        if (node_ && !node_->permanent && node_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node_;
    }

    const Node* node_ = nullptr;
    static inline const std::wstring empty_;
};

}  // namespace host
