// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The text of a designed sheet's QR code, in the characters of the QR code's alphanumeric mode
// (digits, capitals and " $%*+-./:"): "NUMORA1:2024:3:P:TIMES-TABLE" names a preset by its
// design file; a design of its own is written "NUMORA1:2024:3:D:" and its design file, compact
// and compressed, in base45. A sheet of 30 problems as the practice window composes them carries
// the problems themselves: "NUMORA1:0:1:W:12+5 7*8 10/13 ...".
namespace sheet_code {

/// The version that this program writes, and the latest it reads.
inline constexpr int Version = 1;

/// The part of a sheet's code that names its design, the same for every sheet of it: "P:NAME" or
/// "D:...".
std::string DesignPart(const numora::worksheet::Design& design);

/// The part of a sheet of 30 problems' code that carries its problems ("W:12+5 7*8 ..."), from
/// the problems as printed ("12+5=", "7*8=" or "7×8="); none when one of them is not a problem
/// of two whole numbers that the code can hold.
std::optional<std::string> RowsPart(const std::vector<std::string>& problems);

/// The whole code of a sheet, from its design's part.
std::string Code(const std::string& designPart, std::uint64_t seed, int sheetNumber);

/// The longest code that a sheet of the design may carry (seed and sheet number at their widest).
std::string LongestCode(const std::string& designPart);

struct Decoded
{
    numora::worksheet::Design design;
    std::uint64_t seed = 0;
    int sheetNumber = 1;
    /// A sheet of 30 problems: its problems as printed ("12+5="); empty for a designed sheet.
    std::vector<std::string> rows;
};

/// Reads a code back. Throws SheetCodeError (printed_sheet.h) with a message in Chinese.
Decoded Decode(const std::string& code);

/// Base45 of RFC 9285, for the tests.
std::string Base45(const std::string& bytes);
std::string FromBase45(const std::string& text, bool& ok);

} // namespace sheet_code
