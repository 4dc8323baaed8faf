/*
 * Turns script text into statements of words, either from a whole text or from lines read at a
 * prompt. SplitWords is the shared tokenizer: it decodes one UTF-8 line to wide characters and
 * yields bare or quoted words, throwing ScriptFailure with the given line number. ScriptText
 * splits its whole input in the constructor, so a syntax error anywhere surfaces there, and next
 * then hands out the stored statements in order. PromptSource splits one line per read and reports
 * a bad line on stderr instead of stopping.
 */
#include "script.h"

#include <iostream>

#include "addon/fileutil/encoding.h"

namespace roadui::script {

namespace {

bool blank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x3000; }

// One rule for both sides of a word: quotes enclose a whole word, so a quote inside a bare word
// (none"x") and text glued after a closing quote ("none"x) are the same mistake.
constexpr const char* kQuoteInWord = "quotes must enclose a whole word: a quote cannot be glued to other text";

}  // namespace

// Each pass of the loop skips a blank, stops at a comment, or consumes exactly one word.
std::vector<Word> SplitWords(std::string_view utf8, int lineNumber) {
    const std::wstring line = fileutil::FromUtf8(utf8);
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        // A comment: "#" first on the line, or a "#" standing alone as a word.
        if (line[i] == L'#' && (words.empty() || i + 1 == line.size() || blank(line[i + 1]))) break;
        Word w;
        if (line[i] == L'"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const wchar_t c = line[i++];
                if (c == L'"') {
                    closed = true;
                    break;
                }
                if (c != L'\\') {
                    w.text += c;
                    continue;
                }
                // A backslash as the last character leaves closed false, so it is reported as an
                // unclosed text, not a bad escape.
                if (i == line.size()) break;
                switch (const wchar_t e = line[i++]) {
                case L'"': w.text += L'"'; break;
                case L'\\': w.text += L'\\'; break;
                case L'n': w.text += L'\n'; break;
                case L't': w.text += L'\t'; break;
                default:
                    throw ScriptFailure(lineNumber, "unknown escape \\" + fileutil::ToUtf8(std::wstring(1, e)) +
                                                        " in a text (known: \\\" \\\\ \\n \\t)");
                }
            }
            if (!closed) throw ScriptFailure(lineNumber, "a text in quotes is not closed");
            // After the closing quote the next character must be a blank or the line end, so "a"b
            // fails here.
            if (i < line.size() && !blank(line[i])) throw ScriptFailure(lineNumber, kQuoteInWord);
        } else {
            while (i < line.size() && !blank(line[i])) {
                if (line[i] == L'"') throw ScriptFailure(lineNumber, kQuoteInWord);
                w.text += line[i++];
            }
        }
        words.push_back(std::move(w));
    }
    return words;
}

ScriptText::ScriptText(std::string_view text, std::string name) : name_(std::move(name)) {
    // A leading UTF-8 byte order mark is dropped so it does not glue onto the first word.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Every physical line is counted, including blank and comment lines, so failures name the
        // line as seen in an editor.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<Word> words = SplitWords(line, number);
        if (!words.empty()) statements_.push_back({number, std::move(words), std::string(line)});
    }
}

// Returns a copy, leaving statements() intact.
std::optional<Statement> ScriptText::next() {
    if (next_ == statements_.size()) return std::nullopt;
    return statements_[next_++];
}

std::optional<Statement> PromptSource::next() {
    for (;;) {
        if (prompt_) *prompt_ << "roadui> " << std::flush;
        std::string line;
        if (!std::getline(in_, line)) {
            if (prompt_) *prompt_ << "\n";
            return std::nullopt;
        }
        ++line_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // line_ was already advanced, so a rejected line still uses up its number.
        try {
            std::vector<Word> words = SplitWords(line, line_);
            if (!words.empty()) return Statement{line_, std::move(words), line};
        } catch (const ScriptFailure& e) {
            std::cerr << "line " << e.line() << ": " << e.what() << "\n";
        }
    }
}

}  // namespace roadui::script
