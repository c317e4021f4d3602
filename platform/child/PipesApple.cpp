/*
 * Suppresses SIGPIPE on the pipe itself: makePipe marks the write end, and writeWithoutSignal is a
 * plain write that relies on that mark.
 */
#include <crt_externs.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/child/Pipes.h"

namespace vl::child {

std::array<int, 2> makePipe() {
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    for (const int end : ends) fcntl(end, F_SETFD, FD_CLOEXEC);
    fcntl(ends[1], F_SETNOSIGPIPE, 1);
    return ends;
}

ssize_t writeWithoutSignal(int descriptor, const void* data, size_t size) { return write(descriptor, data, size); }

// The flag closes every descriptor that no file action sets up, so the actions stay untouched.
void inheritOnlyStandardDescriptors(posix_spawn_file_actions_t&, short& flags) { flags |= POSIX_SPAWN_CLOEXEC_DEFAULT; }

// A bundle has no `environ` of its own to link against.
char** environment() { return *_NSGetEnviron(); }

}  // namespace vl::child
