/*
 * Turns file name patterns into the names of single frames and parses frame ranges from text.
 * findField does the scanning for both namesSequence and frameName: the first reduces its result
 * to yes or no, the second lets its exceptions through.
 */
#include "host/Sequence.h"

#include <charconv>
#include <optional>
#include <stdexcept>

namespace vl::host {
namespace {

/// Where a frame number stands in a name, and how many digits it takes at least.
struct Field {
    // Start and length mark the text to replace; width is the least number of characters to put
    // there. "%04d" has length 4 and width 4, "%d" length 2 and width 0.
    size_t start;
    size_t length;
    int width;
};

/// The one frame field of a name, if it has one; "%%" is passed over.
std::optional<Field> findField(const std::string& name) {
    std::optional<Field> field;
    const auto found = [&](Field next) {
        if (field) throw std::invalid_argument(name + " holds more than one frame number");
        field = next;
    };
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '#') {
            const size_t end = name.find_first_not_of('#', i);
            const size_t length = (end == std::string::npos ? name.size() : end) - i;
            found({i, length, static_cast<int>(length)});
            // Stops on the last '#', as the loop's own increment steps past it.
            i += length - 1;
        } else if (name[i] == '%') {
            if (i + 1 < name.size() && name[i + 1] == '%') {
                ++i;
                continue;
            }
            const size_t end = name.find_first_not_of("0123456789", i + 1);
            // "%d" and "%04d" pass, but "%4d" would pad with spaces and is refused. The limit on
            // end - i allows three digits at most.
            const bool zeroPadded = end == i + 1 || name[i + 1] == '0';
            if (end == std::string::npos || name[end] != 'd' || end - i > 4 || !zeroPadded) {
                throw std::invalid_argument(name + " has a '%' that is no frame number such as %04d");
            }
            int width = 0;
            // For "%d" there is nothing to parse and the width stays 0.
            std::from_chars(name.data() + i + 1, name.data() + end, width);
            found({i, end + 1 - i, width});
            i = end;
        }
    }
    return field;
}

std::string unescaped(std::string text) {
    // Searching on from at + 1 steps over the '%' just kept, so "%%%%" becomes "%%" and not "%".
    for (size_t at = text.find("%%"); at != std::string::npos; at = text.find("%%", at + 1)) text.erase(at, 1);
    return text;
}

}  // namespace

bool namesSequence(const std::string& name) {
    try {
        return findField(name).has_value();
    } catch (const std::invalid_argument&) {
        return false;
    }
}

std::string frameName(const std::string& pattern, int frame) {
    const std::optional<Field> field = findField(pattern);
    if (!field) return pattern;
    // Negated as a long, because the lowest int has no positive counterpart in int.
    std::string digits = std::to_string(frame < 0 ? -static_cast<long>(frame) : frame);
    // The minus sign counts towards the width: -5 in "%04d" leaves 4 - 1 - 1 = 2 zeros and gives
    // "-005". A number wider than the field is kept whole.
    const int padding = field->width - static_cast<int>(digits.size()) - (frame < 0 ? 1 : 0);
    if (padding > 0) digits.insert(0, padding, '0');
    if (frame < 0) digits.insert(0, 1, '-');
    return unescaped(pattern.substr(0, field->start)) + digits +
           unescaped(pattern.substr(field->start + field->length));
}

FrameRange parseFrameRange(const std::string& text) {
    const auto fail = [&] {
        return std::invalid_argument("--frames takes FIRST-LAST or one frame, not '" + text + "'");
    };
    int first = 0, last = 0;
    const char* end = text.data() + text.size();
    const auto [afterFirst, error] = std::from_chars(text.data(), end, first);
    if (error != std::errc{}) throw fail();
    if (afterFirst == end) return {first, first};
    if (*afterFirst != '-') throw fail();
    // Parsing starts after the separator, so a second '-' is a sign: "-5--1" gives -5 and -1.
    const auto [afterLast, lastError] = std::from_chars(afterFirst + 1, end, last);
    if (lastError != std::errc{} || afterLast != end) throw fail();
    if (last < first) throw std::invalid_argument("--frames " + text + " ends before it starts");
    return {first, last};
}

}  // namespace vl::host
