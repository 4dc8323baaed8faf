#pragma once
// Selection filters as the host writes them: a chain of (group code, value) tests, joined by the
// -4 operators "<and" "and>", "<or" "or>", "<xor" "xor>", "<not" "not>". Tested properties:
// 0 type name, 100 class name, 8 layer, 6 linetype (texts with wildcards), 62 colour, and
// -3 followed by 1001 application names (extended data present).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/db/entity.h"

namespace host::editor {

// Wildcard match without regard to case: * any run, ? one character, # a digit, @ a letter,
// . a character that is neither, [...] a set ([~...] its complement), ~ at the start negates,
// commas separate alternatives, ` quotes the next character.
bool wildcardMatch(std::wstring_view pattern, std::wstring_view text);

class SelectionFilter {
public:
    // The filter, or nothing (with a reason) when the chain is malformed.
    static std::optional<SelectionFilter> parse(const ValueChain& chain, std::wstring* error = nullptr);
    SelectionFilter(SelectionFilter&&) noexcept;
    SelectionFilter& operator=(SelectionFilter&&) noexcept;
    ~SelectionFilter();

    bool accepts(const Entity& entity) const;
    // The application named when the whole filter is one extended-data test (an index can answer it).
    const std::wstring* onlyApplication() const;

    struct Node;

private:
    explicit SelectionFilter(std::unique_ptr<Node> root);
    std::unique_ptr<Node> root_;
};

}  // namespace host::editor
