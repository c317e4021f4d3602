/*
 * Turns preprocessed Metal text into C++ with a table of kernel entry points at its end. The
 * constructor of Rewriter splits the text into tokens; run() then scans them once to gather
 * kernels, definitions, threadgroup storage and errors, looks for recursion, and writes output
 * only if no error was found. The program's own text is copied through except for one replaced
 * keyword, so the compiler's messages still point at the right lines. Tokens are views into the
 * caller's text, which must stay alive while the rewriter works.
 */
#include "platform/metal_cpu/ProgramRewriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace vl::metal_cpu {
namespace {

// `text` views the program and `offset` is its byte position there, which rewritten() uses to cut
// the original. `file` and `line` come from the line markers and serve messages.
struct Token {
    enum Kind { Word, Number, Literal, Punctuation } kind;
    std::string_view text;
    size_t offset;
    std::string_view file;
    int line;

    bool is(std::string_view t) const { return text == t; }
};

bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isWordPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

/// Splits the text into tokens, and follows the line markers so that each knows where it came from.
std::vector<Token> tokenize(std::string_view text) {
    // Comments are not recognised, so they must have been removed before, as the preprocessor
    // does; otherwise words inside them would count as code.
    std::vector<Token> tokens;
    std::string_view file = "program";
    int line = 1;
    // Stays true across leading blanks, so an indented # still opens a marker, while a # after
    // another token does not.
    bool lineStart = true;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#' && lineStart) {  // # 12 "file.h" 2, or a #pragma
            // The last line may lack a newline; find then returns npos and min brings it back to
            // the end of the text.
            const size_t end = std::min(text.find('\n', i), text.size());
            const std::string_view marker = text.substr(i, end - i);
            size_t p = 1;
            while (p < marker.size() && marker[p] == ' ') ++p;
            if (p < marker.size() && std::isdigit(static_cast<unsigned char>(marker[p]))) {
                const int number = std::stoi(std::string(marker.substr(p)));
                const size_t open = marker.find('"'), close = marker.find('"', open + 1);
                // A marker without a quoted name changes the line number alone and keeps the
                // current file.
                if (open != std::string_view::npos && close != std::string_view::npos) {
                    file = marker.substr(open + 1, close - open - 1);
                }
                line = number - 1;  // The marker's own line ends below.
            }
            // Stops on the newline rather than after it, so that the branch at the top counts it.
            // After # 12 the line is 11, and that newline makes it 12 for the text that follows.
            i = end;
            continue;
        }
        lineStart = false;
        const size_t start = i;
        Token::Kind kind = Token::Punctuation;
        if (isWordStart(c)) {
            while (i < text.size() && isWordPart(text[i])) ++i;
            kind = Token::Word;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            while (i < text.size() && (isWordPart(text[i]) || text[i] == '.' ||
                                       ((text[i] == '+' || text[i] == '-') && std::strchr("eEpP", text[i - 1])))) {
                ++i;
            }
            kind = Token::Number;
        } else if (c == '"' || c == '\'') {
            // A backslash skips the character after it, so "a\"b" stays one token and the quote in
            // its middle does not end it.
            for (++i; i < text.size() && text[i] != c; ++i) {
                if (text[i] == '\\') ++i;
            }
            ++i;
            kind = Token::Literal;
        } else if (text.substr(i, 2) == "::" || text.substr(i, 2) == "->") {
            i += 2;
        } else {
            ++i;
        }
        // Apart from :: and ->, each punctuation character is a token of its own. So [[ is two
        // tokens and >> closes two template levels, while the > in -> is not mistaken for a
        // closing angle.
        tokens.push_back({kind, text.substr(start, i - start), start, file, line});
    }
    return tokens;
}

constexpr std::array kAddressSpaces{"device", "constant", "thread", "threadgroup"};

bool isAddressSpace(std::string_view word) { return std::ranges::find(kAddressSpaces, word) != kAddressSpaces.end(); }

/// Position of the bracket that closes the one at `open`, or the end.
size_t matching(const std::vector<Token>& tokens, size_t open) {
    // Only brackets of the opening one's kind are counted, and `open` must stand on one. For ( a (
    // b ) ) with open 0 the depth goes 1, 2, 1, 0 and the result is 5. Callers have to allow for
    // tokens.size(), which stands for a bracket that is never closed.
    const std::string_view opening = tokens[open].text;
    const std::string_view closing = opening == "(" ? ")" : opening == "[" ? "]" : "}";
    int depth = 0;
    for (size_t i = open; i < tokens.size(); ++i) {
        if (tokens[i].is(opening)) ++depth;
        if (tokens[i].is(closing) && --depth == 0) return i;
    }
    return tokens.size();
}

/// One parameter of a function: its tokens, and where its attribute starts if it has one.
struct Parameter {
    // Take constant int & n [[buffer(8)]], which is 12 tokens. declaration() gives the first 4,
    // attribute() gives tokens 6 to 9, nameIndex() gives 3 and type() gives "constant int & ".
    std::vector<Token> tokens;

    /// The tokens before the attribute.
    std::vector<Token> declaration() const {
        // Two opening brackets in a row mark the attribute; an array bound such as [4] has one and
        // stays in the declaration.
        for (size_t i = 0; i + 1 < tokens.size(); ++i) {
            if (tokens[i].is("[") && tokens[i + 1].is("[")) return {tokens.begin(), tokens.begin() + i};
        }
        return tokens;
    }
    /// The words inside [[ ]], such as "buffer", "(", "8", ")".
    std::vector<Token> attribute() const {
        const std::vector<Token> d = declaration();
        // An attribute needs at least its four bracket tokens. Without this test the range below
        // would run backwards for a parameter that has none. The range also counts on the
        // attribute being the last thing in the parameter.
        if (d.size() + 4 > tokens.size()) return {};
        return {tokens.begin() + d.size() + 2, tokens.end() - 2};
    }
    /// The declared name: the last word of the declaration that is not inside brackets.
    std::optional<size_t> nameIndex() const {
        const std::vector<Token> d = declaration();
        for (size_t i = d.size(); i-- > 0;) {
            // Array bounds are stepped over as a whole, so in float x[N] the name is x and not N.
            if (d[i].is("]")) {
                while (i > 0 && !d[i].is("[")) --i;
                continue;
            }
            if (d[i].kind == Token::Word) return i;
        }
        return std::nullopt;
    }
    std::string_view name() const {
        const auto i = nameIndex();
        // declaration() returns a temporary, but the view points into the program's text and so
        // outlives it.
        return i ? declaration()[*i].text : std::string_view{};
    }
    /// The declaration without its name, such as "constant int &".
    std::string type() const {
        const std::vector<Token> d = declaration();
        const auto skip = nameIndex();
        std::string text;
        for (size_t i = 0; i < d.size(); ++i) {
            if (skip && i == *skip) continue;
            text += std::string(d[i].text) + " ";
        }
        return text;
    }
    /// Whether it is a pointer, a reference or an array, at its own level (not inside template arguments).
    bool isIndirect() const {
        // Because >> arrives as two tokens, nested template arguments bring the count back to 0
        // correctly. The brackets of the attribute are not seen, since declaration() ends before
        // them.
        int angles = 0;
        for (const Token& t : declaration()) {
            if (t.is("<")) ++angles;
            if (t.is(">")) --angles;
            if (angles == 0 && (t.is("*") || t.is("&") || t.is("["))) return true;
        }
        return false;
    }
    bool hasAddressSpace() const {
        return std::ranges::any_of(declaration(), [](const Token& t) { return isAddressSpace(t.text); });
    }
};

/// The parameters between the brackets at `open` and `close`.
std::vector<Parameter> parametersOf(const std::vector<Token>& tokens, size_t open, size_t close) {
    std::vector<Parameter> parameters;
    Parameter current;
    int depth = 0;
    for (size_t i = open + 1; i < close; ++i) {
        const Token& t = tokens[i];
        // Angle brackets count as well, so the comma in texture2d<float, access::read> t, uint n
        // splits only after t, giving two parameters.
        if (t.is("(") || t.is("[") || t.is("{") || t.is("<")) ++depth;
        if (t.is(")") || t.is("]") || t.is("}") || t.is(">")) --depth;
        if (depth == 0 && t.is(",")) {
            parameters.push_back(std::move(current));
            // A moved-from parameter has no guaranteed content, so it is reset before it collects
            // the next one.
            current = {};
            continue;
        }
        current.tokens.push_back(t);
    }
    // Both () and (void) mean no parameters.
    if (!current.tokens.empty() && !(current.tokens.size() == 1 && current.tokens[0].is("void"))) {
        parameters.push_back(std::move(current));
    }
    return parameters;
}

std::string where(const Token& t) { return std::string(t.file) + ":" + std::to_string(t.line) + ": error: "; }

// entryPoints() writes these words as members of __vl_thread_ids, so a name added here needs a
// member of the same name there.
const std::set<std::string_view> kAttributes{"thread_position_in_grid",      "thread_position_in_threadgroup",
                                             "threadgroup_position_in_grid", "threads_per_threadgroup",
                                             "threadgroups_per_grid",        "threads_per_grid",
                                             "thread_index_in_threadgroup"};

// Words that can stand before a round bracket without naming a function. Outside all braces,
// static_assert(...); would otherwise look like a prototype.
const std::set<std::string_view> kNotFunctions{"if",           "for",     "while",    "switch",        "return",
                                               "sizeof",       "alignof", "decltype", "static_assert", "defined",
                                               "__attribute__"};

// Serves one run: scan() appends to the members and run() moves the errors out. The tokens do not
// change after construction, which keeps the stored indices and the pointers in Definition valid.
class Rewriter {
public:
    explicit Rewriter(std::string_view text) : _text(text), _tokens(tokenize(text)) {}

    // The order matters, because refuseRecursion() needs the definitions of the whole text and the
    // output needs the complete lists of kernels and storage. With errors present, the kernels'
    // names are still returned but no text is generated.
    RewrittenProgram run() {
        scan();
        refuseRecursion();
        RewrittenProgram result;
        result.errors = std::move(_errors);
        for (const Kernel& k : _kernels) result.kernels.emplace_back(k.name);
        if (!result.errors.empty()) return result;
        result.text = rewritten() + entryPoints();
        return result;
    }

private:
    // One kernel argument. `index` has a meaning for buffers and textures only, and `byReference`
    // for buffers only.
    struct Binding {
        std::string_view kind;  // "buffer", "texture" or an attribute
        int index = 0;
        bool byReference = false;
        std::string type;
        std::string_view name;
    };
    struct Kernel {
        std::string_view name;
        std::vector<Binding> bindings;
    };

    void error(const Token& at, const std::string& message) { _errors.push_back(where(at) + message); }

    void scan() {
        int braces = 0;
        for (size_t i = 0; i < _tokens.size(); ++i) {
            const Token& t = _tokens[i];
            if (t.is("{")) ++braces;
            if (t.is("}")) --braces;
            if (t.is("double")) error(t, "'double' is not supported in Metal");
            // The flag belongs to the whole program: a single mention of a barrier, even in a
            // helper, marks every kernel's entry.
            if (t.is("threadgroup_barrier") || t.is("simdgroup_barrier")) _usesBarriers = true;
            // Outside braces the word belongs to a signature, where it is an address space and not
            // storage.
            if (t.is("threadgroup") && braces > 0) noteThreadgroupStorage(i);
            // A function is a word, a bracketed list and then { or ; outside all braces. The depth
            // test keeps calls and control statements in bodies from being taken for functions.
            if (braces == 0 && t.is("(") && i > 0 && _tokens[i - 1].kind == Token::Word &&
                !kNotFunctions.contains(_tokens[i - 1].text)) {
                const size_t close = matching(_tokens, i);
                if (close + 1 < _tokens.size() && (_tokens[close + 1].is("{") || _tokens[close + 1].is(";"))) {
                    function(i - 1, i, close);
                }
            }
        }
    }

    /// A declaration of threadgroup memory, rather than a pointer into it, becomes storage that the group shares.
    void noteThreadgroupStorage(size_t at) {
        // Whichever comes first decides. In threadgroup float sums[8]; the semicolon is reached
        // and the word is recorded; in threadgroup float* p = q; the star comes before the equals
        // sign, so it is left alone.
        for (size_t i = at + 1; i < _tokens.size(); ++i) {
            const Token& t = _tokens[i];
            if (t.is("*") || t.is("&")) return;
            if (t.is(";") || t.is("=") || t.is(",") || t.is(")") || t.is("{") || t.is("(")) break;
        }
        _storage.push_back(at);
    }

    // The arguments are token indices, and scan() has made sure that a token follows `close`.
    // Prototypes get the address space check too, but only a body has calls to note.
    void function(size_t name, size_t open, size_t close) {
        const std::vector<Parameter> parameters = parametersOf(_tokens, open, close);
        if (_tokens[close + 1].is("{")) noteCalls(name, close + 1);
        for (const Parameter& p : parameters) {
            if (p.isIndirect() && !p.hasAddressSpace()) {
                error(p.tokens.front(), "the parameter '" + std::string(p.name()) + "' of '" +
                                            std::string(_tokens[name].text) +
                                            "' is a pointer, reference or array without an address space");
            }
        }
        // The return type must be the one token between kernel and the name, as in kernel void f.
        if (name < 2 || !_tokens[name - 2].is("kernel")) return;
        if (!_tokens[name - 1].is("void")) return error(_tokens[name], "a kernel must return void");
        // A prototype is not registered, or the kernel would get a second entry beside its
        // definition's.
        if (_tokens[close + 1].is("{")) kernel(_tokens[name], parameters);
    }

    /// The functions that a definition calls by name.
    void noteCalls(size_t name, size_t body) {
        // Overloads share this entry, and `count` tells how many bodies the name has;
        // refuseRecursion() follows only names with one.
        Definition& definition = _definitions[_tokens[name].text];
        definition.at = &_tokens[name];
        ++definition.count;
        const size_t end = matching(_tokens, body);
        for (size_t i = body + 1; i + 1 < end; ++i) {
            // Words such as if land in the set too. That does no harm, because names without a
            // definition are passed over later.
            if (_tokens[i].kind == Token::Word && _tokens[i + 1].is("(")) definition.calls.insert(_tokens[i].text);
        }
    }

    /// Metal has no recursion. Overloads share a name and may well call each other, so only functions whose name is
    /// their own are followed.
    void refuseRecursion() {
        std::map<std::string_view, int> state;  // 1 on the way, 2 done
        // A depth-first walk that finds a cycle when it meets a name still on its own path. If a
        // calls b and b calls a, the walk goes a, b, a and the second a is in state 1. It is a
        // std::function so that it can call itself.
        std::function<bool(std::string_view)> cycles = [&](std::string_view f) {
            const auto found = _definitions.find(f);
            if (found == _definitions.end() || found->second.count != 1) return false;
            if (state[f] == 2) return false;
            if (state[f] == 1) return true;
            state[f] = 1;
            for (std::string_view callee : found->second.calls) {
                if (cycles(callee)) {
                    // Names on the path are marked done while the result travels back, so the loop
                    // below does not start again from b and report the same cycle twice.
                    state[f] = 2;
                    return true;
                }
            }
            state[f] = 2;
            return false;
        };
        for (const auto& [name, definition] : _definitions) {
            if (state[name] == 0 && cycles(name)) {
                error(*definition.at, "'" + std::string(name) + "' is recursive, which Metal does not allow");
            }
        }
    }

    // Goes on to the next argument after an error, so that one build reports the problems of all
    // of them.
    void kernel(const Token& name, const std::vector<Parameter>& parameters) {
        Kernel k{name.text, {}};
        for (const Parameter& p : parameters) {
            const std::vector<Token> a = p.attribute();
            const std::string label =
                "the argument '" + std::string(p.name()) + "' of '" + std::string(name.text) + "'";
            if (a.empty()) {
                error(p.tokens.front(), label + " has no binding attribute");
                continue;
            }
            Binding b{a[0].text, 0, false, p.type(), p.name()};
            if (a[0].is("buffer") || a[0].is("texture")) {
                // A slot is exactly four tokens, such as buffer ( 8 ), with a literal number
                // third. Macros are expanded by now, but a named constant is still a word and is
                // refused.
                if (a.size() != 4 || a[2].kind != Token::Number) {
                    error(a[0], label + " needs a slot number");
                    continue;
                }
                b.index = std::stoi(std::string(a[2].text));
                // Slots run from 0 to 30. The loop may go on after this error, since run()
                // generates nothing once one is recorded.
                if (b.index < 0 || b.index >= 31) error(a[0], label + " has a slot out of range");
                if (a[0].is("buffer")) {
                    const std::vector<Token> d = p.declaration();
                    b.byReference = std::ranges::any_of(d, [](const Token& t) { return t.is("&"); });
                    const bool pointer = std::ranges::any_of(d, [](const Token& t) { return t.is("*"); });
                    if (!b.byReference && !pointer) error(a[0], label + " must be a pointer or a reference");
                    if (!p.hasAddressSpace()) continue;  // Reported above.
                }
            } else if (!kAttributes.contains(a[0].text)) {
                error(a[0], label + " asks for '" + std::string(a[0].text) + "', which this back end does not offer");
                continue;
            }
            // Kept in the order of the parameters, because entryPoints() passes the arguments by
            // position.
            k.bindings.push_back(b);
        }
        _kernels.push_back(std::move(k));
    }

    std::string rewritten() const {
        std::string text;
        size_t from = 0;
        // Relies on ascending positions, which scan() provides by moving forward. For a
        // threadgroup at offset 40 the text before 40 is copied, the new word is written, and
        // copying resumes at 51. No line break is touched, so line numbers still hold.
        for (size_t at : _storage) {
            text += _text.substr(from, _tokens[at].offset - from);
            text += "__vl_threadgroup_storage";
            from = _tokens[at].offset + _tokens[at].text.size();
        }
        text += _text.substr(from);
        return text;
    }

    static std::string withoutReference(std::string type) {
        // The type must contain a &, as rfind would otherwise return npos and erase would throw.
        // Callers ask only for bindings with byReference set.
        type.erase(type.rfind('&'), 1);
        return type;
    }

    std::string entryPoints() const {
        // The marker makes the compiler place errors in the generated code under <entry points>
        // and not on a line of the program. The newline in front starts a fresh line even if the
        // program does not end with one.
        std::string text = "\n# 1 \"<entry points>\"\n";
        std::string entries;
        for (const Kernel& k : _kernels) {
            const std::string name(k.name);
            std::string arguments, bindings;
            for (const Binding& b : k.bindings) {
                if (!arguments.empty()) arguments += ", ";
                const std::string slot = std::to_string(b.index);
                if (b.kind == "buffer") {
                    // A reference to slot 8 becomes a dereferenced pointer cast of buffers[8]; a
                    // pointer parameter receives the cast pointer itself.
                    arguments += b.byReference ? "*(" + withoutReference(b.type) + "*)__d->buffers[" + slot + "]"
                                               : "(" + b.type + ")__d->buffers[" + slot + "]";
                    // A reference fixes how many bytes are needed, and sizeof leaves that sum to
                    // the compiler, which knows the layouts. A pointer says nothing about its
                    // length, so it gets 0.
                    bindings += "{VL_METAL_BUFFER_BINDING, " + slot + ", " +
                                (b.byReference ? "sizeof(" + withoutReference(b.type) + ")" : "0") + ", \"" +
                                std::string(b.name) + "\"}, ";
                } else if (b.kind == "texture") {
                    arguments += b.type + "(__d->textures[" + slot + "])";
                    bindings += "{VL_METAL_TEXTURE_BINDING, " + slot + ", 0, \"" + std::string(b.name) + "\"}, ";
                } else {
                    // Positions and sizes come from the thread's ids and take no slot, so they add
                    // no row to the bindings.
                    arguments += "__vl_attribute<" + b.type + ">(__i." + std::string(b.kind) + ")";
                }
            }
            // The group function calls the thread function for each position with x running
            // fastest: a 4 by 2 by 1 group makes 8 calls. The third function sets the current
            // dispatch first and then runs a single thread.
            text += "static void __vl_kernel_thread_" + name +
                    "(const vl_metal_dispatch* __d, vl_metal_size __g, vl_metal_size __t) {\n"
                    "    const __vl_thread_ids __i = __vl_ids(__d, __g, __t);\n    (void)__i;\n    " +
                    name + "(" + arguments +
                    ");\n}\n"
                    "static void __vl_kernel_group_" +
                    name +
                    "(const vl_metal_dispatch* __d, vl_metal_size __g) {\n"
                    "    const vl_metal_size __s = __d->threads_per_threadgroup;\n"
                    "    for (unsigned z = 0; z < __s.z; ++z)\n"
                    "        for (unsigned y = 0; y < __s.y; ++y)\n"
                    "            for (unsigned x = 0; x < __s.x; ++x) __vl_kernel_thread_" +
                    name +
                    "(__d, __g, {x, y, z});\n}\n"
                    "static void __vl_kernel_one_" +
                    name +
                    "(const vl_metal_dispatch* __d, vl_metal_size __g, vl_metal_size __t) {\n"
                    "    __vl_current_dispatch = __d;\n    __vl_kernel_thread_" +
                    name + "(__d, __g, __t);\n}\n";
            // The closing row keeps the array from being empty when a kernel has no buffers or
            // textures; the count in its entry leaves that row out.
            text += "static const vl_metal_binding __vl_kernel_bindings_" + name + "[] = {" + bindings +
                    "{VL_METAL_BUFFER_BINDING, 0, 0, 0}};\n";
            // The values are positional and must follow the order of the fields of vl_metal_entry.
            entries += "    {\"" + name + "\", " +
                       std::to_string(std::ranges::count_if(
                           k.bindings, [](const Binding& b) { return b.kind == "buffer" || b.kind == "texture"; })) +
                       ", __vl_kernel_bindings_" + name + ", " + (_usesBarriers ? "1" : "0") + ", __vl_kernel_group_" +
                       name + ", __vl_kernel_one_" + name + "},\n";
        }
        text += "static const vl_metal_entry __vl_entries[] = {\n" + entries + "    {0, 0, 0, 0, 0, 0}};\n";
        // C linkage gives the table an unmangled name to look up, and the attribute exports it
        // despite -fvisibility=hidden. The functions above are static and are reached through it.
        text +=
            "extern \"C\" __attribute__((visibility(\"default\"))) const vl_metal_library vl_metal_library_table = {"
            "VL_METAL_ABI_VERSION, " +
            std::to_string(_kernels.size()) + ", __vl_entries};\n";
        return text;
    }

    std::string_view _text;
    std::vector<Token> _tokens;
    std::vector<std::string> _errors;
    std::vector<Kernel> _kernels;
    // Token indices of the threadgroup words that rewritten() replaces, in ascending order.
    std::vector<size_t> _storage;
    struct Definition {
        // Points into _tokens, at the name in the definition seen last.
        const Token* at = nullptr;
        int count = 0;
        std::set<std::string_view> calls;
    };
    std::map<std::string_view, Definition> _definitions;
    bool _usesBarriers = false;
};

}  // namespace

RewrittenProgram rewriteProgram(std::string_view preprocessed) { return Rewriter(preprocessed).run(); }

}  // namespace vl::metal_cpu
