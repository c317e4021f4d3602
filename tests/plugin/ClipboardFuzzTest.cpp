// Pastes of thousands of damaged clipboard texts: none crashes or hangs, and each either sets its whole section or
// none of it.
#include <random>

#include "tests/plugin/ToolList.h"

namespace vl::test {
namespace {

/// The values of one tool, by their JSON keys.
struct ToolParams {
    // The bounds stay at 0 and 0 for a parameter that is neither a double nor an integer.
    // holdsMember relies on this to tell an integer from a switch, as both are held as int.
    struct Entry {
        std::string name, key;
        double min = 0, max = 0;
        bool readBack = true;
    };
    std::vector<Entry> entries;

    // Collects the parameters that hold a value and whose names start with the tool's prefix, so
    // buttons and groups are left out.
    ToolParams(host::Instance& instance, const std::string& prefix) {
        for (const host::Param& param : instance.effect().params) {
            if (!param.value || !param.name.starts_with(prefix)) continue;
            // The section stores this one parameter under a longer key. All others share one name
            // between panel and JSON.
            Entry entry{param.name,
                        param.name == "le_chromatic_aberration" ? "le_chromatic_aberration_amount" : param.name};
            if (param.type() == kOfxParamTypeDouble) {
                entry.min = param.properties.get<double>(kOfxParamPropMin);
                entry.max = param.properties.get<double>(kOfxParamPropMax);
            } else if (param.type() == kOfxParamTypeInteger) {
                entry.min = param.properties.get<int>(kOfxParamPropMin);
                entry.max = param.properties.get<int>(kOfxParamPropMax);
            }
            // With readBack false a chart switch is never compared with the pasted text: it has to
            // keep its old value, unless the text holds a preset.
            entry.readBack = param.name != "cu_draw_charts" && !param.name.starts_with("fd_draw_");
            entries.push_back(entry);
        }
    }
};

/// Damages a text the ways a clipboard or a hand-edited file can.
class Mutator {
public:
    explicit Mutator(unsigned seed) : _random(seed) {}

    // The section passed in is the whole copied document, with the tool's members under `key`.
    // Cases 0, 1, 2 and the default damage its printed text and may break the syntax, while the
    // others change its structure first.
    std::string operator()(const json& section, const std::string& key) {
        switch (pick(10)) {
            case 0: return truncated(section.dump(4));
            case 1: return withBytes(section.dump(4));
            case 2: return withNumberText(section.dump(4));
            case 3: return withDeepNesting(section, key);
            case 4: return withMember(section, key, wrongType());
            case 5: return withMember(section, key, hugeNumber());
            case 6: return withMember(section, key, json("NOT_AN_OPTION_" + std::to_string(pick(9))));
            case 7: return json{{"params", section}}.dump();  // A look file's text.
            case 8: return withMember(section, key, json::object({{"unknown", 1}}), "unknown_member");
            default: return flipped(section.dump(4));
        }
    }

private:
    // Draws from 0 to count - 1. The count must be at least 1, because 0 - 1 wraps to the largest
    // size_t.
    size_t pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(_random); }

    // The length drawn is at most size - 1, so at least the closing brace is lost, and the text
    // may end up empty.
    std::string truncated(const std::string& text) { return text.substr(0, pick(text.size())); }

    std::string withBytes(std::string text) {
        const char* invalid[] = {"\xC3", "\xFF\xFE", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF", "\x00"};
        const char* bytes = invalid[pick(std::size(invalid))];
        // strlen gives 0 for the string that is a lone NUL, so the lower bound of 1 is what gets
        // that byte inserted.
        return text.insert(pick(text.size()), bytes, std::max<size_t>(1, std::strlen(bytes)));
    }

    std::string flipped(std::string text) {
        // One to three bytes are overwritten. A draw may repeat a position or the byte already
        // there, so the text can come out unchanged.
        for (size_t flips = 1 + pick(3); flips > 0; --flips) text[pick(text.size())] = static_cast<char>(pick(256));
        return text;
    }

    /// A number spelled as no double holds, or as JSON does not allow.
    std::string withNumberText(std::string text) {
        const char* spellings[] = {"1e400",
                                   "-1e309",
                                   "NaN",
                                   "-Infinity",
                                   "nan",
                                   "1e-400",
                                   "0x10",
                                   "+1",
                                   ".5",
                                   "123456789012345678901234567890",
                                   "1.7976931348623157e308",
                                   "-0"};
        // The search starts at a random place, so it may land inside a number or on a digit in a
        // key. In 0.25, a start at the point finds the 2, and 1e400 then makes 0.1e400. A minus
        // sign before the digit stays.
        const size_t digit = text.find_first_of("0123456789", pick(text.size()));
        if (digit == std::string::npos) return text;
        const size_t end = text.find_first_not_of("0123456789.eE+-", digit);
        return text.replace(digit, end - digit, spellings[pick(std::size(spellings))]);
    }

    std::string withDeepNesting(const json& section, const std::string& key) {
        // The depth runs from 1000 to 20999. Half of the draws drop one closing bracket, which
        // leaves the nesting unbalanced.
        const size_t depth = 1000 + pick(20000);
        std::string deep = std::string(depth, '[') + std::string(depth - pick(2), ']');
        // The brackets are spliced into printed text through a placeholder, so no JSON value of
        // that depth is built here. The 6 below is the length of HOLE with its two quotes.
        std::string text = withMember(section, key, json("HOLE"));
        return text.replace(text.find("\"HOLE\""), 6, deep);
    }

    // Not every draw is wrong for the member it lands on: true suits a switch and 2.5 a double, so
    // some of these texts can be applied.
    json wrongType() {
        const json kinds[] = {json("1"), json::array({1}), json::object(), json(nullptr), json(true), json(2.5)};
        return kinds[pick(std::size(kinds))];
    }

    // These are all finite and valid JSON, unlike the spellings of withNumberText, so a paste that
    // accepts one must clamp it.
    json hugeNumber() {
        const json numbers[] = {json(1e300),
                                json(-1e300),
                                json(std::numeric_limits<std::int64_t>::min()),
                                json(std::numeric_limits<std::uint64_t>::max()),
                                json(-0.0),
                                json(4e9)};
        return numbers[pick(std::size(numbers))];
    }

    /// The section with one of its members, or a new one, set to `value`.
    std::string withMember(json section, const std::string& key, json value, std::string member = "") {
        // The section was passed by value, so the damage stays in this copy and the caller's
        // document serves for the next case.
        json& members = section[key];
        // Without a name, a random existing member is replaced, which needs the section to have at
        // least one.
        if (member.empty()) {
            auto it = members.begin();
            std::advance(it, pick(members.size()));
            member = it.key();
        }
        members[member] = std::move(value);
        // Half of the texts are indented by 4 and half are printed on one line.
        return section.dump(pick(2) ? 4 : -1);
    }

    // Every draw comes from this one generator, so adding, removing or reordering a pick changes
    // all the cases after it.
    std::mt19937 _random;
};

// Truncates before clamping: for an integer from 0 to 10, 2.7 gives 2 and 1e300 gives 10. A
// boolean counts as 1 or 0, and a member of another kind makes get throw.
double clampedNumber(const json& member, const ToolParams::Entry& entry, bool integer) {
    const double number = member.is_boolean() ? member.get<bool>() : member.get<double>();
    return std::clamp(integer ? std::trunc(number) : number, entry.min, entry.max);
}

/// What a section that was set whole leaves in one parameter.
bool holdsMember(const Value& value, const json& member, const ToolParams::Entry& entry) {
    // The alternative that the parameter holds decides how the member is read: a double after
    // clamping, a string exactly, and an int as an integer or a switch.
    if (const auto* number = std::get_if<double>(&value)) return *number == clampedNumber(member, entry, false);
    if (const auto* text = std::get_if<std::string>(&value)) return member.is_string() && *text == member;
    const int flag = std::get<int>(value);
    if (entry.max > entry.min) return flag == clampedNumber(member, entry, true);  // The integer.
    return member.is_boolean() && flag == member.get<bool>();
}

using ClipboardFuzz = LinkedPlugin;

// The instance is not reset between cases, so each paste starts from what the last one left. That
// is why the values are recorded anew before every press, while the copied text is taken once for
// each tool.
TEST_F(ClipboardFuzz, ADamagedTextPastesItsWholeSectionOrNothing) {
    constexpr int kCasesPerTool = 160;
    Mutator mutate(20251230);
    int refused = 0, applied = 0;
    for (const ToolFacts& tool : kToolList) {
        SCOPED_TRACE(tool.sectionKey);
        const ToolParams params(instance, tool.prefix);
        instance.press(tool.prefix + "copy").require("copying");
        const json copied = json::parse(desktop.copied);

        for (int i = 0; i < kCasesPerTool; ++i) {
            const std::string text = mutate(copied, tool.sectionKey);
            std::map<std::string, Value> before;
            for (const auto& entry : params.entries) before.emplace(entry.name, instance.value(entry.name));

            desktop.clipboardText = text;
            const host::Outcome outcome = instance.press(tool.prefix + "paste");
            // Stays null when the text does not parse. There is then no section, and every
            // parameter must keep its value whatever the paste answered.
            json parsed;
            try {
                parsed = json::parse(text);
            } catch (const json::exception&) {
            }
            const json* section =
                parsed.is_object() && parsed.contains(tool.sectionKey) ? &parsed[tool.sectionKey] : nullptr;
            // A pasted preset, or df_strength, may move parameters that the text does not name, so
            // after such a paste only the named ones are checked.
            const bool presetPasted =
                section && section->is_object() && std::ranges::any_of(section->items(), [](const auto& member) {
                    return member.key().ends_with("_preset") || member.key() == "df_strength";
                });

            ++(outcome.ok() ? applied : refused);
            for (const auto& entry : params.entries) {
                const Value now = instance.value(entry.name);
                const bool pasted =
                    outcome.ok() && entry.readBack && section && section->is_object() && section->contains(entry.key);
                if (pasted) {
                    EXPECT_TRUE(holdsMember(now, (*section)[entry.key], entry)) << entry.name << " from " << text;
                } else if (!outcome.ok() || !presetPasted) {
                    EXPECT_EQ(now, before.at(entry.name)) << entry.name << " from " << text;
                }
            }
        }
    }
    // Guards against a run that proves little because nearly all texts went one way. Both floors
    // together need at least 1002 cases, which at 160 for each tool takes seven tools.
    EXPECT_GT(refused, 500);
    EXPECT_GT(applied, 500);
}

}  // namespace
}  // namespace vl::test
