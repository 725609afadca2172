// SPDX-License-Identifier: GPL-3.0-or-later
#include "filled_sheet.h"

#include "grading/sheet_grader.h"
#include "worksheet/design_command.h"
#include "worksheet/design_pages.h"
#include "worksheet/paper_number.h"
#include "worksheet/sheet_marks.h"
#include "worksheet/worksheet_painter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <utility>

namespace filled_sheet {
namespace {

// Handwriting fonts with all ten digits, from Debian's fonts-dkg-handwriting, fonts-breip,
// fonts-seto, fonts-yozvox-yozfont and fonts-kristi: the writers of scripts/make-answer-images.
const char* const HandwritingFonts[] = {
    "/usr/share/fonts/truetype/fifthhorseman/dkg.ttf",
    "/usr/share/fonts/truetype/fifthhorseman/dkgIt.ttf",
    "/usr/share/fonts/truetype/breip/Breip.ttf",
    "/usr/share/fonts/truetype/seto/setofont.ttf",
    "/usr/share/fonts/truetype/yozvox-yozfont/YOzRN_.ttf",
    "/usr/share/fonts/truetype/kristi/Kristi.ttf",
};

const std::vector<QRawFont>& Handwriting()
{
    // Loaded once, on the first call, and kept in list order. Files that are absent are passed
    // over, so the fonts installed decide which hand a given seed picks.
    static const std::vector<QRawFont> fonts = [] {
        std::vector<QRawFont> loaded;
        for (const char* file : HandwritingFonts) {
            QRawFont font(QString::fromUtf8(file), 100);
            if (font.isValid())
                loaded.push_back(font);
        }
        return loaded;
    }();
    // One usable font is enough. With none the call throws, and so does each later call, because
    // the check stands outside the initializer.
    if (fonts.empty())
        throw std::runtime_error("no handwriting fonts: install fonts-dkg-handwriting, "
                                 "fonts-breip, fonts-seto, fonts-yozvox-yozfont, fonts-kristi");
    return fonts;
}

using Random = std::mt19937_64;

double Uniform(Random& random, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random);
}

int Pick(Random& random, int count)
{
    // Gives 0 to count - 1, so `count` must be at least 1.
    return std::uniform_int_distribution<int>(0, count - 1)(random);
}

// Another number than `expected`, as a pupil gets it wrong: a digit miswritten, one dropped or
// added, or a decimal point forgotten.
std::string WrongAnswer(const std::string& expected, Random& random)
{
    // Draws again until the result is well formed and differs as a number. `expected` must not be
    // empty, since a position in it is picked; FillIn skips places without an expected answer.
    for (;;) {
        std::string wrong = expected;
        // 0 drops a digit, 1 inserts one from 1 to 9, 2 removes the decimal point and 3 replaces a
        // digit. Way 0 on a single digit and way 2 without a point fall through to replacing: "7"
        // can become "4" but never an empty string.
        const int way = Pick(random, 4);
        const std::size_t at = std::size_t(Pick(random, int(wrong.size())));
        if (way == 0 && wrong.size() > 1 && wrong[at] != '.')
            wrong.erase(at, 1);
        else if (way == 1)
            wrong.insert(at, 1, char('1' + Pick(random, 9)));
        else if (way == 2 && wrong.find('.') != std::string::npos)
            wrong.erase(wrong.find('.'), 1);
        else if (wrong[at] != '.')
            wrong[at] = char('0' + Pick(random, 10));
        // Dropping the 1 of "1.5" leaves ".5", which is not kept.
        if (wrong.front() == '.' || wrong.back() == '.')
            continue;
        // A replaced digit may come out as the one it was, and a pick that hits the point may
        // change nothing. Such results are thrown away here, because FillIn records the problem as
        // wrong on the strength of this answer.
        if (!numora::grading::SameNumber(wrong, expected))
            return wrong;
    }
}

// `text` in one handwriting font, `height` pixels high for a digit, its baseline's left end at
// the origin: each digit turned, slanted and squeezed a little, set a little above or below the
// line, apart from the next or touching it.
QPainterPath WrittenNumber(
    const QRawFont& font, const std::string& text, double height, Random& random)
{
    // `x` is where the next character starts. The baseline is y = 0, and heights above it are
    // negative because y grows downwards.
    QPainterPath number;
    double x = 0;
    for (const char character : text) {
        if (character == '.') {
            // The centre stands one radius above the baseline, so the dot rests on it. For digits
            // 100 pixels high the radius is 5 to 8 pixels.
            const double radius = height * Uniform(random, 0.05, 0.08);
            x += height * Uniform(random, 0.1, 0.25);
            number.addEllipse(QPointF(x + radius, -radius), radius, radius);
            x += 2 * radius + height * Uniform(random, 0.1, 0.25);
            continue;
        }
        const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(character)));
        QPainterPath glyph = font.pathForGlyph(glyphs.value(0));
        const QRectF bounds = glyph.boundingRect();
        // An outline without area would make the scale below divide by zero; it is left out and
        // takes no room.
        if (bounds.isEmpty())
            continue;
        // Measured against the outline's own height, so neither the font's size of 100 nor its
        // proportions affect how high the digit comes out.
        const double scale = height * Uniform(random, 0.9, 1.1) / bounds.height();
        // QTransform applies the last call first: the glyph is centred on the origin, then scaled,
        // slanted and turned. Centring has to come first so that it turns about its own middle.
        QTransform shape;
        shape.rotate(Uniform(random, -8, 8));
        shape.shear(Uniform(random, -0.25, 0.25), 0);
        shape.scale(scale * Uniform(random, 0.85, 1.15), scale);
        shape.translate(-bounds.center().x(), -bounds.center().y());
        glyph = shape.map(glyph);
        // Turning and slanting change the extent, so the box is measured again before the digit's
        // left side is set at `x` and its foot near the baseline.
        const QRectF turned = glyph.boundingRect();
        const double lift = height * Uniform(random, -0.06, 0.06);
        glyph.translate(x - turned.left(), -turned.bottom() + lift);
        number.addPath(glyph);
        // A negative gap, down to -0.08 of the height, lets neighbouring digits touch or overlap.
        x += turned.width() + height * Uniform(random, -0.08, 0.35);
    }
    return number;
}

// The widest room without print in `area` of the printed paper, in pixels: between a blank's
// brackets, after a problem's "=", under a 竖式's rule. Rules across the place do not divide it.
cv::Rect FreeRoom(const cv::Mat& printed, const cv::Rect& area)
{
    // The mask is nonzero where the paper is darker than 160, and its coordinates start at the
    // area's corner, not the paper's.
    const cv::Mat ink = printed(area) < 160;
    std::vector<int> rowInk(std::size_t(area.height), 0);
    for (int y = 0; y < area.height; ++y)
        rowInk[std::size_t(y)] = cv::countNonZero(ink.row(y));
    // A row inked over more than half its width counts as a rule. Without this exception a single
    // line across the place would leave no column free.
    const auto rule = [&](int y) { return rowInk[std::size_t(y)] > area.width / 2; };
    // The longest run of `free` among `count` positions.
    const auto widest = [](int count, const auto& free) {
        // Returns start and length. If positions 0, 1, 3, 4 and 5 of six are free, the result is 3
        // and 3; of equal runs the first is kept, and with nothing free it is 0 and 0.
        int best = 0, bestLength = 0;
        for (int start = 0; start < count;) {
            int end = start;
            while (end < count && free(end))
                ++end;
            if (end - start > bestLength) {
                best = start;
                bestLength = end - start;
            }
            start = end + 1;
        }
        return std::pair(best, bestLength);
    };
    // Columns come first, over the full height and ignoring rules; the rows are then judged within
    // those columns alone, so brackets at the sides do not block them.
    const auto [left, width] = widest(area.width, [&](int x) {
        for (int y = 0; y < area.height; ++y)
            if (!rule(y) && ink.at<uchar>(y, x))
                return false;
        return true;
    });
    // Here a rule does end a run, so the writing lands above or below it. When no column was free,
    // one column is still tested to keep the range from being empty.
    const auto [top, height] = widest(area.height, [&](int y) {
        return !rule(y)
            && cv::countNonZero(ink.row(y).colRange(left, left + std::max(1, width))) == 0;
    });
    // Shifted back to the paper's coordinates. The width or height can be 0, which Write answers
    // by taking the whole area.
    return { area.x + left, area.y + top, width, height };
}

// Writes `text` into the room free of print in `place` (millimetres) of the paper painted at
// `pixelsPerMm`.
void Write(QPainter& painter, const cv::Mat& printed, const std::string& text, const QRectF& place,
    double pixelsPerMm, Random& random)
{
    const std::vector<QRawFont>& fonts = Handwriting();
    // One font for each call: the digits of a number share a hand, while the next place may get
    // another.
    const QRawFont& font = fonts[std::size_t(Pick(random, int(fonts.size())))];
    // Clipped to the paper, because taking a view that reaches outside an image throws.
    const cv::Rect area = cv::Rect(int(place.x() * pixelsPerMm), int(place.y() * pixelsPerMm),
                              int(place.width() * pixelsPerMm), int(place.height() * pixelsPerMm))
        & cv::Rect(0, 0, printed.cols, printed.rows);
    cv::Rect room = FreeRoom(printed, area);
    // Print all over the place: written over it.
    if (room.width < 3 * pixelsPerMm || room.height < 3 * pixelsPerMm)
        room = area;
    // Digits of 4 to 7 mm, smaller where the room is low.
    const double height = std::min(Uniform(random, 4, 7) * pixelsPerMm, room.height * 0.75);
    // In a room 8 mm high the digits are asked for at no more than 6 mm, three quarters of it,
    // whatever size was drawn.
    QPainterPath number = WrittenNumber(font, text, height, random);
    QRectF bounds = number.boundingRect();
    // Smaller again where the room is narrow.
    if (bounds.width() > room.width * 0.85) {
        // The same factor both ways keeps the digits' proportions. The bounds are taken again
        // because scaling about the origin also moves the path.
        const double shrink = room.width * 0.85 / bounds.width();
        number = QTransform::fromScale(shrink, shrink).map(number);
        bounds = number.boundingRect();
    }
    // Anywhere in the room, a little off its middle height.
    const double spare = std::max(0.0, room.width - bounds.width());
    // The number fills at most 85% of the room, so at least 15% is spare, and some of that is left
    // on either side.
    const double left = room.x + spare * Uniform(random, 0.15, 0.85);
    const double middle = room.y + room.height * Uniform(random, 0.42, 0.58);
    number.translate(left - bounds.left(), middle - bounds.center().y());
    // Four answers in ten are in pencil, with greys of 70 to 119; the others are in pen, 10 to 59.
    const bool pencil = Uniform(random, 0, 1) < 0.4;
    const int grey = pencil ? int(Uniform(random, 70, 120)) : int(Uniform(random, 10, 60));
    painter.setBrush(QColor(grey, grey, grey));
    // The outline thickens the strokes by up to 5% of the digit height. Below 1.5%, about three
    // answers in ten, the glyph is only filled.
    const double stroke = height * Uniform(random, 0, 0.05);
    painter.setPen(stroke > height * 0.015 ? QPen(QColor(grey, grey, grey), stroke) : Qt::NoPen);
    painter.drawPath(number);
}

} // namespace

numora::worksheet::Design Preset(const QString& name)
{
    return PresetDesign(name);
}

PrintedPaper Print(
    const numora::worksheet::Design& design, std::uint64_t seed, double pixelsPerMm, bool withCode)
{
    const PaperNumber number { seed, 1 };
    std::vector<WorksheetPage> pages
        = DesignWorksheetPages(design, ComposeFromPaperNumber(design, 1, number));
    // The sheet code is read from the page only after the papers are numbered.
    NumberPapers(pages, 1, number);
    WorksheetPage& page = pages.front();
    PrintedPaper printed;
    printed.pixelsPerMm = pixelsPerMm;
    printed.code = page.sheetCode;
    // The places and expected answers come from the code itself, not from the composed page, so
    // the tests compare against what the code describes.
    printed.sheet = RebuildPrintedSheet(page.sheetCode);
    // Cleared after the sheet is rebuilt: a paper printed without a code still has its places and
    // answers in `printed.sheet`.
    if (!withCode) {
        page.sheetCode.clear();
        printed.code.clear();
    }
    QImage image(int(std::lround(sheet_marks::PaperWidth * pixelsPerMm)),
        int(std::lround(sheet_marks::PaperHeight * pixelsPerMm)), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintWorksheetPaper(painter, QRectF(QPointF(0, 0), QSizeF(image.size())), page);
    painter.end();
    // The matrix first only borrows the QImage's memory, so it is cloned to outlive the image. The
    // row length is passed because QImage pads its rows to multiples of four bytes.
    printed.paper = cv::Mat(
        image.height(), image.width(), CV_8U, image.bits(), std::size_t(image.bytesPerLine()))
                        .clone();
    return printed;
}

FilledSheet FillIn(const PrintedPaper& printed, const Pupil& pupil)
{
    Random random(pupil.seed);
    FilledSheet filled;
    filled.printed = printed;
    // Copying a `cv::Mat` shares its pixels; without the clone the writing would also appear on
    // the caller's blank sheet.
    filled.printed.paper = printed.paper.clone();
    const std::vector<AnswerPlace>& places = printed.sheet.places;
    // Parallel to `places`: an entry stays an empty string where nothing is written.
    filled.written.resize(places.size());
    // The QImage wraps the cloned pixels without copying, so painting writes straight into
    // `filled.printed.paper`, which must not be reallocated while the painter is active.
    QImage image(filled.printed.paper.data, filled.printed.paper.cols, filled.printed.paper.rows,
        int(filled.printed.paper.step), QImage::Format_Grayscale8);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Neighbouring places with the same section and index are the parts of one problem. Each round
    // handles one such group, `first` up to but not including `end`.
    for (std::size_t first = 0; first < places.size();) {
        std::size_t end = first + 1;
        while (end < places.size() && places[end].section == places[first].section
            && places[end].index == places[first].index)
            ++end;
        FilledSheet::Problem problem { places[first].section, places[first].index, Truth::Right };
        // One draw decides the whole problem. With shares of 0.1 empty and 0.2 wrong, 0.05 leaves
        // it empty, 0.25 makes it wrong and 0.6 right.
        const double chance = Uniform(random, 0, 1);
        const bool empty = chance < pupil.emptyShare;
        const bool wrong = !empty && chance < pupil.emptyShare + pupil.wrongShare;
        // Only one part of a wrong problem is miswritten. The pick is made for every problem, so
        // it uses up random numbers even when the answer is right.
        const std::size_t wrongPart = first + std::size_t(Pick(random, int(end - first)));
        for (std::size_t i = first; i < end; ++i) {
            const std::string& expected = places[i].expected;
            if (expected.empty())
                problem.truth = Truth::NotInDigits;
            if (empty || expected.empty())
                continue;
            filled.written[i] = wrong && i == wrongPart ? WrongAnswer(expected, random) : expected;
            // Free room is looked for on the untouched print, so earlier handwriting is not
            // mistaken for print.
            Write(painter, printed.paper, filled.written[i], places[i].millimetres,
                printed.pixelsPerMm, random);
        }
        // A problem with a part that has no expected digits stays NotInDigits, even if it was
        // drawn as empty or wrong.
        if (problem.truth == Truth::Right && (empty || wrong))
            problem.truth = Truth::Wrong;
        filled.problems.push_back(problem);
        first = end;
    }
    painter.end();
    return filled;
}

drawn_page::Shot RandomShot(std::uint64_t seed, cv::Size picture)
{
    // All values come from one generator in this order, so adding or moving a draw changes the
    // later ones for the same seed.
    Random random(seed);
    drawn_page::Shot shot;
    shot.picture = picture;
    shot.fill = Uniform(random, 0.75, 0.86);
    // Mostly upright, now and then upside down.
    shot.turnDegrees = Uniform(random, -6, 6) + (Pick(random, 6) == 0 ? 180 : 0);
    shot.slant = Uniform(random, 0, 0.1);
    shot.centre = { 0.5 + Uniform(random, -0.03, 0.03), 0.5 + Uniform(random, -0.02, 0.02) };
    shot.shadow = Uniform(random, 0, 0.35);
    shot.blurSigma = Uniform(random, 0, 1.2);
    shot.noiseSigma = Uniform(random, 0, 4);
    // Gives 70 to 95, never 0, so these shots always go through JPEG.
    shot.jpegQuality = 70 + Pick(random, 26);
    shot.light = Uniform(random, 0.8, 1);
    return shot;
}

cv::Mat Photograph(const cv::Mat& paper, double pixelsPerMm, const drawn_page::Shot& shot)
{
    return drawn_page::Photograph(paper, pixelsPerMm, shot, nullptr);
}

} // namespace filled_sheet
