/*
 * Locates OpenFX bundles on disk, opens their binaries and drives a plug-in through load, describe
 * and unload. Paths go from the search folders through findBundles to openBundle, whose entries
 * share ownership of the loaded binary. A Plugin takes one such entry, sends its actions through
 * call, and keeps a base description plus one for each context asked for so far. The host record
 * is handed over before load, load comes before describe, and unload runs while the binary is
 * still held.
 */
#include "host/Plugin.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "host/StandardProperties.h"
#include "host/Suites.h"

namespace vl::host {
namespace {

namespace fs = std::filesystem;

bool isBundle(const fs::path& path) { return path.string().ends_with(".ofx.bundle") && fs::is_directory(path); }

std::string statusName(OfxStatus status) {
    // A status code is its own index here, so the order must not change: 9 gives
    // kOfxStatErrBadHandle, while 14 lies past the end and gives "status 14".
    constexpr const char* kNames[] = {
        "OK",        "Failed",    "ErrFatal",  "ErrUnknown",   "ErrMissingHostFeature", "ErrUnsupported",
        "ErrExists", "ErrFormat", "ErrMemory", "ErrBadHandle", "ErrBadIndex",           "ErrValue"};
    const bool known = status >= 0 && status < std::ssize(kNames);
    return known ? std::string("kOfxStat") + kNames[status] : "status " + std::to_string(status);
}

template <class Function>
Function* lookUp(void* binary, const char* name) {
    return reinterpret_cast<Function*>(dlsym(binary, name));
}

}  // namespace

void Outcome::require(const std::string& what) const {
    if (ok()) return;
    throw ActionError(what + " failed with " + statusName(status) + (messages.empty() ? "" : ": " + messages), status);
}

std::vector<fs::path> pluginSearchPath() {
    std::vector<fs::path> folders;
    const char* variable = std::getenv("OFX_PLUGIN_PATH");
    std::istringstream list(variable ? variable : "");
    for (std::string folder; std::getline(list, folder, ':');) {
        // Empty parts are skipped, so "/a::/b" yields just "/a" and "/b".
        if (!folder.empty()) folders.emplace_back(folder);
    }
    folders.emplace_back(OFX_SYSTEM_PLUGIN_FOLDER);
    return folders;
}

std::vector<fs::path> findBundles(const fs::path& folder) {
    // A trailing slash leaves no file name, so "/x/Foo.ofx.bundle/" becomes "/x/Foo.ofx.bundle";
    // isBundle tests the end of the string and would miss it otherwise.
    const fs::path root = folder.has_filename() ? folder : folder.parent_path();
    if (isBundle(root)) return {root};
    std::vector<fs::path> bundles;
    if (!fs::is_directory(root)) return bundles;
    for (const auto& entry : fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied)) {
        if (isBundle(entry.path())) bundles.push_back(entry.path());
    }
    std::ranges::sort(bundles);
    return bundles;
}

// stem() drops just the last extension: Foo.ofx.bundle holds a binary named Foo.ofx.
fs::path binaryOf(const fs::path& bundle) { return bundle / "Contents" / OFX_ARCHITECTURE / bundle.stem(); }

std::vector<PluginEntry> openBundle(const fs::path& bundle) {
    void* handle = dlopen(binaryOf(bundle).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error("cannot load " + bundle.string() + ": " + dlerror());
    // Owns the handle from here on, so the throw and the early return below close the binary
    // again.
    const std::shared_ptr<void> binary(handle, dlclose);

    auto* setHost = lookUp<decltype(OfxSetHost)>(handle, "OfxSetHost");
    auto* countPlugins = lookUp<decltype(OfxGetNumberOfPlugins)>(handle, "OfxGetNumberOfPlugins");
    auto* getPlugin = lookUp<decltype(OfxGetPlugin)>(handle, "OfxGetPlugin");
    if (!countPlugins || !getPlugin) throw std::runtime_error(bundle.string() + " has no OpenFX entry points");

    std::vector<PluginEntry> entries;
    // OfxSetHost is optional, but runs before the plug-ins are counted. Only kOfxStatFailed turns
    // the bundle away; other statuses carry on.
    if (setHost && setHost(&hostRecord()) == kOfxStatFailed) return entries;
    for (int i = 0, count = countPlugins(); i < count; ++i) {
        OfxPlugin* record = getPlugin(i);
        if (record && std::string_view(record->pluginApi) == kOfxImageEffectPluginApi) {
            entries.push_back({record, bundle, binary});
        }
    }
    return entries;
}

Plugin::Plugin(PluginEntry entry, std::set<std::string> lackedProperties) : _entry(std::move(entry)) {
    _description.lackedProperties = std::move(lackedProperties);
    _description.properties = _description.withoutLacked(effectDescriptorProperties(_entry.bundle.string()));
    record().setHost(&hostRecord());
    call(kOfxActionLoad, nullptr).require("loading the plug-in");
    const Outcome described = call(kOfxActionDescribe, &_description);
    // A constructor that throws never reaches the destructor, so a plug-in that loaded but could
    // not be described is unloaded here.
    if (!described.ok()) call(kOfxActionUnload, nullptr);
    described.require("describing the plug-in");
}

// Members are destroyed after this body, so the binary is still held during the unload action.
Plugin::~Plugin() { call(kOfxActionUnload, nullptr); }

const Effect& Plugin::description(const std::string& context) {
    if (const auto known = _contexts.find(context); known != _contexts.end()) return known->second;
    if (std::ranges::count(properties().strings(kOfxImageEffectPropSupportedContexts), context) == 0) {
        throw std::runtime_error("the plug-in does not support " + context);
    }
    // The plug-in fills in a copy: if the action fails, neither the base description nor the cache
    // changes, and the next call asks again.
    Effect effect = _description;
    Properties inArgs{{kOfxImageEffectPropContext, context}};
    call(kOfxImageEffectActionDescribeInContext, &effect, &inArgs).require("describing the plug-in in " + context);
    effect.properties.add({{kOfxImageEffectPropContext, context}});
    // Later insertions into a std::map do not move its elements, so references returned earlier
    // stay valid.
    return _contexts.emplace(context, std::move(effect)).first->second;
}

Outcome Plugin::call(const char* action, Effect* effect, Properties* inArgs, Properties* outArgs) const {
    const OfxStatus status =
        record().mainEntry(action, effect, inArgs ? inArgs->handle() : nullptr, outArgs ? outArgs->handle() : nullptr);
    PostedMessages posted = takeMessages();
    return {status, std::move(posted.text), std::move(posted.errors)};
}

}  // namespace vl::host
