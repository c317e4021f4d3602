#include "host/Effect.h"

#include <algorithm>
#include <cmath>

namespace vl::host {
namespace {

template <class T>
T* findByName(std::deque<T>& items, std::string_view name) {
    const auto found = std::ranges::find(items, name, &T::name);
    return found == items.end() ? nullptr : &*found;
}

}  // namespace

Value Param::valueAt(double time) const {
    if (keys.empty()) return value.value();
    const auto after = keys.upper_bound(time);
    if (after == keys.begin()) return after->second;
    const auto& [beforeTime, before] = *std::prev(after);
    if (after == keys.end() || !std::holds_alternative<double>(before)) return before;
    return std::lerp(std::get<double>(before), std::get<double>(after->second),
                     (time - beforeTime) / (after->first - beforeTime));
}

Clip* Effect::findClip(std::string_view name) { return findByName(clips, name); }

Param* Effect::findParam(std::string_view name) { return findByName(params, name); }

Properties Effect::withoutLacked(Properties all) const {
    for (const std::string& name : lackedProperties) all.remove(name);
    return all;
}

}  // namespace vl::host
