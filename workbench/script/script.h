#pragma once
// The text of a roadui script: one statement per line, words separated by blanks. A word is a bare
// word (no quote in it) or a whole word in double quotes with the escapes \" \\ \n \t. A line
// whose first non-blank character is "#", and the rest of a line from a "#" that follows a blank and
// is followed by a blank, are comments ("#1001" is a word: a control id). See docs/scripting.md.

#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace roadui::script {

struct Word {
    std::wstring text;
    bool quoted = false;

    bool is(std::wstring_view bare) const { return !quoted && text == bare; }
};

struct Statement {
    int line = 0;
    std::vector<Word> words;
    std::string source;  // the line as written, UTF-8
};

// A failure of the script, at a line: a syntax error, an action that cannot be done, an expectation
// that does not hold.
class ScriptFailure : public std::runtime_error {
public:
    ScriptFailure(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// The words of one line; throws ScriptFailure for an unterminated text, an unknown escape or a quote
// glued to other text in a word.
std::vector<Word> SplitWords(std::string_view line, int lineNumber);

// Where statements come from: a whole script, or lines typed at a prompt.
class StatementSource {
public:
    virtual ~StatementSource() = default;
    // The next statement, or none at the end.
    virtual std::optional<Statement> next() = 0;
    // How errors name the script ("demo.roadui").
    virtual std::string name() const = 0;
    // Whether a failing statement ends the run (a script) or is reported and skipped (a prompt).
    virtual bool interactive() const { return false; }
};

// A whole script's statements, read at once (blank lines and comments dropped); throws ScriptFailure
// for a line that cannot be split into words.
class ScriptText : public StatementSource {
public:
    ScriptText(std::string_view text, std::string name);
    std::optional<Statement> next() override;
    std::string name() const override { return name_; }
    const std::vector<Statement>& statements() const { return statements_; }

private:
    std::vector<Statement> statements_;
    std::size_t next_ = 0;
    std::string name_;
};

// Statements typed at a prompt, read one line at a time.
class PromptSource : public StatementSource {
public:
    PromptSource(std::istream& in, std::ostream* prompt) : in_(in), prompt_(prompt) {}
    std::optional<Statement> next() override;
    std::string name() const override { return "input"; }
    bool interactive() const override { return true; }

private:
    std::istream& in_;
    std::ostream* prompt_;
    int line_ = 0;
};

}  // namespace roadui::script
