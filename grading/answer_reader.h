// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/answer_reading.h"
#include "grading/digit_classifier.h"

#include <opencv2/core.hpp>

namespace numora::grading {

struct Glyph;
struct InkMap;

/// Reads the handwritten answer in the image of one answer place: a box, the brackets of a
/// blank or the space after "=", cut out loosely, printed lines and all. It is never told the
/// expected answer; a reading it doubts is marked not sure rather than guessed.
class AnswerReader
{
public:
    explicit AnswerReader(DigitClassifier classifier);

    /// Grey or colour image; an empty image reads as an unsure empty answer. `overrun` > 0 says
    /// that nothing is printed at the place's ends and the image reaches that many pixels beyond
    /// each of them, for writing that runs over; 0, that the ends are printed (brackets, a box's
    /// sides) and cut through at the image's sides.
    AnswerReading read(const cv::Mat& image, int overrun = 0) const;

private:
    struct GlyphReading;
    GlyphReading readGlyph(const InkMap& map, const Glyph& glyph, int writingHeight) const;

    DigitClassifier m_classifier;
};

} // namespace numora::grading
