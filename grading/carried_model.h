// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/digit_classifier.h"

namespace numora::grading {

/// The committed digit model, carried in the grading module rather than read from a file.
DigitClassifier CarriedDigitClassifier();

} // namespace numora::grading
