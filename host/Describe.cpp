/*
 * Turns a plug-in's description for one context into an ordered JSON object. describeAsJson
 * fetches the description and walks its clips and parameters, while propertiesAsJson serves the
 * effect, the clips and the parameters alike and converts stored values through ToJson.
 */
#include "host/Describe.h"

namespace vl::host {
namespace {

using Json = nlohmann::ordered_json;

struct ToJson {
    // An address means nothing outside this process, so pointers become null. As a non-template,
    // this overload wins over the generic one below for a void*.
    Json operator()(void*) const { return nullptr; }
    Json operator()(const auto& value) const { return value; }
};

Json propertiesAsJson(const Properties& properties) {
    Json result = Json::object();
    for (const Property& property : properties.all()) {
        if (!property.setByPlugin) continue;
        Json values = Json::array();
        for (const Value& value : property.values) values.push_back(std::visit(ToJson{}, value));
        // Only a lone value of a non-list property is unwrapped: a single 1.0 appears as 1.0, but
        // a list holding it stays [1.0], and a property without values gives [].
        result[property.name] = property.isList || values.size() != 1 ? values : values[0];
    }
    return result;
}

}  // namespace

Json describeAsJson(Plugin& plugin, const std::string& context) {
    const Effect& effect = plugin.description(context);
    Json result{{"identifier", plugin.record().pluginIdentifier},
                {"versionMajor", plugin.record().pluginVersionMajor},
                {"versionMinor", plugin.record().pluginVersionMinor},
                {"properties", propertiesAsJson(effect.properties)},
                {"clips", Json::array()},
                {"parameters", Json::array()}};
    for (const Clip& clip : effect.clips) {
        result["clips"].push_back({{"name", clip.name}, {"properties", propertiesAsJson(clip.properties)}});
    }
    for (const Param& param : effect.params) {
        result["parameters"].push_back(
            {{"name", param.name}, {"type", param.type()}, {"properties", propertiesAsJson(param.properties)}});
    }
    return result;
}

}  // namespace vl::host
