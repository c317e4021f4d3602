// precompile_metal: builds every embedded Metal program into the CPU back end's cache, so that neither the tests nor
// the first frames wait for the compiler. A program that fails is left for run time, which reports why.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

#include "EmbeddedPrograms.h"
#include "platform/metal_cpu/LibraryBuilder.h"

int main() {
    std::vector<const vl::EmbeddedProgram*> programs;
    for (const vl::EmbeddedProgram& program : vl::embeddedPrograms()) {
        if (!std::string_view(program.name).ends_with("OpenCLSource")) programs.push_back(&program);
    }
    std::atomic<size_t> next = 0, failed = 0;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u); ++i) {
        threads.emplace_back([&] {
            for (size_t p; (p = next++) < programs.size();) {
                if (vl::metal_cpu::buildLibrary(programs[p]->text).library.empty()) {
                    std::fprintf(stderr, "precompile_metal: %s does not compile; the Metal tests say why\n",
                                 programs[p]->name);
                    ++failed;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::printf("precompile_metal: %zu Metal programs, %zu of them compiled\n", programs.size(),
                programs.size() - failed);
    return 0;
}
