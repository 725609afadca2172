// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/exact_number.h"
#include "core/worksheet_problem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace numora::worksheet {

/// A number as a fraction problem writes it: a whole number (no fraction part), a fraction, or a
/// mixed number (both).
struct WrittenFraction
{
    bool hasWhole = false;
    std::int64_t whole = 0;
    /// 0: no fraction part.
    std::int64_t numerator = 0;
    std::int64_t denominator = 0;

    friend bool operator==(const WrittenFraction&, const WrittenFraction&) = default;
};

/// One piece of a fraction problem as written left to right: a number, a sign or word ("+",
/// "=", "和", "，"), or the blank a pupil fills.
struct FractionTerm
{
    enum class Type { Number, Sign, Blank };
    Type type = Type::Number;
    WrittenFraction number {};
    /// A sign's text, UTF-8.
    std::string sign {};
    /// A filled blank on the answer page: the number in brackets.
    bool bracketed = false;
};

/// `value` written over `denominator` (a multiple of its own) when that is not 0, else in lowest
/// terms; a whole number as itself.
WrittenFraction WrittenOver(const ExactNumber& value, std::int64_t denominator);
/// An answer: a whole number as itself, above 1 as a mixed number when `mixed`, else a fraction
/// in lowest terms.
WrittenFraction WrittenAnswer(const ExactNumber& value, bool mixed);
/// "2", "3/4", "1又1/4".
std::string FractionText(const WrittenFraction& number);

/// The pieces of a problem with `fractions` set, as on the sheet or with its answer: "1/2+1/3=",
/// "6/8=" (约分), "1/2和1/3" (通分), "2/5+1/5○3/5" (比大小); answered "1/2+1/3=5/6", "6/8=3/4",
/// "1/2=3/6，1/3=2/6", "2/5+1/5=3/5".
std::vector<FractionTerm> FractionTerms(const Problem& problem, bool withAnswer);
/// The terms written across, a blank as "（ ）".
std::string FractionTermsText(const std::vector<FractionTerm>& terms);

} // namespace numora::worksheet
