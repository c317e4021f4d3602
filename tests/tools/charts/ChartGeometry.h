// Where the charts' coordinates fall in a frame, for tests that look for a chart at its place.
#pragma once

#include <algorithm>
#include <cmath>

#include "tests/support/ColorReference.h"
#include "tests/support/TestSupport.h"

namespace vl::test {

/// The picture of aspect ratio `aspect` centred in a frame, between letterbox or pillarbox bars. Chart x runs from 0
/// to 1 across it and chart y from 0 at its top to 1 at its bottom; rows are counted from the top of the frame here.
struct ActivePicture {
    ActivePicture(int width, int height, float aspect) : width(width), height(height), aspect(aspect) {
        letterbox = float(width) / float(height) < aspect;
        const int across = letterbox ? width : int(height * aspect), down = letterbox ? int(width / aspect) : height;
        left = (width - across) / 2, top = (height - down) / 2;
        right = width - left - 1, bottom = height - top - 1;
    }

    bool contains(int column, int rowFromTop) const {
        return column >= left && column <= right && rowFromTop >= top && rowFromTop <= bottom;
    }

    /// The chart position of a pixel.
    std::pair<double, double> positionOf(int column, int rowFromTop) const {
        if (letterbox) {
            const double bar = (height - width / double(aspect)) / 2;
            return {column / (width - 1.0), (rowFromTop - bar + 1) / (height - 2 * bar)};
        }
        const double bar = (width - height * double(aspect)) / 2;
        return {(column - bar + 1) / (width - 2 * bar), rowFromTop / (height - 1.0)};
    }

    /// The pixel nearest to a chart position, as (column, row from the top).
    std::pair<int, int> pixelAt(double x, double y) const {
        const double bar = letterbox ? (height - width / double(aspect)) / 2 : (width - height * double(aspect)) / 2;
        const double column = letterbox ? x * (width - 1.0) : x * (width - 2 * bar) + bar - 1;
        const double row = letterbox ? y * (height - 2 * bar) + bar - 1 : y * (height - 1.0);
        return {std::clamp(int(std::lround(column)), left, right), std::clamp(int(std::lround(row)), top, bottom)};
    }

    /// The pixel of a frame, which runs from its bottom row up, at a chart position.
    const Pixel& at(const Frame& frame, double x, double y) const {
        const auto [column, row] = pixelAt(x, y);
        return frame.at(column, height - 1 - row);
    }

    int width, height;
    float aspect;
    bool letterbox;
    int left, right, top, bottom;
};

inline reference::Vec rgb(const Pixel& p) { return {p[0], p[1], p[2]}; }

/// Passes when each channel is within `tolerance` × max(1, |expected|).
inline testing::AssertionResult colourNear(const reference::Vec& actual, const reference::Vec& expected,
                                           double tolerance) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(actual[c] - expected[c]) <= tolerance * std::max(1.0, std::abs(expected[c]))) continue;
        return testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ") is not ("
                                           << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
    }
    return testing::AssertionSuccess();
}

}  // namespace vl::test
