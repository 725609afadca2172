// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"
#include "core/worksheet_problem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace numora::worksheet {

/// A problem's order of working as a tree: each operand a leaf, each sign a step on the values of
/// its two sides. Nodes are listed children before parents, the root last.
struct Expression
{
    struct Node
    {
        /// Inner nodes: the nodes of the two sides; -1 for a leaf.
        int left = -1;
        int right = -1;
        /// A leaf's operand, or an inner node's sign: the index into the problem's lists.
        int index = 0;
        /// Brackets around the node (an inner node in brackets, or inside them).
        int depth = 0;
        /// Whether the node is written in brackets of its own.
        bool bracketed = false;

        bool isLeaf() const { return left < 0; }
    };

    std::vector<Node> nodes;

    int root() const { return static_cast<int>(nodes.size()) - 1; }
};

/// The working of `problem` as written: its operands, signs and brackets read with × and ÷
/// before + and -, each from the left, and brackets first. The problem has as many signs as
/// operands less one, and brackets that pair up around whole operands.
Expression ReadExpression(const Problem& problem);

/// The value of each node of `expression` for the operands of `problem` (exact whole-number
/// division, rounded down, for a division that does not come out).
std::vector<std::int64_t> NodeValues(const Expression& expression, const Problem& problem);

/// The inner nodes of `expression` in the order a pupil works them: the deepest brackets first,
/// then × and ÷, then + and -, each from the left.
std::vector<int> WorkingOrder(const Expression& expression, const Problem& problem);

/// Every way to work `terms` operands (2 to 4) as a tree, each as an expression whose inner
/// nodes' indices are the signs between the leaves: 1, 2 or 5 of them.
std::vector<Expression> ExpressionShapes(int terms);

/// The fewest brackets that make `operations`, written between the leaves of `shape`, work in the
/// shape's order: around a side worked with + or - under × or ÷, and around a right side of the
/// same rank. Every one of them changes the order of working; none for the usual order.
std::vector<Bracket> NeededBrackets(
    const Expression& shape, const std::vector<Operation>& operations);

/// "(" or "[" for each bracket that opens before operand `index`, outer first.
std::string OpeningBrackets(const std::vector<Bracket>& brackets, int index);
/// ")" or "]" for each bracket that closes after operand `index`, inner first.
std::string ClosingBrackets(const std::vector<Bracket>& brackets, int index);

/// The blanks of a problem with brackets or four terms that have exactly one answer: an operand
/// whose every step up to the answer can be worked back (not one multiplied by 0, nor a divisor
/// of 0).
std::vector<int> FillableExpressionBlanks(const Problem& problem);

} // namespace numora::worksheet
