// What differs between the systems in running a child: how pipes are made and written, and how the child is kept from
// inheriting the caller's other descriptors.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <array>
#include <cstddef>

namespace vl::child {

/// Both ends close on exec. Writing to the write end after its reader has gone fails with EPIPE and raises no signal.
/// Throws std::system_error when the system has no pipe to give.
std::array<int, 2> makePipe();

/// write(2), but never raising SIGPIPE in the calling process.
ssize_t writeWithoutSignal(int descriptor, const void* data, size_t size);

/// Arranges that the child starts with only its standard input, output and error open.
void inheritOnlyStandardDescriptors(posix_spawn_file_actions_t& actions, short& flags);

/// The caller's environment, which the child inherits.
char** environment();

}  // namespace vl::child
