// The properties that each kind of OpenFX object starts with, and their standard defaults.
#pragma once

#include <optional>

#include "host/Properties.h"

namespace vl::host {

inline constexpr const char* kHostVersion = "1.0.0";
inline constexpr const char* kHostApiVersion = "1.5";

Properties hostProperties();
Properties effectDescriptorProperties(const std::string& bundlePath);
Properties clipDescriptorProperties(const std::string& name);
/// Empty for a parameter type that this host does not offer.
std::optional<Properties> paramDescriptorProperties(std::string_view type, const std::string& name);

void addEffectInstanceProperties(Properties& properties);
void addClipInstanceProperties(Properties& properties);

}  // namespace vl::host
