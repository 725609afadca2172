// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/photo_file.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <opencv2/imgcodecs.hpp>

#include <vector>

namespace numora::grading {
namespace {

// The decoding that keeps a picture of `pixels` under MostPhotoPixels.
int ReducedReading(double pixels)
{
    if (pixels <= MostPhotoPixels)
        return cv::IMREAD_GRAYSCALE;
    if (pixels <= 4 * MostPhotoPixels)
        return cv::IMREAD_REDUCED_GRAYSCALE_2;
    if (pixels <= 16 * MostPhotoPixels)
        return cv::IMREAD_REDUCED_GRAYSCALE_4;
    return cv::IMREAD_REDUCED_GRAYSCALE_8;
}

// The same reduction in colour.
int InColour(int greyReading)
{
    switch (greyReading) {
    case cv::IMREAD_REDUCED_GRAYSCALE_2:
        return cv::IMREAD_REDUCED_COLOR_2;
    case cv::IMREAD_REDUCED_GRAYSCALE_4:
        return cv::IMREAD_REDUCED_COLOR_4;
    case cv::IMREAD_REDUCED_GRAYSCALE_8:
        return cv::IMREAD_REDUCED_COLOR_8;
    default:
        return cv::IMREAD_COLOR;
    }
}

} // namespace

Photo ReadPhoto(const QString& path, bool inColour)
{
    Photo photo;
    const QFileInfo info(path);
    if (!info.exists()) {
        photo.problem = PhotoProblem::Missing;
        return photo;
    }
    if (info.isDir()) {
        photo.problem = PhotoProblem::Folder;
        return photo;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        photo.problem = PhotoProblem::Unreadable;
        return photo;
    }
    // The size from the file's header, before anything is decoded: a photo of 100 MP decoded
    // whole would take 100 MB in grey, and a forged header far more.
    QImageReader header(&file);
    const QSize size = header.size();
    const double pixels = size.isValid() ? double(size.width()) * size.height() : 0;
    file.seek(0);
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) {
        photo.problem
            = file.error() == QFile::NoError ? PhotoProblem::NotAnImage : PhotoProblem::Unreadable;
        return photo;
    }
    const cv::Mat encoded(1, int(bytes.size()), CV_8U, const_cast<char*>(bytes.constData()));
    const int reading = ReducedReading(pixels);
    try {
        photo.grey = cv::imdecode(encoded, reading);
        if (inColour && !photo.grey.empty())
            photo.colour = cv::imdecode(encoded, InColour(reading));
    } catch (const cv::Exception&) {
        photo.grey.release();
    }
    if (photo.grey.empty())
        photo.problem = PhotoProblem::NotAnImage;
    // The marks are placed by the grey picture's pixels.
    if (photo.colour.size() != photo.grey.size())
        photo.colour.release();
    return photo;
}

} // namespace numora::grading
