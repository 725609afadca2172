// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

// A page-like picture: paper shading from left to right, a dark square and a line of strokes.
cv::Mat Page()
{
    cv::Mat page(120, 160, CV_8UC3);
    for (int x = 0; x < page.cols; ++x)
        page.col(x).setTo(cv::Scalar(150 + x / 2, 160 + x / 2, 170 + x / 2));
    cv::rectangle(page, cv::Rect(10, 10, 30, 30), cv::Scalar(0, 0, 0), cv::FILLED);
    cv::line(page, cv::Point(60, 80), cv::Point(140, 90), cv::Scalar(40, 30, 200), 3);
    return page;
}

struct ImageFile
{
    const char* extension;
    double largestMeanError; // per channel, in levels of 255
};

void PrintTo(const ImageFile& format, std::ostream* out)
{
    *out << format.extension;
}

class ImageFiles : public testing::TestWithParam<ImageFile>
{
};

} // namespace

// Photos come as JPEG and scans often as PNG: both must decode in every build (on Windows OpenCV
// carries its own libjpeg and libpng), to the picture that was written.
TEST_P(ImageFiles, ReadBackWhatWasWritten)
{
    const ImageFile format = GetParam();
    const std::string path = (std::filesystem::temp_directory_path()
        / (std::string("numora-image-files-test") + format.extension))
                                 .string();
    const cv::Mat page = Page();
    ASSERT_TRUE(cv::imwrite(path, page));
    const cv::Mat read = cv::imread(path, cv::IMREAD_COLOR);
    std::remove(path.c_str());

    ASSERT_FALSE(read.empty()) << path;
    ASSERT_EQ(read.size(), page.size());
    ASSERT_EQ(read.type(), page.type());
    cv::Mat difference;
    cv::absdiff(read, page, difference);
    const cv::Scalar meanError = cv::mean(difference);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_LE(meanError[channel], format.largestMeanError) << "channel " << channel;
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageFiles,
    testing::Values(ImageFile { ".png", 0.0 }, ImageFile { ".jpg", 3.0 }),
    [](const testing::TestParamInfo<ImageFile>& info) {
        return std::string(info.param.extension + 1);
    });
