// Thousands of damaged look files through the load button: each is loaded whole or refused whole, and none is
// changed on the disk.
#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>

#include "tests/plugin/LooksFixture.h"

namespace vl::test {
namespace {

// Also sets the floor for the verdict counts at the end: 3000 / 20 = 150, which each verdict must
// exceed.
constexpr int kCases = 3000;

/// Raw texts that take a value's place: wrong types, numbers JSON cannot hold, NaN, bytes that are not UTF-8, deep
/// nesting, and identifiers that name no option.
std::vector<std::string> hostileValues() {
    std::vector<std::string> values{R"("text")",
                                    "null",
                                    "[]",
                                    "[0.5]",
                                    "{}",
                                    R"({"a": 1})",
                                    "true",
                                    "false",
                                    "0",
                                    "1",
                                    "-1",
                                    "0.5",
                                    "1e308",
                                    "-1e308",
                                    "1e999",
                                    "-1e999",
                                    "18446744073709551615",
                                    "-9223372036854775808",
                                    "123456789012345678901234567890",
                                    "4.9e-324",
                                    "NaN",
                                    "nan",
                                    "Infinity",
                                    "-Infinity",
                                    "0x10",
                                    "+1",
                                    ".5",
                                    "1.",
                                    "\"\xFF\"",
                                    "\"\xC3\"",
                                    "\"PRESET_2383\xC3\x28\"",
                                    "\"\xED\xA0\x80\"",
                                    R"("\ud800")",
                                    R"("PRESET_NOPE")",
                                    R"("")",
                                    R"("preset_2383")",
                                    R"("PRESET_2383 ")",
                                    R"("PRESET_2383")",
                                    R"("DF_STRENGTH_FULL")"};
    // Far deeper than any recursion could go on a thread's stack.
    for (const int depth : {10, 100000}) values.push_back(std::string(depth, '[') + std::string(depth, ']'));
    // Opens 1000 objects, each the only member of the one before, around a single 1. The result is
    // valid JSON, so only its depth and type are unusual.
    std::string objects;
    for (int i = 0; i < 1000; ++i) objects += R"({"a":)";
    values.push_back(objects + "1" + std::string(1000, '}'));
    return values;
}

/// Where a mutation lands in a look: a switch, a section, a member of a section, or the whole "params".
std::vector<json::json_pointer> placesIn(const json& look) {
    // "/params" is there from the start, so the list is never empty and `pick` never divides by
    // zero.
    std::vector<json::json_pointer> places{json::json_pointer("/params")};
    for (const auto& [key, value] : look["params"].items()) {
        places.push_back(json::json_pointer("/params/" + key));
        if (!value.is_object()) continue;
        for (const auto& [member, ignored] : value.items()) {
            // Keys are joined in unescaped, which holds only while no key contains '/' or '~'.
            places.push_back(json::json_pointer("/params/" + key + "/" + member));
        }
    }
    return places;
}

// Predicts the result of a load with `expect`, a second statement of the loading rules, and
// compares the plug-in with it. A change to what a look may hold therefore has to be made here
// too.
class LookFuzz : public Looks {
protected:
    enum class Verdict { Unreadable, Refused, Loaded };

    /// What loading the text should do, from the rules of a look file alone, and the values it should leave.
    Verdict expect(const std::string& text, Values& expected) {
        json look;
        try {
            std::istringstream stream(text);
            // Extraction stops after one JSON value, so text behind a complete look does no harm,
            // whereas `json::parse` would reject it. A number such as 1e999 throws out_of_range
            // and not parse_error, hence the catch of the common base.
            stream >> look;
        } catch (const json::exception&) {
            return Verdict::Unreadable;
        }
        if (!look.is_object() || !look.contains("params")) return Verdict::Unreadable;
        // `contains` is false on anything but an object. A "params" of 5 therefore acts like an
        // empty one: no switch changes, the tools go to their defaults and the verdict is
        // `Loaded`.
        const json& params = look["params"];

        // The two charts switches are left out because a load does not touch them; whatever the
        // file says, `expected` keeps their present values.
        for (const char* name :
             {"film_look_enable", "film_traits_enable", "shot_corrections_enable", "all_bypass",
              "shot_corrections_bypass", "film_look_bypass", "film_traits_bypass", "spatial_bypass"}) {
            if (!params.contains(name)) continue;
            if (!params[name].is_boolean()) return Verdict::Refused;
            expected[name] = int{params[name].get<bool>()};
        }
        for (const ToolFacts& tool : kToolList) {
            if (tool.prefix == "ic_" || tool.prefix == "oc_") continue;
            // A null section still resets the tool, and so does a section that is not an object,
            // such as "curves": 5, since it contains no key.
            const json* section = params.contains(tool.sectionKey) ? &params[tool.sectionKey] : nullptr;
            for (const host::Param& param : instance.effect().params) {
                if (!param.value || !param.name.starts_with(tool.prefix)) continue;
                // A tool is reset before its section is read.
                expected[param.name] = instance.defaultValue(param.name);
                // One parameter is stored under another name than its own, so a lookup by
                // `param.name` would miss it.
                const std::string key =
                    param.name == "le_chromatic_aberration" ? "le_chromatic_aberration_amount" : param.name;
                // Display switches go to their default and the file's member is skipped before its
                // type is checked, so even a wrong type there refuses nothing.
                const bool display = param.name == "cu_draw_charts" || param.name.starts_with("fd_draw_");
                if (!section || !section->contains(key) || display) continue;
                const json& member = (*section)[key];
                if (param.type() == kOfxParamTypeBoolean) {
                    if (!member.is_boolean()) return Verdict::Refused;
                    expected[param.name] = int{member.get<bool>()};
                } else if (param.type() == kOfxParamTypeDouble) {
                    if (!member.is_number()) return Verdict::Refused;
                    // Out of range is no reason to refuse: 1e308 ends at the parameter's maximum
                    // and -1e308 at its minimum.
                    expected[param.name] =
                        std::clamp(member.get<double>(), param.properties.get<double>(kOfxParamPropMin),
                                   param.properties.get<double>(kOfxParamPropMax));
                } else {
                    const auto& options = catalogueOptions(param.name);
                    // The match is exact, so another case or a trailing space makes an identifier
                    // unknown and the whole look refused.
                    if (!member.is_string() || std::ranges::find(options, member.get<std::string>()) == options.end()) {
                        return Verdict::Refused;
                    }
                    expected[param.name] = member.get<std::string>();
                }
            }
        }
        return Verdict::Loaded;
    }

    /// The options that the catalogue describes, which a preset may narrow at run time.
    const std::vector<std::string>& catalogueOptions(const std::string& choice) {
        if (_options.empty()) {
            for (const host::Param& param : plugin.description(kOfxImageEffectContextFilter).params) {
                if (param.type() == kOfxParamTypeStrChoice) {
                    _options[param.name] = param.properties.strings(kOfxParamPropChoiceEnum);
                }
            }
        }
        // Throws for a parameter that is not a string choice, so a parameter type that `expect`
        // does not handle stops the test instead of passing as a choice.
        return _options.at(choice);
    }

private:
    std::map<std::string, std::vector<std::string>> _options;
};

TEST_F(LookFuzz, EveryDamagedLookIsLoadedWholeOrRefusedWholeAndStaysAsItWas) {
    for (const ToolFacts& tool : kToolList) disturb(instance, tool.prefix);
    ASSERT_TRUE(effect().saveProfile((folder / "base.vlprofile").string()));
    const json base = json::parse(readText(folder / "base.vlprofile"));
    const std::vector<json::json_pointer> places = placesIn(base);
    const std::vector<std::string> hostile = hostileValues();

    // A fixed seed, with plain remainders instead of a library distribution, gives the same draws
    // in every run, so a case number from a failure can be found again.
    std::mt19937 random(18);
    const auto pick = [&](const auto& from) { return from[random() % from.size()]; };
    std::map<Verdict, int> verdicts;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kCases; ++n) {
        // One to three places take a hostile value or go, an unknown member may join, and the text may be cut or
        // have a byte changed.
        json look = base;
        std::vector<std::string> raw;
        for (int i = 0, count = 1 + random() % 3; i < count; ++i) {
            const json::json_pointer place = pick(places);
            // An earlier turn may have removed this place or put a mark over the section around
            // it. The turn is then lost, so a case can have fewer changes than `count`.
            if (!look.contains(place)) continue;
            if (random() % 4 == 0) {
                look[place.parent_pointer()].erase(place.back());
            } else {
                // Many hostile texts cannot exist in a json object, so a numbered string holds the
                // place until the look has become text.
                look[place] = "@@" + std::to_string(raw.size()) + "@@";
                raw.push_back(pick(hostile));
            }
        }
        // `curves` may by now be a mark, and indexing a string by key would throw. The unknown
        // member itself must not affect the verdict.
        if (const json::json_pointer curves("/params/curves");
            random() % 4 == 0 && look.contains(curves) && look[curves].is_object()) {
            look[curves]["cu_unknown"] = 1;
        }
        std::string text = look.dump(4);
        for (size_t i = 0; i < raw.size(); ++i) {
            // A later mutation of a place around it may have taken it away.
            const std::string mark = "\"@@" + std::to_string(i) + "@@\"";
            // The mark is searched with its quotes, so that the raw text replaces the whole string
            // and stands as a bare value.
            if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), raw[i]);
        }
        // The new length runs from 0 to one less than the old, so the text can end up empty; the
        // next line checks for that before its remainder.
        if (random() % 8 == 0) text.resize(random() % text.size());
        if (random() % 8 == 0 && !text.empty()) text[random() % text.size()] = static_cast<char>(random());

        SCOPED_TRACE("case " + std::to_string(n) + ": " + text.substr(0, 300));
        addFile("fuzz.vlprofile", text);
        const Values before = values();
        // Starts as a copy, so a parameter that no rule mentions is expected to stay as it was.
        Values expected = before;
        const Verdict verdict = expect(text, expected);
        ++verdicts[verdict];

        const host::Outcome outcome = load("fuzz.vlprofile");
        // An unreadable file still ends in kOfxStatOK; only a look that was read and then refused
        // fails the action.
        EXPECT_EQ(outcome.status, verdict == Verdict::Refused ? kOfxStatFailed : kOfxStatOK);
        EXPECT_EQ(values(), verdict == Verdict::Loaded ? expected : before);
        EXPECT_EQ(readText(folder / "fuzz.vlprofile"), text);
        // Stops at the first bad case, because the later ones would start from a state that is
        // already wrong.
        if (HasFailure()) break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d damaged looks in %.1f s: %d unreadable, %d refused, %d loaded\n", kCases, seconds,
                verdicts[Verdict::Unreadable], verdicts[Verdict::Refused], verdicts[Verdict::Loaded]);
    for (const Verdict verdict : {Verdict::Unreadable, Verdict::Refused, Verdict::Loaded}) {
        EXPECT_GT(verdicts[verdict], kCases / 20) << "each outcome is tried often";
    }

    // The instance is as usable as before.
    EXPECT_EQ(load("base.vlprofile").status, kOfxStatOK);
    EXPECT_NO_THROW(render(64, 36));
}

}  // namespace
}  // namespace vl::test
