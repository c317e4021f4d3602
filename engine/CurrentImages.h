// Which images hold what the graph means them to in the frame being run.
#pragma once

#include <set>
#include <utility>

#include "engine/KernelNode.h"
#include "platform/Log.h"

namespace vl {

/// Scratch images outlive frames and are shared between tools, so after a skipped node its readers would otherwise
/// pick up some other picture. The working image starts out current: it holds the input frame.
class CurrentImages {
public:
    bool holds(IOKind kind, int id) const { return _images.contains(keyOf(kind, id)); }
    void add(IOKind kind, int id) { _images.insert(keyOf(kind, id)); }

    /// Whether every input of the node is current.
    bool hasInputsOf(const KernelNode& node) const {
        for (int id : node.inputs) {
            if (holds(node.inputKind, id)) continue;
            // The failure that left the input unwritten has been reported; this is only its consequence.
            if (node.inputKind == IO_LOD_TEXTURE) log("Error: No buffer found for LOD input at index %d\n", id);
            return false;
        }
        return true;
    }

    /// After the node ran, its output is current; after it failed, its output is not, unless that is the working
    /// image, whose picture the node would only have changed.
    void ran(const KernelNode& node, bool succeeded) {
        if (succeeded) return add(node.outputKind, node.output);
        if (keyOf(node.outputKind, node.output) != keyOf(IO_BUFFER, kWorkingImage)) {
            _images.erase(keyOf(node.outputKind, node.output));
        }
    }

private:
    /// Whether the image is a texture, and its id. An LOD input is a buffer.
    using ImageKey = std::pair<bool, int>;
    static ImageKey keyOf(IOKind kind, int id) { return {kind == IO_TEXTURE, id}; }

    std::set<ImageKey> _images{keyOf(IO_BUFFER, kWorkingImage)};
};

}  // namespace vl
