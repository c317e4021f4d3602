// What most tests need: a device, frames to render, ways to compare them, files and child processes.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "host/Frame.h"

namespace vl::test {

using host::Frame;
using host::Pixel;

/// What an output holds before a render.
inline constexpr Pixel kUnwritten{-7, -7, -7, -7};

/// One OpenCL context and in-order queue for the whole test program.
const host::OpenCLDevice& device();

/// And one Metal device and queue, of the CPU back end.
const host::MetalDevice& metalDevice();

/// Reproducible noise in all four channels.
Frame noiseFrame(int width, int height, float low = 0, float high = 1, unsigned seed = 1);

/// A frame whose pixels are given by a function of (x, y).
Frame makeFrame(int width, int height, const std::function<Pixel(int, int)>& pixelAt);

Frame opaque(Frame frame);

/// Passes when each channel is within tolerance × max(1, |expected|); a NaN never is.
testing::AssertionResult framesNear(const Frame& actual, const Frame& expected, double tolerance);

/// The status with which an operation's action failed, or kOfxStatOK.
OfxStatus statusOf(const std::function<void()>& operation);

std::vector<std::string> splitText(const std::string& text, char separator);
std::string readText(const std::filesystem::path& path);

/// An empty folder in the build tree that belongs to the running test.
std::filesystem::path scratchFolder();

/// An empty folder of the running test's own, set as HOME. Until a test calls this, HOME is a folder in the build tree.
std::filesystem::path homeOfTest();

struct ProcessResult {
    int exitCode;
    std::string output;  ///< Standard output and standard error together.
};
/// Runs the command to its end; `meanwhile`, where given, runs with the child's process id once it has started.
ProcessResult runProcess(const std::vector<std::string>& command, const std::function<void(int)>& meanwhile = {});

}  // namespace vl::test
