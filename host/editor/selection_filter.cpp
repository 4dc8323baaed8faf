#include "host/editor/selection_filter.h"

#include <cwctype>
#include <vector>

namespace host::editor {

// ---- wildcards ------------------------------------------------------------------------------

namespace {

wchar_t fold(wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); }

// Matches one alternative (no commas, no leading ~) against the text.
bool matchAlternative(std::wstring_view p, std::wstring_view t) {
    if (p.empty()) return t.empty();
    const wchar_t c = p.front();
    if (c == L'*') {
        for (std::size_t skip = 0; skip <= t.size(); ++skip)
            if (matchAlternative(p.substr(1), t.substr(skip))) return true;
        return false;
    }
    if (t.empty()) return false;
    const wchar_t x = t.front();
    std::size_t used = 1;
    bool ok = false;
    switch (c) {
    case L'?': ok = true; break;
    case L'#': ok = std::iswdigit(x); break;
    case L'@': ok = std::iswalpha(x); break;
    case L'.': ok = !std::iswalnum(x); break;
    case L'`':
        if (p.size() < 2) return false;
        ok = fold(p[1]) == fold(x);
        used = 2;
        break;
    case L'[': {
        const std::size_t close = p.find(L']', 1);
        if (close == std::wstring_view::npos) return fold(c) == fold(x) && matchAlternative(p.substr(1), t.substr(1));
        std::wstring_view set = p.substr(1, close - 1);
        const bool negate = !set.empty() && set.front() == L'~';
        if (negate) set.remove_prefix(1);
        bool inSet = false;
        for (std::size_t i = 0; i < set.size(); ++i) {
            if (i + 2 < set.size() && set[i + 1] == L'-') {
                inSet |= fold(x) >= fold(set[i]) && fold(x) <= fold(set[i + 2]);
                i += 2;
            } else {
                inSet |= fold(set[i]) == fold(x);
            }
        }
        ok = inSet != negate;
        used = close + 1;
        break;
    }
    default: ok = fold(c) == fold(x);
    }
    return ok && matchAlternative(p.substr(used), t.substr(1));
}

}  // namespace

bool wildcardMatch(std::wstring_view pattern, std::wstring_view text) {
    std::size_t start = 0;
    while (true) {
        std::size_t comma = start;
        while (comma < pattern.size() && pattern[comma] != L',') comma += pattern[comma] == L'`' ? 2 : 1;
        comma = std::min(comma, pattern.size());
        std::wstring_view alt = pattern.substr(start, comma - start);
        const bool negate = !alt.empty() && alt.front() == L'~';
        if (negate) alt.remove_prefix(1);
        if (matchAlternative(alt, text) != negate) return true;
        if (comma >= pattern.size()) return false;
        start = comma + 1;
    }
}

// ---- filter tree ----------------------------------------------------------------------------

struct SelectionFilter::Node {
    enum Kind { And, Or, Xor, Not, Test, XData } kind;
    TypedValue test;                  // Test
    std::vector<std::wstring> apps;   // XData
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

using Node = SelectionFilter::Node;

bool isCurve(const Entity& e) {
    return e.geometry.is<Line>() || e.geometry.is<Arc>() ||
           e.geometry.is<Circle>() || e.geometry.is<Polyline>();
}

bool testProperty(const TypedValue& t, const Entity& e) {
    switch (t.code()) {
    case 0: return wildcardMatch(t.string(), e.dxfType());
    case 100:
        return wildcardMatch(t.string(), e.className()) || equalsNoCase(t.string(), L"AcDbEntity") ||
               (equalsNoCase(t.string(), L"AcDbCurve") && isCurve(e));
    case 8: return wildcardMatch(t.string(), e.layer);
    case 6: return wildcardMatch(t.string(), e.linetype);
    case 62: return t.int16() == e.color;
    default: return false;
    }
}

bool evaluate(const Node& n, const Entity& e) {
    switch (n.kind) {
    case Node::Test: return testProperty(n.test, e);
    case Node::XData:
        for (const XDataEntry& x : e.xdata)
            for (const std::wstring& app : n.apps)
                if (wildcardMatch(app, x.application)) return true;
        return false;
    case Node::Not: return !evaluate(*n.children.front(), e);
    case Node::And:
        for (const auto& c : n.children)
            if (!evaluate(*c, e)) return false;
        return true;
    case Node::Or:
        for (const auto& c : n.children)
            if (evaluate(*c, e)) return true;
        return false;
    case Node::Xor: return evaluate(*n.children[0], e) != evaluate(*n.children[1], e);
    }
    return false;
}

class Parser {
public:
    Parser(const ValueChain& chain) : chain_(chain) {}

    std::unique_ptr<Node> parseAll() {
        auto root = parseGroup(Node::And, L"");
        if (root && pos_ != chain_.size()) fail(L"unexpected " + chain_[pos_].string());
        return error_.empty() ? std::move(root) : nullptr;
    }

    const std::wstring& error() const { return error_; }

private:
    // Items until the closing operator (or the end of the chain for the outermost group).
    std::unique_ptr<Node> parseGroup(Node::Kind kind, const std::wstring& closing) {
        auto group = std::make_unique<Node>();
        group->kind = kind;
        while (pos_ < chain_.size() && error_.empty()) {
            const TypedValue& v = chain_[pos_];
            if (v.code() == -4 && v.holdsString() && !v.string().empty() && v.string().back() == L'>') {
                if (!equalsNoCase(v.string(), closing)) return fail(L"unbalanced " + v.string());
                ++pos_;
                return checkArity(std::move(group));
            }
            auto item = parseItem();
            if (!item) return nullptr;
            group->children.push_back(std::move(item));
        }
        if (!closing.empty()) return fail(L"missing " + closing);
        return group;
    }

    std::unique_ptr<Node> checkArity(std::unique_ptr<Node> group) {
        const std::size_t n = group->children.size();
        if (group->kind == Node::Not && n != 1) return fail(L"\"<not\" takes one test");
        if (group->kind == Node::Xor && n != 2) return fail(L"\"<xor\" takes two tests");
        if ((group->kind == Node::And || group->kind == Node::Or) && n == 0) return fail(L"empty group");
        return group;
    }

    std::unique_ptr<Node> parseItem() {
        const TypedValue& v = chain_[pos_++];
        if (v.code() == -4) {
            static const std::pair<const wchar_t*, Node::Kind> kOpen[] = {
                {L"<and", Node::And}, {L"<or", Node::Or}, {L"<xor", Node::Xor}, {L"<not", Node::Not}};
            for (auto [name, kind] : kOpen)
                if (v.holdsString() && equalsNoCase(v.string(), name))
                    return parseGroup(kind, std::wstring(name + 1) + L">");
            return fail(L"unknown operator " + (v.holdsString() ? v.string() : L"?"));
        }
        if (v.code() == -3) {
            auto node = std::make_unique<Node>();
            node->kind = Node::XData;
            while (pos_ < chain_.size() && chain_[pos_].code() == 1001) node->apps.push_back(chain_[pos_++].string());
            if (node->apps.empty()) return fail(L"-3 without an application name");
            return node;
        }
        if (v.code() == 1001) {  // an application name without its -3 marker
            auto node = std::make_unique<Node>();
            node->kind = Node::XData;
            node->apps.push_back(v.string());
            return node;
        }
        static constexpr int kTestable[] = {0, 6, 8, 62, 100};
        for (int code : kTestable)
            if (v.code() == code) {
                auto node = std::make_unique<Node>();
                node->kind = Node::Test;
                node->test = v;
                return node;
            }
        return fail(L"group code " + std::to_wstring(v.code()) + L" cannot be filtered");
    }

    std::unique_ptr<Node> fail(std::wstring message) {
        if (error_.empty()) error_ = std::move(message);
        return nullptr;
    }

    const ValueChain& chain_;
    std::size_t pos_ = 0;
    std::wstring error_;
};

}  // namespace

SelectionFilter::SelectionFilter(std::unique_ptr<Node> root) : root_(std::move(root)) {}
SelectionFilter::SelectionFilter(SelectionFilter&&) noexcept = default;
SelectionFilter& SelectionFilter::operator=(SelectionFilter&&) noexcept = default;
SelectionFilter::~SelectionFilter() = default;

std::optional<SelectionFilter> SelectionFilter::parse(const ValueChain& chain, std::wstring* error) {
    Parser parser(chain);
    auto root = parser.parseAll();
    if (!root) {
        if (error) *error = parser.error();
        return std::nullopt;
    }
    return SelectionFilter(std::move(root));
}

bool SelectionFilter::accepts(const Entity& entity) const { return evaluate(*root_, entity); }

const std::wstring* SelectionFilter::onlyApplication() const {
    if (root_->children.size() != 1) return nullptr;
    const Node& only = *root_->children.front();
    if (only.kind != Node::XData || only.apps.size() != 1) return nullptr;
    const std::wstring& app = only.apps.front();
    return app.find_first_of(L"*?#@.[~,`") == std::wstring::npos ? &app : nullptr;
}

}  // namespace host::editor
