// A plug-in's description as JSON.
#pragma once

#include <nlohmann/json.hpp>

#include "host/Plugin.h"

namespace vl::host {

/// The plug-in's identity and properties, then its clips and parameters in definition order. Only properties that the
/// plug-in set appear, under their standard names; lists are arrays, single values stand alone.
nlohmann::ordered_json describeAsJson(Plugin& plugin, const std::string& context);

}  // namespace vl::host
