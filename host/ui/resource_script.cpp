// The resource-script reader: preprocessor lines (#include of the ids header, #define, #if...),
// then DIALOG/DIALOGEX, MENU, BITMAP, ICON, STRINGTABLE and VERSIONINFO statements. Blocks of other
// statements a resource editor writes (TEXTINCLUDE, DESIGNINFO, GUIDELINES, ACCELERATORS, TOOLBAR)
// are skipped. The subset is documented in docs/resources.md.
#include <algorithm>
#include <cwctype>
#include <fstream>
#include <set>
#include <sstream>

#include "host/db/utf8.h"
#include "host/ui/ids.h"
#include "host/ui/native_window.h"
#include "host/ui/resources.h"

namespace host::ui {

using namespace ids;

namespace {

std::wstring fromUtf8(std::string_view s) {
    std::wstring out;
    std::size_t i = 0;
    if (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
        static_cast<unsigned char>(s[2]) == 0xBF)
        i = 3;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = 0xFFFD;
        int extra = 0;
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        out += static_cast<wchar_t>(cp);
    }
    return out;
}

std::wstring upper(std::wstring_view s) {
    std::wstring out(s);
    for (auto& c : out) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return out;
}

// Names the script may use without defining them.
const std::map<std::wstring, std::int64_t>& builtinSymbols() {
    static const std::map<std::wstring, std::int64_t> table = [] {
        std::map<std::wstring, std::int64_t> t{
#define S(n) {L## #n, static_cast<std::int64_t>(n)}
            S(WS_OVERLAPPED), S(WS_POPUP), S(WS_CHILD), S(WS_MINIMIZE), S(WS_VISIBLE), S(WS_DISABLED),
            S(WS_CLIPSIBLINGS), S(WS_CLIPCHILDREN), S(WS_MAXIMIZE), S(WS_CAPTION), S(WS_BORDER), S(WS_DLGFRAME),
            S(WS_VSCROLL), S(WS_HSCROLL), S(WS_SYSMENU), S(WS_THICKFRAME), S(WS_GROUP), S(WS_TABSTOP),
            S(WS_MINIMIZEBOX), S(WS_MAXIMIZEBOX), S(WS_OVERLAPPEDWINDOW), S(WS_POPUPWINDOW),
            S(WS_EX_DLGMODALFRAME), S(WS_EX_TOPMOST), S(WS_EX_TRANSPARENT), S(WS_EX_TOOLWINDOW), S(WS_EX_WINDOWEDGE),
            S(WS_EX_CLIENTEDGE), S(WS_EX_CONTEXTHELP), S(WS_EX_STATICEDGE), S(WS_EX_CONTROLPARENT),
            S(DS_ABSALIGN), S(DS_SYSMODAL), S(DS_LOCALEDIT), S(DS_SETFONT), S(DS_MODALFRAME), S(DS_NOIDLEMSG),
            S(DS_SETFOREGROUND), S(DS_3DLOOK), S(DS_FIXEDSYS), S(DS_NOFAILCREATE), S(DS_CONTROL), S(DS_CENTER),
            S(DS_CENTERMOUSE), S(DS_CONTEXTHELP), S(DS_SHELLFONT),
            S(ES_LEFT), S(ES_CENTER), S(ES_RIGHT), S(ES_MULTILINE), S(ES_UPPERCASE), S(ES_LOWERCASE), S(ES_PASSWORD),
            S(ES_AUTOVSCROLL), S(ES_AUTOHSCROLL), S(ES_NOHIDESEL), S(ES_OEMCONVERT), S(ES_READONLY), S(ES_WANTRETURN),
            S(ES_NUMBER),
            S(BS_PUSHBUTTON), S(BS_DEFPUSHBUTTON), S(BS_CHECKBOX), S(BS_AUTOCHECKBOX), S(BS_RADIOBUTTON), S(BS_3STATE),
            S(BS_AUTO3STATE), S(BS_GROUPBOX), S(BS_AUTORADIOBUTTON), S(BS_OWNERDRAW), S(BS_LEFTTEXT), S(BS_ICON),
            S(BS_BITMAP), S(BS_LEFT), S(BS_RIGHT), S(BS_CENTER), S(BS_TOP), S(BS_BOTTOM), S(BS_VCENTER), S(BS_PUSHLIKE),
            S(BS_MULTILINE), S(BS_NOTIFY), S(BS_FLAT),
            S(SS_LEFT), S(SS_CENTER), S(SS_RIGHT), S(SS_ICON), S(SS_BLACKRECT), S(SS_GRAYRECT), S(SS_WHITERECT),
            S(SS_BLACKFRAME), S(SS_GRAYFRAME), S(SS_WHITEFRAME), S(SS_SIMPLE), S(SS_LEFTNOWORDWRAP), S(SS_OWNERDRAW),
            S(SS_BITMAP), S(SS_ETCHEDHORZ), S(SS_ETCHEDVERT), S(SS_ETCHEDFRAME), S(SS_NOPREFIX), S(SS_NOTIFY),
            S(SS_CENTERIMAGE), S(SS_REALSIZEIMAGE), S(SS_SUNKEN), S(SS_ENDELLIPSIS),
            S(CBS_SIMPLE), S(CBS_DROPDOWN), S(CBS_DROPDOWNLIST), S(CBS_OWNERDRAWFIXED), S(CBS_AUTOHSCROLL),
            S(CBS_OEMCONVERT), S(CBS_SORT), S(CBS_HASSTRINGS), S(CBS_NOINTEGRALHEIGHT), S(CBS_DISABLENOSCROLL),
            S(LVS_ICON), S(LVS_REPORT), S(LVS_SMALLICON), S(LVS_LIST), S(LVS_SINGLESEL), S(LVS_SHOWSELALWAYS),
            S(LVS_SORTASCENDING), S(LVS_SORTDESCENDING), S(LVS_SHAREIMAGELISTS), S(LVS_NOLABELWRAP),
            S(LVS_AUTOARRANGE), S(LVS_EDITLABELS), S(LVS_OWNERDATA), S(LVS_NOSCROLL), S(LVS_ALIGNLEFT),
            S(LVS_OWNERDRAWFIXED), S(LVS_NOCOLUMNHEADER), S(LVS_NOSORTHEADER),
            S(UDS_WRAP), S(UDS_SETBUDDYINT), S(UDS_ALIGNRIGHT), S(UDS_ALIGNLEFT), S(UDS_AUTOBUDDY), S(UDS_ARROWKEYS),
            S(UDS_HORZ), S(UDS_NOTHOUSANDS), S(PBS_SMOOTH), S(PBS_VERTICAL), S(TTS_ALWAYSTIP), S(TTS_NOPREFIX),
            S(IDOK), S(IDCANCEL), S(IDABORT), S(IDRETRY), S(IDIGNORE), S(IDYES), S(IDNO), S(IDCLOSE), S(IDHELP),
            S(IDC_STATIC),
#undef S
            {L"VS_FFI_FILEFLAGSMASK", 0x3F}, {L"VS_FF_DEBUG", 0x1}, {L"VS_FF_PRERELEASE", 0x2},
            {L"VOS_UNKNOWN", 0}, {L"VFT_APP", 1},
            {L"VFT_DLL", 2}, {L"VFT_UNKNOWN", 0}, {L"VFT2_UNKNOWN", 0}, {L"LANG_CHINESE", 4},
            {L"SUBLANG_CHINESE_SIMPLIFIED", 2}, {L"LANG_NEUTRAL", 0}, {L"SUBLANG_NEUTRAL", 0}, {L"SUBLANG_DEFAULT", 1},
            {L"LANG_ENGLISH", 9}, {L"SUBLANG_ENGLISH_US", 1},
        };
        return t;
    }();
    return table;
}

struct Token {
    enum Kind { Word, Number, String, Punct, End } kind = End;
    std::wstring text;
    std::int64_t number = 0;
    int line = 0;
};

class Parser {
public:
    Parser(host::ModuleInstance& module, const FileSource& source) : m_(module), source_(source) {}

    void run(std::string_view scriptName) {
        file_ = std::string(scriptName);
        auto text = source_(scriptName);
        if (!text) throw ResourceError(file_, 0, "cannot read the resource script");
        preprocess(fromUtf8(*text), true);
        pos_ = 0;
        while (peek().kind != Token::End) statement();
    }

private:
    // ---- errors
    [[noreturn]] void fail(int line, const std::string& what) const { throw ResourceError(file_, line, what); }
    [[noreturn]] void fail(const std::string& what) const { fail(peek().line, what); }

    // ---- preprocessing: lines beginning with '#' are handled here; other lines are tokenized
    void preprocess(const std::wstring& text, bool tokenizeBody) {
        std::vector<bool> active{true};
        std::vector<bool> taken{true};
        int line = 0;
        std::wistringstream in(text);
        std::wstring raw;
        bool inComment = false;
        while (std::getline(in, raw)) {
            ++line;
            if (!raw.empty() && raw.back() == L'\r') raw.pop_back();
            std::wstring_view v(raw);
            const auto first = v.find_first_not_of(L" \t");
            if (!inComment && first != std::wstring_view::npos && v[first] == L'#') {
                directive(std::wstring(v.substr(first + 1)), line, active, taken);
                continue;
            }
            if (!active.back() || !tokenizeBody) continue;
            tokenizeLine(raw, line, inComment);
        }
        if (active.size() != 1) fail(line, "#if without #endif");
    }

    std::int64_t ppValue(const std::wstring& expr, int line) {
        // A small expression language: numbers, symbols, defined(X), !, &&, ||, parentheses.
        std::size_t i = 0;
        std::function<std::int64_t()> orExpr, andExpr, unary;
        auto skip = [&] { while (i < expr.size() && std::iswspace(static_cast<wint_t>(expr[i]))) ++i; };
        auto word = [&] {
            skip();
            std::wstring w;
            while (i < expr.size() && (std::iswalnum(static_cast<wint_t>(expr[i])) || expr[i] == L'_')) w += expr[i++];
            return w;
        };
        unary = [&]() -> std::int64_t {
            skip();
            if (i < expr.size() && expr[i] == L'!') {
                ++i;
                return !unary();
            }
            if (i < expr.size() && expr[i] == L'(') {
                ++i;
                const auto v = orExpr();
                skip();
                if (i < expr.size() && expr[i] == L')') ++i;
                return v;
            }
            const std::wstring w = word();
            if (w.empty()) fail(line, "cannot read the #if expression");
            if (w == L"defined") {
                skip();
                const bool paren = i < expr.size() && expr[i] == L'(';
                if (paren) ++i;
                const std::wstring name = word();
                skip();
                if (paren && i < expr.size() && expr[i] == L')') ++i;
                return defines_.count(name) ? 1 : 0;
            }
            if (std::iswdigit(static_cast<wint_t>(w[0]))) return std::wcstoll(w.c_str(), nullptr, 0);
            auto it = m_.symbols.find(w);
            return it == m_.symbols.end() ? 0 : it->second;
        };
        andExpr = [&]() -> std::int64_t {
            auto v = unary();
            for (;;) {
                skip();
                if (expr.compare(i, 2, L"&&") != 0) return v;
                i += 2;
                const auto r = unary();
                v = v && r;
            }
        };
        orExpr = [&]() -> std::int64_t {
            auto v = andExpr();
            for (;;) {
                skip();
                if (expr.compare(i, 2, L"||") != 0) return v;
                i += 2;
                const auto r = andExpr();
                v = v || r;
            }
        };
        return orExpr();
    }

    void directive(std::wstring d, int line, std::vector<bool>& active, std::vector<bool>& taken) {
        if (auto c = d.find(L"//"); c != std::wstring::npos) d.erase(c);
        std::wistringstream s(d);
        std::wstring word;
        s >> word;
        std::wstring rest;
        std::getline(s, rest);
        auto trim = [](std::wstring t) {
            const auto a = t.find_first_not_of(L" \t");
            const auto b = t.find_last_not_of(L" \t");
            return a == std::wstring::npos ? std::wstring() : t.substr(a, b - a + 1);
        };
        rest = trim(rest);
        const bool outer = active.size() < 2 || active[active.size() - 2];
        if (word == L"if" || word == L"ifdef" || word == L"ifndef") {
            bool cond = false;
            if (active.back()) {
                if (word == L"ifdef") cond = defines_.count(rest) != 0;
                else if (word == L"ifndef") cond = defines_.count(rest) == 0;
                else cond = ppValue(rest, line) != 0;
            }
            active.push_back(active.back() && cond);
            taken.push_back(active.back());
            return;
        }
        if (word == L"elif") {
            if (active.size() < 2) fail(line, "#elif without #if");
            const bool parent = active[active.size() - 2];
            const bool cond = parent && !taken.back() && ppValue(rest, line) != 0;
            active.back() = cond;
            if (cond) taken.back() = true;
            return;
        }
        if (word == L"else") {
            if (active.size() < 2) fail(line, "#else without #if");
            active.back() = outer && !taken.back();
            taken.back() = true;
            return;
        }
        if (word == L"endif") {
            if (active.size() < 2) fail(line, "#endif without #if");
            active.pop_back();
            taken.pop_back();
            return;
        }
        if (!active.back()) return;
        if (word == L"define") {
            std::wistringstream ds(rest);
            std::wstring name;
            ds >> name;
            std::wstring value;
            std::getline(ds, value);
            value = trim(value);
            defines_.insert(name);
            if (value.empty()) return;
            while (value.size() > 2 && value.front() == L'(' && value.back() == L')') value = trim(value.substr(1, value.size() - 2));
            if (std::iswdigit(static_cast<wint_t>(value[0])) || value[0] == L'-') {
                wchar_t* end = nullptr;
                const long long v = std::wcstoll(value.c_str(), &end, 0);
                m_.symbols[name] = static_cast<int>(v);
            } else if (auto it = m_.symbols.find(value); it != m_.symbols.end()) {
                m_.symbols[name] = it->second;
            }
            return;
        }
        if (word == L"undef") {
            defines_.erase(rest);
            m_.symbols.erase(rest);
            return;
        }
        if (word == L"include") {
            std::wstring name = rest;
            if (name.size() >= 2 && (name.front() == L'"' || name.front() == L'<')) name = name.substr(1, name.size() - 2);
            const std::string file = toUtf8(name);
            // <...> headers belong to a resource compiler and carry nothing this reader needs.
            if (!rest.empty() && rest.front() == L'<') return;
            auto text = source_(file);
            if (!text) fail(line, "cannot read the included file \"" + file + "\"");
            const std::string saved = file_;
            file_ = file;
            preprocess(fromUtf8(*text), false);
            file_ = saved;
            return;
        }
        // #pragma (code_page ...) and anything else carries no resource.
    }

    void tokenizeLine(const std::wstring& s, int line, bool& inComment) {
        std::size_t i = 0;
        while (i < s.size()) {
            if (inComment) {
                const auto e = s.find(L"*/", i);
                if (e == std::wstring::npos) return;
                i = e + 2;
                inComment = false;
                continue;
            }
            const wchar_t c = s[i];
            if (std::iswspace(static_cast<wint_t>(c))) { ++i; continue; }
            if (c == L'/' && i + 1 < s.size() && s[i + 1] == L'/') return;
            if (c == L'/' && i + 1 < s.size() && s[i + 1] == L'*') { inComment = true; i += 2; continue; }
            Token t;
            t.line = line;
            if (c == L'"' || ((c == L'L' || c == L'l') && i + 1 < s.size() && s[i + 1] == L'"')) {
                if (c != L'"') ++i;
                ++i;
                t.kind = Token::String;
                for (;;) {
                    if (i >= s.size()) fail(line, "a string does not end on its line");
                    wchar_t ch = s[i++];
                    if (ch == L'"') {
                        if (i < s.size() && s[i] == L'"') { t.text += L'"'; ++i; continue; }
                        break;
                    }
                    if (ch == L'\\' && i < s.size()) {
                        const wchar_t e = s[i++];
                        switch (e) {
                        case L'n': ch = L'\n'; break;
                        case L't': ch = L'\t'; break;
                        case L'r': ch = L'\r'; break;
                        case L'a': ch = L'\b'; break;
                        case L'0': ch = L'\0'; break;
                        default: ch = e;
                        }
                    }
                    t.text += ch;
                }
            } else if (std::iswdigit(static_cast<wint_t>(c))) {
                t.kind = Token::Number;
                std::size_t j = i;
                while (j < s.size() && (std::iswalnum(static_cast<wint_t>(s[j])))) ++j;
                std::wstring num = s.substr(i, j - i);
                while (!num.empty() && (num.back() == L'L' || num.back() == L'l' || num.back() == L'U' || num.back() == L'u')) num.pop_back();
                wchar_t* end = nullptr;
                t.number = std::wcstoll(num.c_str(), &end, 0);
                if (*end) fail(line, "not a number: " + toUtf8(num));
                t.text = num;
                i = j;
            } else if (std::iswalpha(static_cast<wint_t>(c)) || c == L'_') {
                t.kind = Token::Word;
                std::size_t j = i;
                while (j < s.size() && (std::iswalnum(static_cast<wint_t>(s[j])) || s[j] == L'_')) ++j;
                t.text = s.substr(i, j - i);
                i = j;
            } else {
                t.kind = Token::Punct;
                t.text = std::wstring(1, c);
                ++i;
            }
            tokens_.push_back(std::move(t));
        }
    }

    // ---- token stream
    const Token& peek(std::size_t ahead = 0) const {
        static const Token end{};
        const std::size_t at = pos_ + ahead;
        if (at < tokens_.size()) return tokens_[at];
        if (!tokens_.empty() && at >= tokens_.size()) {
            static Token endAtLast;
            endAtLast.line = tokens_.back().line;
            return endAtLast;
        }
        return end;
    }
    Token next() {
        Token t = peek();
        if (pos_ < tokens_.size()) ++pos_;
        return t;
    }
    bool isWord(const Token& t, std::wstring_view w) const { return t.kind == Token::Word && upper(t.text) == w; }
    bool isPunct(const Token& t, wchar_t c) const { return t.kind == Token::Punct && t.text.size() == 1 && t.text[0] == c; }
    bool accept(wchar_t c) {
        if (!isPunct(peek(), c)) return false;
        ++pos_;
        return true;
    }
    void comma() { accept(L','); }
    void begin() {
        if (accept(L'{') || (isWord(peek(), L"BEGIN") && (++pos_, true))) return;
        fail("BEGIN expected");
    }
    bool atEnd() {
        if (accept(L'}')) return true;
        if (isWord(peek(), L"END")) {
            ++pos_;
            return true;
        }
        if (peek().kind == Token::End) fail("END expected");
        return false;
    }
    std::wstring string() {
        const Token t = next();
        if (t.kind != Token::String) fail(t.line, "a quoted text expected");
        return t.text;
    }

    // A number or style expression: terms joined by | or +, each maybe NOT or negated; NOT removes
    // its bits from whatever the statement sets by default.
    struct Bits {
        std::int64_t set = 0;
        std::int64_t cleared = 0;
    };
    std::int64_t symbolValue(const Token& t) {
        if (auto it = m_.symbols.find(t.text); it != m_.symbols.end()) return it->second;
        if (auto it = builtinSymbols().find(t.text); it != builtinSymbols().end()) return it->second;
        fail(t.line, "unknown symbol " + toUtf8(t.text));
    }
    std::int64_t primary() {
        const Token t = next();
        if (t.kind == Token::Number) return t.number;
        if (t.kind == Token::Word) return symbolValue(t);
        if (isPunct(t, L'(')) {
            const Bits b = expression();
            if (!accept(L')')) fail(t.line, ") expected");
            return b.set & ~b.cleared;
        }
        if (isPunct(t, L'-')) return -primary();
        if (isPunct(t, L'~')) return ~primary();
        fail(t.line, "a number expected");
    }
    Bits expression() {
        Bits b;
        bool negate = false;
        for (;;) {
            if (isWord(peek(), L"NOT")) {
                ++pos_;
                negate = true;
            }
            const std::int64_t v = primary();
            if (negate) b.cleared |= v;
            else b.set |= v;
            negate = false;
            if (accept(L'|') || accept(L'+')) continue;
            return b;
        }
    }
    int number() {
        const Bits b = expression();
        return static_cast<int>(b.set & ~b.cleared);
    }
    std::uint32_t style(std::uint32_t defaults) {
        const Bits b = expression();
        return static_cast<std::uint32_t>((defaults | static_cast<std::uint32_t>(b.set)) & ~static_cast<std::uint32_t>(b.cleared));
    }
    bool more() { return accept(L','); }

    // ---- statements
    void statement() {
        const Token name = next();
        if (isWord(name, L"LANGUAGE")) {
            number();
            comma();
            number();
            return;
        }
        if (isWord(name, L"STRINGTABLE")) return stringTable();
        if (name.kind != Token::Word && name.kind != Token::Number && name.kind != Token::String)
            fail(name.line, "a resource name expected, found \"" + toUtf8(name.text) + "\"");
        ResourceId id = name.kind == Token::Number ? ResourceId(static_cast<int>(name.number)) : ResourceId(name.text);
        if (name.kind == Token::Word) {
            if (auto it = m_.symbols.find(name.text); it != m_.symbols.end()) id = it->second;
        }
        const Token type = next();
        const std::wstring t = upper(type.text);
        if (t == L"DIALOG" || t == L"DIALOGEX") return dialog(id, name.text, t == L"DIALOGEX", name.line);
        if (t == L"MENU" || t == L"MENUEX") return menu(id);
        if (t == L"BITMAP") return bitmap(id, name.line);
        if (t == L"ICON" || t == L"CURSOR" || t == L"PNG" || t == L"RCDATA") return rawFile(id, t == L"ICON", type.line);
        if (t == L"VERSIONINFO") return versionInfo();
        if (t == L"TEXTINCLUDE" || t == L"DESIGNINFO" || t == L"ACCELERATORS" || t == L"TOOLBAR" || t == L"GUIDELINES")
            return skipStatement();
        fail(type.line, "unknown resource type " + toUtf8(type.text));
    }

    void skipStatement() {
        while (!isWord(peek(), L"BEGIN") && !isPunct(peek(), L'{')) {
            if (peek().kind == Token::End) return;
            ++pos_;
        }
        begin();
        int depth = 1;
        while (depth > 0) {
            const Token t = next();
            if (t.kind == Token::End) fail(t.line, "END expected");
            if (isWord(t, L"BEGIN") || isPunct(t, L'{')) ++depth;
            if (isWord(t, L"END") || isPunct(t, L'}')) --depth;
        }
    }

    void dialog(ResourceId id, const std::wstring& name, bool extended, int line) {
        for (const auto& d : m_.dialogs)
            if (d.id == id) fail(line, "dialog " + toUtf8(name) + " is defined twice");
        DialogTemplate d;
        d.id = id;
        d.name = name;
        d.x = number();
        comma();
        d.y = number();
        comma();
        d.cx = number();
        comma();
        d.cy = number();
        if (extended && more()) number();  // help id
        bool styled = false;
        d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        for (;;) {
            const Token& t = peek();
            if (isWord(t, L"STYLE")) {
                ++pos_;
                d.style = style(0);
                styled = true;
            } else if (isWord(t, L"EXSTYLE")) {
                ++pos_;
                d.exStyle = style(0);
            } else if (isWord(t, L"CAPTION")) {
                ++pos_;
                d.caption = string();
                if (!styled) d.style |= WS_CAPTION;
            } else if (isWord(t, L"FONT")) {
                ++pos_;
                const int pt = number();
                comma();
                std::wstring face = string();
                int weight = 400, italic = 0, charset = 1;
                if (more()) weight = number();
                if (more()) italic = number();
                if (more()) charset = number();
                d.font = Font::points(face, pt, weight == 0 ? 400 : weight, italic != 0, charset);
                d.style |= DS_SETFONT;
            } else if (isWord(t, L"MENU")) {
                ++pos_;
                const Token m = next();
                d.menu = m.kind == Token::Number ? ResourceId(static_cast<int>(m.number))
                                                 : (m_.symbols.count(m.text) ? ResourceId(m_.symbols[m.text]) : ResourceId(m.text));
            } else if (isWord(t, L"CLASS") || isWord(t, L"LANGUAGE") || isWord(t, L"VERSION") || isWord(t, L"CHARACTERISTICS")) {
                ++pos_;
                next();
                if (more()) next();
            } else {
                break;
            }
        }
        begin();
        std::map<int, int> seen;  // id -> line
        while (!atEnd()) {
            DialogItemTemplate item = control(extended);
            const auto known = findWindowClass(item.className);
            if (!known)
                fail(item.line, "dialog " + toUtf8(name) + ": control " + std::to_string(item.id) + " has the unknown class \"" +
                                    toUtf8(item.className) + "\"");
            if (item.id != IDC_STATIC && item.id != 0xFFFF) {
                if (auto it = seen.find(item.id); it != seen.end())
                    fail(item.line, "dialog " + toUtf8(name) + ": control id " + std::to_string(item.id) + " is used twice (lines " +
                                        std::to_string(it->second) + " and " + std::to_string(item.line) + ")");
                seen[item.id] = item.line;
            }
            d.items.push_back(std::move(item));
        }
        m_.dialogs.push_back(std::move(d));
    }

    DialogItemTemplate control(bool extended) {
        const Token kw = next();
        const std::wstring k = upper(kw.text);
        DialogItemTemplate item;
        item.line = kw.line;
        struct Kind {
            const wchar_t* keyword;
            const wchar_t* cls;
            std::uint32_t style;
            bool text;
        };
        static const Kind kinds[] = {
            {L"LTEXT", L"Static", SS_LEFT | WS_GROUP, true},
            {L"RTEXT", L"Static", SS_RIGHT | WS_GROUP, true},
            {L"CTEXT", L"Static", SS_CENTER | WS_GROUP, true},
            {L"PUSHBUTTON", L"Button", BS_PUSHBUTTON | WS_TABSTOP, true},
            {L"DEFPUSHBUTTON", L"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
            {L"CHECKBOX", L"Button", BS_CHECKBOX | WS_TABSTOP, true},
            {L"AUTOCHECKBOX", L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
            {L"RADIOBUTTON", L"Button", BS_RADIOBUTTON, true},
            {L"AUTORADIOBUTTON", L"Button", BS_AUTORADIOBUTTON, true},
            {L"STATE3", L"Button", BS_3STATE | WS_TABSTOP, true},
            {L"AUTO3STATE", L"Button", BS_AUTO3STATE | WS_TABSTOP, true},
            {L"GROUPBOX", L"Button", BS_GROUPBOX, true},
            {L"EDITTEXT", L"Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
            {L"COMBOBOX", L"ComboBox", CBS_SIMPLE | WS_TABSTOP, false},
            {L"LISTBOX", L"ListBox", WS_BORDER, false},
            {L"SCROLLBAR", L"ScrollBar", 0, false},
        };
        const std::uint32_t always = WS_CHILD | WS_VISIBLE;
        if (k == L"CONTROL") {
            // A number (or symbol) in place of the text names a resource by id, as "#id".
            item.text = peek().kind == Token::String ? string() : L"#" + std::to_wstring(number());
            comma();
            item.id = number();
            comma();
            const Token cls = next();
            item.className = cls.kind == Token::String ? cls.text : cls.text;
            comma();
            item.style = style(always);
            comma();
            position(item);
            if (more()) item.exStyle = style(0);
            if (extended && more()) number();
            return item;
        }
        if (k == L"ICON") {
            const Token icon = next();
            item.text = icon.text;
            comma();
            item.id = number();
            comma();
            item.x = number();
            comma();
            item.y = number();
            item.className = L"Static";
            item.style = always | SS_ICON;
            if (more()) item.cx = number();
            if (more()) item.cy = number();
            if (more()) item.style = style(always | SS_ICON);
            if (more()) item.exStyle = style(0);
            return item;
        }
        for (const Kind& kind : kinds) {
            if (k != kind.keyword) continue;
            item.className = kind.cls;
            if (kind.text) {
                item.text = string();
                comma();
            }
            item.id = number();
            comma();
            position(item);
            item.style = always | kind.style;
            // A combo box's kind bits would mix with CBS_SIMPLE: a given style replaces its default.
            const bool replaces = std::wstring_view(kind.keyword) == L"COMBOBOX";
            if (more()) item.style = style(replaces ? always : always | kind.style);
            if (more()) item.exStyle = style(0);
            if (extended && more()) number();
            return item;
        }
        fail(kw.line, "unknown control statement " + toUtf8(kw.text));
    }

    void position(DialogItemTemplate& item) {
        item.x = number();
        comma();
        item.y = number();
        comma();
        item.cx = number();
        comma();
        item.cy = number();
    }

    void menuItems(std::vector<MenuItemTemplate>& out) {
        begin();
        while (!atEnd()) {
            const Token kw = next();
            MenuItemTemplate item;
            if (isWord(kw, L"POPUP")) {
                item.text = string();
                item.flags = MF_POPUP;
                while (more()) item.flags |= menuOption();
                menuItems(item.children);
            } else if (isWord(kw, L"MENUITEM")) {
                if (isWord(peek(), L"SEPARATOR")) {
                    ++pos_;
                    item.flags = MF_SEPARATOR;
                } else {
                    item.text = string();
                    comma();
                    item.id = number();
                    while (more()) item.flags |= menuOption();
                }
            } else {
                fail(kw.line, "MENUITEM or POPUP expected");
            }
            out.push_back(std::move(item));
        }
    }
    std::uint32_t menuOption() {
        const Token t = next();
        const std::wstring o = upper(t.text);
        if (o == L"GRAYED") return MF_GRAYED;
        if (o == L"INACTIVE") return MF_DISABLED;
        if (o == L"CHECKED") return MF_CHECKED;
        if (o == L"MENUBARBREAK" || o == L"MENUBREAK" || o == L"HELP") return 0;
        fail(t.line, "unknown menu option " + toUtf8(t.text));
    }

    void menu(ResourceId id) {
        MenuTemplate m;
        m.id = id;
        menuItems(m.items);
        m_.menus.push_back(std::move(m));
    }

    std::string fileOf(int line) {
        const Token f = next();
        if (f.kind != Token::String && f.kind != Token::Word) fail(line, "a file name expected");
        const std::string name = toUtf8(f.text);
        auto bytes = source_(name);
        if (!bytes) fail(f.line, "cannot read the file \"" + name + "\"");
        return *bytes;
    }

    void bitmap(ResourceId id, int line) {
        const Token& f = peek();
        const std::string fileName = toUtf8(f.text);
        std::string bytes = fileOf(line);
        Bitmap bmp = Bitmap::fromBmp(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), fromUtf8(fileName));
        if (bmp.isNull()) fail(line, "\"" + fileName + "\" is not a BMP file");
        m_.bitmaps.emplace_back(id, std::move(bmp));
    }

    void rawFile(ResourceId id, bool icon, int line) {
        std::string bytes = fileOf(line);
        if (icon) m_.icons.emplace_back(id, std::move(bytes));
    }

    void stringTable() {
        while (!isWord(peek(), L"BEGIN") && !isPunct(peek(), L'{')) next();  // options such as DISCARDABLE
        begin();
        while (!atEnd()) {
            const int line = peek().line;
            const int id = number();
            comma();
            std::wstring text = string();
            while (peek().kind == Token::String) text += string();
            if (m_.strings.count(id)) fail(line, "string " + std::to_string(id) + " is defined twice");
            m_.strings[id] = std::move(text);
        }
    }

    void versionNumbers(std::uint16_t (&v)[4]) {
        for (int i = 0; i < 4; ++i) {
            v[i] = static_cast<std::uint16_t>(number());
            if (i < 3 && !more()) break;
        }
    }

    void versionInfo() {
        VersionInfo vi;
        for (;;) {
            const Token& t = peek();
            const std::wstring w = upper(t.text);
            if (t.kind != Token::Word || w == L"BEGIN") break;
            ++pos_;
            if (w == L"FILEVERSION") versionNumbers(vi.fileVersion);
            else if (w == L"PRODUCTVERSION") versionNumbers(vi.productVersion);
            else if (w == L"FILEFLAGSMASK") vi.fileFlagsMask = static_cast<std::uint32_t>(number());
            else if (w == L"FILEFLAGS") vi.fileFlags = static_cast<std::uint32_t>(number());
            else if (w == L"FILEOS") vi.fileOS = static_cast<std::uint32_t>(number());
            else if (w == L"FILETYPE") vi.fileType = static_cast<std::uint32_t>(number());
            else if (w == L"FILESUBTYPE") vi.fileSubtype = static_cast<std::uint32_t>(number());
            else fail(t.line, "unknown VERSIONINFO statement " + toUtf8(t.text));
        }
        begin();
        while (!atEnd()) {
            const Token kw = next();
            if (!isWord(kw, L"BLOCK")) fail(kw.line, "BLOCK expected");
            const std::wstring block = string();
            begin();
            while (!atEnd()) {
                const Token inner = next();
                if (isWord(inner, L"BLOCK")) {
                    const std::wstring lang = string();
                    begin();
                    auto& values = vi.strings[lang];
                    while (!atEnd()) {
                        const Token v = next();
                        if (!isWord(v, L"VALUE")) fail(v.line, "VALUE expected");
                        std::wstring key = string();
                        comma();
                        std::wstring value = peek().kind == Token::String ? string() : std::to_wstring(number());
                        while (!value.empty() && value.back() == L'\0') value.pop_back();
                        values.emplace_back(std::move(key), std::move(value));
                    }
                } else if (isWord(inner, L"VALUE")) {
                    const std::wstring key = string();
                    if (block == L"VarFileInfo" && key == L"Translation") {
                        while (more()) {
                            const int lang = number();
                            comma();
                            const int cp = number();
                            vi.translations.emplace_back(static_cast<std::uint16_t>(lang), static_cast<std::uint16_t>(cp));
                        }
                    } else {
                        while (more()) next();
                    }
                } else {
                    fail(inner.line, "BLOCK or VALUE expected");
                }
            }
        }
        m_.version = std::move(vi);
    }

    host::ModuleInstance& m_;
    const FileSource& source_;
    std::string file_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    std::set<std::wstring> defines_;
};

}  // namespace

ResourceError::ResourceError(std::string file, int line, std::string what)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what),
      file_(std::move(file)), line_(line) {}

FileSource directorySource(const std::string& directory) {
    return [directory](std::string_view name) -> std::optional<std::string> {
        std::ifstream in(directory + "/" + std::string(name), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
}

FileSource embeddedSource(std::span<const EmbeddedFile> files) {
    return [files](std::string_view name) -> std::optional<std::string> {
        for (const EmbeddedFile& f : files)
            if (name == f.name) return std::string(reinterpret_cast<const char*>(f.data), f.size);
        return std::nullopt;
    };
}

std::wstring resourceTextFromUtf8(std::string_view s) { return fromUtf8(s); }

}  // namespace host::ui

namespace host {

std::unique_ptr<ModuleInstance> ModuleInstance::load(std::wstring name, std::string_view scriptName, const ui::FileSource& source) {
    auto module = std::make_unique<ModuleInstance>();
    module->name = std::move(name);
    ui::Parser(*module, source).run(scriptName);
    return module;
}

}  // namespace host
