// Finding bundles, and loading and describing the plug-ins in them.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "host/Effect.h"

namespace vl::host {

/// How an action ended, and what the plug-in had to say while it ran.
struct Outcome {
    OfxStatus status = kOfxStatOK;
    std::string messages{};             ///< Every message, one a line.
    std::vector<std::string> errors{};  ///< The error messages, each whole.

    bool ok() const { return status == kOfxStatOK || status == kOfxStatReplyDefault; }
    /// Throws ActionError unless ok; `what` names the step for the error's text.
    void require(const std::string& what) const;
};

struct ActionError : std::runtime_error {
    ActionError(const std::string& text, OfxStatus status) : std::runtime_error(text), status(status) {}
    OfxStatus status;
};

/// One plug-in of a binary, which stays loaded while any copy of this lives.
struct PluginEntry {
    OfxPlugin* record = nullptr;
    std::filesystem::path bundle{};
    std::shared_ptr<void> binary{};  ///< Null for a plug-in that is linked into the program.
};

/// The folders named by OFX_PLUGIN_PATH, then the system's plug-in folder.
std::vector<std::filesystem::path> pluginSearchPath();
/// The bundles in and below a folder, in name order; a bundle's own path finds that bundle.
std::vector<std::filesystem::path> findBundles(const std::filesystem::path& folder);
std::filesystem::path binaryOf(const std::filesystem::path& bundle);
/// Opens a bundle's binary and lists its image effects. Throws when it cannot be loaded.
std::vector<PluginEntry> openBundle(const std::filesystem::path& bundle);

/// A plug-in from its load action to its unload action.
class Plugin {
public:
    /// The host acts as if it had never heard of `lackedProperties`, as an older host would.
    explicit Plugin(PluginEntry entry, std::set<std::string> lackedProperties = {});
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
    ~Plugin();

    const OfxPlugin& record() const { return *_entry.record; }
    const Properties& properties() const { return _description.properties; }
    /// The clips and parameters for a context, asked for on first use.
    const Effect& description(const std::string& context);

    Outcome call(const char* action, Effect* effect, Properties* inArgs = nullptr, Properties* outArgs = nullptr) const;

private:
    PluginEntry _entry;
    Effect _description;
    std::map<std::string, Effect> _contexts;
};

}  // namespace vl::host
