// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/page_finder.h"

#include "worksheet/sheet_marks.h"

#include <opencv2/imgproc.hpp>
#include <zbar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace numora::grading {
namespace {

// The squares are looked for in a copy this long at most: a corner square is then still 8 px
// or more when the page fills half the picture, and a 12 MP photo is searched in a tenth of
// the time.
constexpr int WorkingSide = 1600;
// The code is read first at this size, then at twice it, then at full size.
constexpr int FirstCodeSide = 1600;
// Beside a corner square, the code is read at this many pixels a module: ZBar reads modules of
// 3 px as well as larger ones, and in a fraction of the time.
constexpr double PixelsPerModule = 3.5;
// A code's module, and the farthest its far corner stands from the centre of the square it is
// printed beside (the largest code, the gap between them and the code's quiet zone), in
// millimetres.
constexpr double ModuleMm = 0.4;
constexpr double CodeReachMm = 37;
// Ink is what is at most this share of the paper's brightness around it.
constexpr double InkShare = 0.6;
// The most square marks tried four by four.
constexpr std::size_t MostMarks = 40;
// A square's size seen may differ from what the other three predict by this factor at most.
constexpr double MarkSizeTolerance = 1.5;
// Below this brightness (of 255) in the brightest part of the picture, nothing can be read.
constexpr int DarkestPaper = 60;
// A code, however blurred, darkens its paper by this share at the least; print beside a corner
// square, the 卷号 or a heading's words, by less.
constexpr double CodeDarkening = 0.25;
// Paper in sight is at least this bright.
constexpr int LeastPaperBrightness = 110;

struct SquareMark
{
    cv::Point2d centre;
    double side = 0;
};

struct CodesSeen
{
    std::vector<std::string> texts;
    std::vector<cv::Point2d> centres;
};

int Odd(int n)
{
    return n % 2 == 1 ? n : n + 1;
}

cv::Mat Resized(const cv::Mat& grey, int longSide)
{
    const double scale = double(longSide) / std::max(grey.cols, grey.rows);
    if (scale >= 1)
        return grey;
    // Halving by whole pixels first is several times faster than one reduction by an odd factor,
    // and averages the same pixels as nearly.
    cv::Mat source = grey;
    while (std::max(source.cols, source.rows) >= 2 * longSide && source.cols % 2 == 0
        && source.rows % 2 == 0) {
        cv::Mat half;
        cv::resize(source, half, cv::Size(source.cols / 2, source.rows / 2), 0, 0, cv::INTER_AREA);
        source = half;
    }
    const double left = double(longSide) / std::max(source.cols, source.rows);
    cv::Mat small;
    // Less than halving left: each pixel then draws on at most two of the source's a side, and
    // a linear blend of them is as good as averaging and several times faster.
    cv::resize(
        source, small, cv::Size(), left, left, left > 0.5 ? cv::INTER_LINEAR : cv::INTER_AREA);
    return small;
}

int Percentile(const cv::Mat& grey, double share)
{
    int histogram[256] = {};
    for (int y = 0; y < grey.rows; ++y) {
        const uchar* row = grey.ptr<uchar>(y);
        for (int x = 0; x < grey.cols; ++x)
            ++histogram[row[x]];
    }
    const double wanted = share * double(grey.total());
    double count = 0;
    for (int level = 0; level < 256; ++level) {
        count += histogram[level];
        if (count >= wanted)
            return level;
    }
    return 255;
}

// The codes that ZBar reads in a grey picture, at any turn. OpenCV as Debian builds it finds
// codes but cannot decode them.
std::vector<std::pair<std::string, cv::Point2d>> DecodedCodes(const cv::Mat& grey)
{
    // In C++, ZBar's header puts its C interface in a namespace.
    using namespace zbar;
    const cv::Mat contiguous = grey.isContinuous() ? grey : grey.clone();
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(contiguous.cols), unsigned(contiguous.rows));
    zbar_image_set_data(image, contiguous.data, contiguous.total(), nullptr);
    std::vector<std::pair<std::string, cv::Point2d>> codes;
    if (zbar_scan_image(scanner, image) > 0) {
        for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol;
             symbol = zbar_symbol_next(symbol)) {
            cv::Point2d centre;
            const unsigned points = zbar_symbol_get_loc_size(symbol);
            for (unsigned i = 0; i < points; ++i)
                centre += cv::Point2d(
                    zbar_symbol_get_loc_x(symbol, i), zbar_symbol_get_loc_y(symbol, i));
            if (points > 0)
                centre /= double(points);
            codes.emplace_back(
                std::string(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol)),
                centre);
        }
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return codes;
}

// The ways a grey picture is given to ZBar, each tried only when those before read nothing.
enum class CodeLook {
    AsItIs,
    // ZBar's own black and white loses a blurred code's modules; sharpened, it keeps them.
    Sharpened,
    // In ZBar's stead, black and white over `blackWhiteReach` pixels.
    BlackAndWhite,
};
constexpr CodeLook CodeLooks[] = { CodeLook::AsItIs, CodeLook::Sharpened, CodeLook::BlackAndWhite };

std::vector<std::pair<std::string, cv::Point2d>> DecodedCodes(
    const cv::Mat& grey, CodeLook look, int blackWhiteReach)
{
    if (look == CodeLook::Sharpened) {
        cv::Mat soft;
        cv::GaussianBlur(grey, soft, cv::Size(), 2);
        cv::Mat sharp;
        cv::addWeighted(grey, 2.5, soft, -1.5, 0, sharp);
        return DecodedCodes(sharp);
    }
    if (look == CodeLook::BlackAndWhite) {
        cv::Mat blackWhite;
        cv::adaptiveThreshold(grey, blackWhite, 255, cv::ADAPTIVE_THRESH_GAUSSIAN_C,
            cv::THRESH_BINARY, Odd(blackWhiteReach), 0);
        return DecodedCodes(blackWhite);
    }
    return DecodedCodes(grey);
}

// Every code in the picture: small copies first, since a code fills a good part of them and
// reading one takes a fraction of the time.
CodesSeen ReadCodes(const cv::Mat& grey)
{
    CodesSeen seen;
    const int longest = std::max(grey.cols, grey.rows);
    for (int side = FirstCodeSide;; side *= 2) {
        const cv::Mat scaled = Resized(grey, side);
        const double scale = double(scaled.cols) / grey.cols;
        for (const CodeLook look : CodeLooks) {
            for (const auto& [text, centre] :
                DecodedCodes(scaled, look, std::max(scaled.cols, scaled.rows) / 60)) {
                seen.texts.push_back(text);
                seen.centres.push_back(centre / scale);
            }
            if (!seen.texts.empty())
                break;
        }
        if (!seen.texts.empty() || side >= longest)
            break;
    }
    if (seen.texts.empty() && longest <= 2 * FirstCodeSide) {
        // A small picture's code may have two pixels a module or fewer, which ZBar reads better
        // enlarged.
        cv::Mat enlarged;
        cv::resize(grey, enlarged, cv::Size(), 2, 2, cv::INTER_CUBIC);
        for (const auto& [text, centre] : DecodedCodes(enlarged)) {
            seen.texts.push_back(text);
            seen.centres.push_back(centre / 2);
        }
    }
    return seen;
}

// Solid dark squares: blobs of ink, four-cornered, filled, about as wide as high.
std::vector<SquareMark> SolidSquares(const cv::Mat& small)
{
    const int longSide = std::max(small.cols, small.rows);
    // The paper's own brightness, under shadows and uneven light: the brightest near each point,
    // over a reach wider than a corner square, so that the squares themselves vanish from it.
    const int reach = Odd(std::max(15, longSide / 25));
    cv::Mat paper;
    cv::dilate(small, paper, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(reach, reach)));
    cv::blur(paper, paper, cv::Size(reach, reach));
    cv::Mat inkLevel;
    paper.convertTo(inkLevel, CV_8U, InkShare);
    const cv::Mat ink = (small < inkLevel) & (paper > DarkestPaper / 2);

    // The table around the paper is darker than the paper too: a ring of ink with the page in
    // its hole, whose blobs are then outer outlines still.
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(ink, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
    const double largest = double(longSide) / 12;
    std::vector<SquareMark> marks;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        const std::vector<cv::Point>& contour = contours[i];
        if (hierarchy[i][3] >= 0)
            continue;
        const double area = cv::contourArea(contour);
        if (area < 25 || area > largest * largest)
            continue;
        std::vector<cv::Point> corners;
        cv::approxPolyDP(contour, corners, 0.06 * cv::arcLength(contour, true), true);
        if (corners.size() != 4 || !cv::isContourConvex(corners))
            continue;
        double shortest = 1e9;
        double longest = 0;
        for (int i = 0; i < 4; ++i) {
            const double length = cv::norm(corners[i] - corners[(i + 1) % 4]);
            shortest = std::min(shortest, length);
            longest = std::max(longest, length);
        }
        if (longest > 1.8 * shortest)
            continue;
        const cv::Rect box = cv::boundingRect(contour);
        cv::Mat inside = cv::Mat::zeros(box.size(), CV_8U);
        std::vector<cv::Point> shifted;
        for (const cv::Point& corner : corners)
            shifted.push_back(corner - box.tl());
        cv::fillConvexPoly(inside, shifted, cv::Scalar(255));
        const int within = cv::countNonZero(inside);
        const int inked = cv::countNonZero(inside & ink(box));
        if (within == 0 || inked < 0.9 * within)
            continue;
        const cv::Moments moments = cv::moments(contour);
        if (moments.m00 <= 0)
            continue;
        marks.push_back(
            { cv::Point2d(moments.m10 / moments.m00, moments.m01 / moments.m00), std::sqrt(area) });
    }
    return marks;
}

std::array<cv::Point2f, 4> MarkCentresMm()
{
    std::array<cv::Point2f, 4> centres;
    for (int corner = 0; corner < 4; ++corner)
        centres[corner] = cv::Point2f(
            float(sheet_marks::MarkCentreX(corner)), float(sheet_marks::MarkCentreY(corner)));
    return centres;
}

cv::Point2d Mapped(const cv::Matx33d& homography, cv::Point2d point)
{
    const cv::Vec3d mapped = homography * cv::Vec3d(point.x, point.y, 1);
    return cv::Point2d(mapped[0] / mapped[2], mapped[1] / mapped[2]);
}

// The side, in the picture, of a corner square of the paper where `homography` puts it.
double PredictedSide(const cv::Matx33d& homography, int corner)
{
    const double half = sheet_marks::MarkSize / 2;
    const cv::Point2d centre(sheet_marks::MarkCentreX(corner), sheet_marks::MarkCentreY(corner));
    std::vector<cv::Point2f> seen;
    for (const cv::Point2d offset : { cv::Point2d(-half, -half), cv::Point2d(half, -half),
             cv::Point2d(half, half), cv::Point2d(-half, half) })
        seen.push_back(cv::Point2f(Mapped(homography, centre + offset)));
    return std::sqrt(std::abs(cv::contourArea(seen)));
}

struct PageCorners
{
    /// The marks at the paper's corners 0 to 3 (sheet_marks.h).
    std::array<SquareMark, 4> marks;
    cv::Matx33d paperToImage;
};

// The four marks that stand as a sheet's corner squares do: one each side of the code's
// corner, each as large as the others make it be.
std::optional<PageCorners> CornerSquares(
    std::vector<SquareMark> marks, const std::optional<cv::Point2d>& code)
{
    std::sort(marks.begin(), marks.end(),
        [](const SquareMark& a, const SquareMark& b) { return a.side > b.side; });
    if (marks.size() > MostMarks)
        marks.resize(MostMarks);
    const std::array<cv::Point2f, 4> paper = MarkCentresMm();
    std::optional<PageCorners> best;
    double bestMisfit = 1e9;
    const std::size_t n = marks.size();
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            for (std::size_t c = b + 1; c < n; ++c) {
                for (std::size_t d = c + 1; d < n; ++d) {
                    std::array<SquareMark, 4> four = { marks[a], marks[b], marks[c], marks[d] };
                    if (marks[a].side > 1.8 * marks[d].side)
                        continue;
                    cv::Point2d middle;
                    for (const SquareMark& mark : four)
                        middle += mark.centre / 4.0;
                    // Clockwise on the picture, whose y grows downwards, as the paper's corners go.
                    std::sort(four.begin(), four.end(),
                        [middle](const SquareMark& p, const SquareMark& q) {
                            return std::atan2(p.centre.y - middle.y, p.centre.x - middle.x)
                                < std::atan2(q.centre.y - middle.y, q.centre.x - middle.x);
                        });
                    std::vector<cv::Point2f> outline;
                    for (const SquareMark& mark : four)
                        outline.push_back(cv::Point2f(mark.centre));
                    if (!cv::isContourConvex(outline)
                        || cv::contourArea(outline) < 500 * marks[d].side * marks[d].side)
                        continue;
                    int bottomRight = 0;
                    if (code) {
                        for (int i = 1; i < 4; ++i)
                            if (cv::norm(four[i].centre - *code)
                                < cv::norm(four[bottomRight].centre - *code))
                                bottomRight = i;
                    }
                    std::array<SquareMark, 4> ordered;
                    std::array<cv::Point2f, 4> seen;
                    for (int corner = 0; corner < 4; ++corner) {
                        ordered[corner] = four[(bottomRight + corner + 2) % 4];
                        seen[corner] = cv::Point2f(ordered[corner].centre);
                    }
                    const cv::Matx33d homography(
                        cv::getPerspectiveTransform(paper.data(), seen.data()));
                    double misfit = 0;
                    for (int corner = 0; corner < 4; ++corner) {
                        const double off = std::abs(
                            std::log(ordered[corner].side / PredictedSide(homography, corner)));
                        misfit = std::max(misfit, off);
                    }
                    if (misfit > std::log(MarkSizeTolerance) || misfit >= bestMisfit)
                        continue;
                    if (code) {
                        const cv::Point2d onPaper = Mapped(homography.inv(), *code);
                        if (onPaper.x < sheet_marks::PaperWidth / 2
                            || onPaper.x > sheet_marks::PaperWidth
                            || onPaper.y < sheet_marks::PaperHeight / 2
                            || onPaper.y > sheet_marks::PaperHeight)
                            continue;
                    }
                    bestMisfit = misfit;
                    best = PageCorners { ordered, homography };
                }
            }
        }
    }
    return best;
}

// The code read beside one of the four squares, in the full-size picture's pixels. The squares'
// order is not known without the code, so each is looked at, all round it, the darkest
// surroundings first, and each way of looking is tried beside every square before the next. A
// crop is searched in a fraction of the whole picture's time, at a scale made from the square's
// size.
CodesSeen CodesBesideCorners(const cv::Mat& grey, const PageCorners& corners, double scale)
{
    struct Crop
    {
        // The part of the picture, and the same at the code's size once looked at.
        cv::Mat seen;
        cv::Mat grey;
        cv::Point2d topLeft;
        double zoom = 1;
        double darkShare = 0;
    };
    std::vector<Crop> crops;
    for (int corner = 0; corner < 4; ++corner) {
        const SquareMark& mark = corners.marks[corner];
        const double pixelsPerMm = mark.side / scale / sheet_marks::MarkSize;
        const cv::Point2d centre = mark.centre / scale;
        // The code lies inwards of its square, between the paper's two edges that meet there,
        // which run towards the neighbouring squares.
        const auto towards = [&](int neighbour) {
            const cv::Point2d along = corners.marks[neighbour].centre - mark.centre;
            return along / std::max(1e-9, cv::norm(along)) * pixelsPerMm;
        };
        const cv::Point2d alongOne = towards((corner + 1) % 4),
                          alongOther = towards((corner + 3) % 4);
        std::vector<cv::Point2f> zone;
        for (const double one : { -sheet_marks::MarkSize, CodeReachMm })
            for (const double other : { -sheet_marks::MarkSize, CodeReachMm })
                zone.push_back(cv::Point2f(centre + one * alongOne + other * alongOther));
        const cv::Rect around = cv::boundingRect(zone) & cv::Rect(0, 0, grey.cols, grey.rows);
        if (around.width < 8 || around.height < 8)
            continue;
        Crop crop;
        // The code's modules are dark on the paper; a corner's print and shade are mostly not.
        const cv::Mat seen = grey(around);
        crop.darkShare = double(cv::countNonZero(seen < InkShare * Percentile(seen, 0.95)))
            / double(around.area());
        // Enlarged twice at most: a code of fewer pixels a module is left to the whole picture's
        // look.
        crop.zoom = std::min(2.0, PixelsPerModule / (ModuleMm * pixelsPerMm));
        crop.seen = seen;
        crop.topLeft = cv::Point2d(around.tl());
        crops.push_back(std::move(crop));
    }
    std::sort(crops.begin(), crops.end(),
        [](const Crop& a, const Crop& b) { return a.darkShare > b.darkShare; });
    // Brought to the code's size only when looked at: the first is most often the code's.
    const auto zoomed = [](Crop& crop) {
        if (!crop.grey.empty())
            return;
        if (crop.zoom > 0.9 && crop.zoom < 1.1) {
            crop.zoom = 1;
            crop.grey = crop.seen;
        } else {
            cv::resize(crop.seen, crop.grey, cv::Size(), crop.zoom, crop.zoom,
                crop.zoom < 1 ? cv::INTER_AREA : cv::INTER_CUBIC);
        }
    };
    CodesSeen seen;
    for (const CodeLook look : CodeLooks)
        for (Crop& crop : crops) {
            zoomed(crop);
            for (const auto& [text, at] : DecodedCodes(crop.grey, look, int(7 * PixelsPerModule))) {
                seen.texts.push_back(text);
                seen.centres.push_back(at / crop.zoom + crop.topLeft);
            }
            if (!seen.texts.empty())
                return seen;
        }
    return seen;
}

// A square's centre to a fraction of a pixel, from the full-size picture: the centre of the
// dark blob it makes, cut at halfway between its ink and the paper around it, which blur and
// uneven light move least.
cv::Point2d SharpCentre(const cv::Mat& grey, const SquareMark& mark)
{
    const int reach = int(std::ceil(mark.side * 1.2)) + 2;
    const cv::Rect around = cv::Rect(int(mark.centre.x) - reach, int(mark.centre.y) - reach,
                                2 * reach + 1, 2 * reach + 1)
        & cv::Rect(0, 0, grey.cols, grey.rows);
    if (around.area() == 0)
        return mark.centre;
    const cv::Mat part = grey(around);
    const int ink = Percentile(part, 0.05);
    const int paper = Percentile(part, 0.95);
    cv::Mat dark = part < (ink + paper) / 2;
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    cv::connectedComponentsWithStats(dark, labels, stats, centroids, 8);
    const cv::Point inPart = cv::Point(mark.centre) - around.tl();
    if (!cv::Rect(0, 0, part.cols, part.rows).contains(inPart))
        return mark.centre;
    const int label = labels.at<int>(inPart);
    if (label == 0)
        return mark.centre;
    const cv::Mat blob = labels == label;
    const cv::Moments moments = cv::moments(blob, true);
    return cv::Point2d(moments.m10 / moments.m00, moments.m01 / moments.m00)
        + cv::Point2d(around.tl());
}

// Is there a sheet of paper in the picture at all: a large bright patch.
bool PaperInSight(const cv::Mat& small)
{
    cv::Mat bright;
    const double level = cv::threshold(small, bright, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    // A table darker than paper ever is, even under a lamp, is split into dark and less dark.
    if (level < LeastPaperBrightness)
        cv::threshold(small, bright, LeastPaperBrightness, 255, cv::THRESH_BINARY);
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    const int count = cv::connectedComponentsWithStats(bright, labels, stats, centroids, 4);
    for (int label = 1; label < count; ++label)
        if (stats.at<int>(label, cv::CC_STAT_AREA) > 0.1 * double(small.total()))
            return true;
    return false;
}

// Marks like the page's corner squares beyond the paper: another sheet beside this one, whose
// code was not read.
bool AnotherSheet(const std::vector<SquareMark>& marks, const PageCorners& page)
{
    double side = 0;
    for (const SquareMark& mark : page.marks)
        side += mark.side / 4;
    const cv::Matx33d back = page.paperToImage.inv();
    const cv::Rect2d paper(-5, -5, sheet_marks::PaperWidth + 10, sheet_marks::PaperHeight + 10);
    int beyond = 0;
    for (const SquareMark& mark : marks)
        if (std::abs(std::log(mark.side / side)) < std::log(1.3)
            && !paper.contains(Mapped(back, mark.centre)))
            ++beyond;
    return beyond >= 2;
}

// Two marks or more of a size: corner squares of a page whose code is out of the picture.
bool LikeCornerSquares(const std::vector<SquareMark>& marks)
{
    for (std::size_t a = 0; a < marks.size(); ++a)
        for (std::size_t b = a + 1; b < marks.size(); ++b)
            if (std::max(marks[a].side, marks[b].side)
                    < 1.3 * std::min(marks[a].side, marks[b].side)
                && cv::norm(marks[a].centre - marks[b].centre) > 20 * marks[a].side)
                return true;
    return false;
}

// Whether something as dark as a code, read or not, stands beside one of the corner squares,
// where a sheet's code is printed: without one, a sheet found by its squares was printed without
// a code rather than photographed too blurred to read it. The squares' order is not known
// without the code, so every corner is looked at, towards both of its neighbours; the look
// stays well inside the smallest code, of 15 mm beside its square, however the order is wrong.
bool DarkBesideACorner(const cv::Mat& small, const PageCorners& corners)
{
    FoundPage seen;
    seen.grey = small;
    seen.paperToImage = corners.paperToImage;
    constexpr double PixelsPerMm = 4;
    const double half = sheet_marks::MarkSize / 2;
    for (int corner = 0; corner < 4; ++corner) {
        const double x = sheet_marks::MarkCentreX(corner);
        const double y = sheet_marks::MarkCentreY(corner);
        const double inwardX = x < sheet_marks::PaperWidth / 2 ? 1 : -1;
        const double inwardY = y < sheet_marks::PaperHeight / 2 ? 1 : -1;
        const auto span = [](double from, double to) {
            return std::pair(std::min(from, to), std::abs(to - from));
        };
        const auto [nearX, nearWidth] = span(x - inwardX * half, x + inwardX * 25);
        const auto [nearY, nearHeight] = span(y - inwardY * half, y + inwardY * 25);
        const int paper = Percentile(
            CutOutPaper(seen, { nearX, nearY, nearWidth, nearHeight }, PixelsPerMm), 0.9);
        for (const bool alongX : { true, false }) {
            // From 4 to 12 mm beyond the square's inner side, from 1 to 9 mm in from its outer one.
            const double alongFrom = (alongX ? inwardX : inwardY) * (half + 4);
            const double alongTo = (alongX ? inwardX : inwardY) * (half + 12);
            const double acrossFrom = -(alongX ? inwardY : inwardX) * (half - 1);
            const double acrossTo = (alongX ? inwardY : inwardX) * (9 - half);
            const auto [along, alongLength] = span(alongFrom, alongTo);
            const auto [across, acrossLength] = span(acrossFrom, acrossTo);
            const cv::Rect2d block = alongX
                ? cv::Rect2d(x + along, y + across, alongLength, acrossLength)
                : cv::Rect2d(x + across, y + along, acrossLength, alongLength);
            const double brightness = cv::mean(CutOutPaper(seen, block, PixelsPerMm))[0];
            if (paper > 0 && brightness < (1 - CodeDarkening) * paper)
                return true;
        }
    }
    return false;
}

} // namespace

FoundPage FindPage(const cv::Mat& picture)
{
    FoundPage page;
    if (picture.empty())
        return page;
    if (picture.channels() == 1)
        page.grey = picture;
    else
        cv::cvtColor(
            picture, page.grey, picture.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);

    const cv::Mat small = Resized(page.grey, WorkingSide);
    const double scale = double(small.cols) / page.grey.cols;
    if (Percentile(small, 0.99) < DarkestPaper) {
        page.outcome = PageOutcome::Unclear;
        return page;
    }

    // The squares first, in the shared small copy; then the code beside them, and only when none
    // is read there, the code anywhere in the picture.
    const std::vector<SquareMark> marks = SolidSquares(small);
    const std::optional<PageCorners> unordered = CornerSquares(marks, std::nullopt);
    CodesSeen codes;
    if (unordered)
        codes = CodesBesideCorners(page.grey, *unordered, scale);
    if (codes.texts.empty())
        codes = ReadCodes(page.grey);
    if (codes.texts.size() > 1) {
        page.outcome = PageOutcome::TwoPages;
        return page;
    }
    std::optional<cv::Point2d> code;
    if (!codes.texts.empty())
        code = codes.centres.front() * scale;

    // With the code, the squares are put in order; the four found without it are tried first.
    std::optional<PageCorners> corners = unordered;
    if (code) {
        if (unordered)
            corners = CornerSquares({ unordered->marks.begin(), unordered->marks.end() }, code);
        if (!corners)
            corners = CornerSquares(marks, code);
    }
    if (!code) {
        if (corners && DarkBesideACorner(small, *corners))
            page.outcome = PageOutcome::Unclear;
        else if (corners)
            page.outcome = PageOutcome::NoCode;
        else if (LikeCornerSquares(marks))
            page.outcome = PageOutcome::HalfPage;
        else if (PaperInSight(small))
            page.outcome = PageOutcome::NoCode;
        else
            page.outcome = PageOutcome::NoSheet;
        return page;
    }
    if (!corners) {
        page.outcome = PageOutcome::HalfPage;
        return page;
    }
    if (AnotherSheet(marks, *corners)) {
        page.outcome = PageOutcome::TwoPages;
        return page;
    }

    const std::array<cv::Point2f, 4> paper = MarkCentresMm();
    std::array<cv::Point2f, 4> seen;
    for (int corner = 0; corner < 4; ++corner) {
        SquareMark mark = corners->marks[corner];
        mark.centre = mark.centre / scale;
        mark.side /= scale;
        seen[corner] = cv::Point2f(SharpCentre(page.grey, mark));
    }
    page.paperToImage = cv::Matx33d(cv::getPerspectiveTransform(paper.data(), seen.data()));
    page.code = codes.texts.front();
    page.outcome = PageOutcome::Found;
    return page;
}

cv::Mat CutOutPaper(const FoundPage& page, const cv::Rect2d& millimetres, double pixelsPerMm)
{
    const cv::Size size(std::max(1, int(std::lround(millimetres.width * pixelsPerMm))),
        std::max(1, int(std::lround(millimetres.height * pixelsPerMm))));
    // From a cut-out's pixel to the paper, the pixel's centre to its place in millimetres.
    const cv::Matx33d cutToPaper(1 / pixelsPerMm, 0, millimetres.x + 0.5 / pixelsPerMm, 0,
        1 / pixelsPerMm, millimetres.y + 0.5 / pixelsPerMm, 0, 0, 1);
    cv::Mat cut;
    if (page.grey.empty())
        return cv::Mat(size, CV_8U, cv::Scalar(255));
    cv::warpPerspective(page.grey, cut, cv::Mat(page.paperToImage * cutToPaper), size,
        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, cv::Scalar(255));
    return cut;
}

} // namespace numora::grading
