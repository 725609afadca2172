// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_expression.h"

#include <algorithm>
#include <tuple>

namespace numora::worksheet {

namespace {

// Add and Subtract share one precedence level; any other operation counts as the tighter one in
// Rank.
bool Additive(Operation operation)
{
    return operation == Operation::Add || operation == Operation::Subtract;
}

// A higher rank binds tighter. The reader, WorkingOrder and NeededBrackets all compare these
// numbers, so they have to agree on this one scale.
int Rank(Operation operation)
{
    return Additive(operation) ? 0 : 1;
}

// The test includes shared ends, so the bracket over operands 0 to 2 holds the one over 0 to 1.
// The inequality check keeps a bracket from counting as its own content.
bool HoldsAnother(const std::vector<Bracket>& brackets, const Bracket& bracket)
{
    return std::any_of(brackets.begin(), brackets.end(), [&](const Bracket& other) {
        return other != bracket && other.first >= bracket.first && other.last <= bracket.last;
    });
}

// Reads operands, signs and brackets with the usual precedence, brackets first.
class ExpressionReader
{
public:
    // Lays the problem out as a flat token list: the sign before operand i is operation i - 1, and
    // brackets go directly around their operands. For a-(b+c) with the bracket {1, 2} the tokens
    // are number 0, sign 0, open, number 1, sign 1, number 2, close.
    explicit ExpressionReader(const Problem& problem)
        : m_problem(problem)
    {
        for (std::size_t i = 0; i < problem.operands.size(); ++i) {
            if (i > 0)
                m_tokens.push_back({ Token::Sign, int(i) - 1 });
            // Brackets that open at the same operand may come in any order, because factor() looks
            // only at a token's type and not at which bracket it belongs to.
            for (int b = 0; b < int(problem.brackets.size()); ++b) {
                if (problem.brackets[std::size_t(b)].first == int(i))
                    m_tokens.push_back({ Token::Open, b });
            }
            m_tokens.push_back({ Token::Number, int(i) });
            for (int b = 0; b < int(problem.brackets.size()); ++b) {
                if (problem.brackets[std::size_t(b)].last == int(i))
                    m_tokens.push_back({ Token::Close, b });
            }
        }
    }

    // Works once per reader, since the tokens are consumed and the finished expression is moved
    // out. A problem without operands gives an expression without nodes.
    Expression read()
    {
        if (!m_tokens.empty())
            sum();
        return std::move(m_expression);
    }

private:
    // The index counts operands for Number, operations for Sign and brackets for Open and Close.
    struct Token
    {
        enum Type { Number, Sign, Open, Close } type;
        int index;
    };

    // Looks without consuming. A closing bracket, a sign of the other rank or the end of the
    // tokens makes it false, which is what ends the loops in sum() and product().
    bool nextSign(int rank) const
    {
        return m_at < m_tokens.size() && m_tokens[m_at].type == Token::Sign
            && Rank(m_problem.operations[std::size_t(m_tokens[m_at].index)]) == rank;
    }

    // Operands and sides are added before the step that joins them, so children stand before their
    // parent and the root comes last. LeafSpans and NodeValues rely on that order to finish in a
    // single pass.
    int add(Expression::Node node)
    {
        m_expression.nodes.push_back(node);
        return m_expression.root();
    }

    // Each further sign takes everything read so far as its left side, so 9-4-2 groups as (9-4)-2.
    // Reading a whole product on either side makes 2+3×4 join 3 and 4 first.
    int sum()
    {
        int left = product();
        while (nextSign(0)) {
            const int sign = m_tokens[m_at++].index;
            const int right = product();
            left = add({ left, right, sign, m_depth, false });
        }
        return left;
    }

    int product()
    {
        int left = factor();
        while (nextSign(1)) {
            const int sign = m_tokens[m_at++].index;
            const int right = factor();
            left = add({ left, right, sign, m_depth, false });
        }
        return left;
    }

    int factor()
    {
        if (m_at < m_tokens.size() && m_tokens[m_at].type == Token::Open) {
            ++m_at;
            // The depth is raised before reading the inside, so the steps of a bracket carry a
            // greater depth than the step that uses its result; WorkingOrder picks by this.
            ++m_depth;
            const int inner = sum();
            --m_depth;
            if (m_at < m_tokens.size() && m_tokens[m_at].type == Token::Close)
                ++m_at;
            // A bracket around a lone operand leaves no mark, as there is no step inside it to
            // show.
            if (!m_expression.nodes[std::size_t(inner)].isLeaf())
                m_expression.nodes[std::size_t(inner)].bracketed = true;
            return inner;
        }
        const int operand = m_at < m_tokens.size() ? m_tokens[m_at].index : 0;
        ++m_at;
        return add({ -1, -1, operand, m_depth, false });
    }

    const Problem& m_problem;
    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
    int m_depth = 0;
    Expression m_expression;
};

// Division drops the remainder, so 17 by 5 gives 3, and a divisor of 0 gives 0 instead of
// undefined behaviour.
std::int64_t Apply(Operation operation, std::int64_t x, std::int64_t y)
{
    switch (operation) {
    case Operation::Add:
        return x + y;
    case Operation::Subtract:
        return x - y;
    case Operation::Multiply:
        return x * y;
    case Operation::Divide:
        return y == 0 ? 0 : x / y;
    }
    return 0;
}

// The first and last leaf under each node.
std::vector<std::pair<int, int>> LeafSpans(const Expression& expression)
{
    std::vector<std::pair<int, int>> spans;
    for (const Expression::Node& node : expression.nodes) {
        if (node.isLeaf())
            spans.push_back({ node.index, node.index });
        else
            spans.push_back(
                { spans[std::size_t(node.left)].first, spans[std::size_t(node.right)].second });
    }
    return spans;
}

// Lists each way to group the operands first to last by choosing the sign worked last and
// combining every grouping of its left with every grouping of its right. Three operands give two
// shapes, four give five.
void BuildShapes(int first, int last, std::vector<std::vector<Expression::Node>>& shapes)
{
    if (first == last) {
        shapes.push_back({ Expression::Node { -1, -1, first, 0, false } });
        return;
    }
    for (int split = first; split < last; ++split) {
        std::vector<std::vector<Expression::Node>> lefts;
        std::vector<std::vector<Expression::Node>> rights;
        BuildShapes(first, split, lefts);
        BuildShapes(split + 1, last, rights);
        for (const auto& left : lefts) {
            for (const auto& right : rights) {
                std::vector<Expression::Node> nodes = left;
                // The right side's nodes are appended after the left's, so their child indices
                // shift by the left's size. Leaves keep -1, which marks them as leaves.
                const int offset = static_cast<int>(left.size());
                for (Expression::Node node : right) {
                    if (!node.isLeaf()) {
                        node.left += offset;
                        node.right += offset;
                    }
                    nodes.push_back(node);
                }
                // The left root is the last of the left nodes and the right root the last node
                // appended so far. The split doubles as the operation's index, because sign k
                // stands between operands k and k + 1.
                nodes.push_back(
                    { offset - 1, static_cast<int>(nodes.size()) - 1, split, 0, false });
                shapes.push_back(std::move(nodes));
            }
        }
    }
}

// What a line shows of a node: its value once worked, else its sides, in brackets if it has them.
std::string Written(const Expression& expression, const Problem& problem,
    const std::vector<std::int64_t>& values, const std::vector<bool>& worked, int n,
    bool& holdsBracket)
{
    const Expression::Node& node = expression.nodes[std::size_t(n)];
    if (node.isLeaf() || worked[std::size_t(n)])
        return std::to_string(values[std::size_t(n)]);
    // Both sides report into one flag, so a bracket on either side makes the enclosing one square.
    // A worked bracket returns early as a plain number, so an outer square bracket turns round
    // once its inner ones are worked.
    bool inside = false;
    std::string text = Written(expression, problem, values, worked, node.left, inside)
        + OperationSymbol(problem.operations[std::size_t(node.index)])
        + Written(expression, problem, values, worked, node.right, inside);
    if (node.bracketed) {
        text = (inside ? "[" : "(") + text + (inside ? "]" : ")");
        inside = true;
    }
    holdsBracket = holdsBracket || inside;
    return text;
}

} // namespace

Expression ReadExpression(const Problem& problem)
{
    return ExpressionReader(problem).read();
}

// The result runs parallel to the nodes: entry n is the value of node n, and the last one is the
// value of the whole expression.
std::vector<std::int64_t> NodeValues(const Expression& expression, const Problem& problem)
{
    std::vector<std::int64_t> values;
    for (const Expression::Node& node : expression.nodes) {
        if (node.isLeaf())
            values.push_back(problem.operands[std::size_t(node.index)].whole());
        else
            values.push_back(Apply(problem.operations[std::size_t(node.index)],
                values[std::size_t(node.left)], values[std::size_t(node.right)]));
    }
    return values;
}

// Repeatedly picks, among steps with both sides known, the deepest, then outside brackets the
// higher rank, then the leftmost. In 8-2+3×4 both 8-2 and 3×4 are ready; the multiplication goes
// first, then 8-2, then the sum.
std::vector<int> WorkingOrder(const Expression& expression, const Problem& problem)
{
    const auto& nodes = expression.nodes;
    std::vector<bool> worked(nodes.size(), false);
    std::vector<int> order;
    const auto ready
        = [&](int n) { return nodes[std::size_t(n)].isLeaf() || worked[std::size_t(n)]; };
    // Within one bracket no two steps are ready at once (a bracket holds at most three
    // operands), so rank decides only outside brackets; between brackets the left one goes first.
    const auto key = [&](int n) {
        const Expression::Node& node = nodes[std::size_t(n)];
        const int rank = node.depth == 0 ? Rank(problem.operations[std::size_t(node.index)]) : 0;
        // The smallest key wins, hence the negated depth and rank. Sign indices differ between
        // steps, so there are no ties.
        return std::tuple(-node.depth, -rank, node.index);
    };
    for (;;) {
        int next = -1;
        for (int n = 0; n < int(nodes.size()); ++n) {
            if (ready(n) || !ready(nodes[std::size_t(n)].left)
                || !ready(nodes[std::size_t(n)].right))
                continue;
            if (next < 0 || key(n) < key(next))
                next = n;
        }
        if (next < 0)
            return order;
        worked[std::size_t(next)] = true;
        order.push_back(next);
    }
}

// The shapes carry no operations and no bracket marks; NeededBrackets works out the brackets once
// operations are chosen. Fewer than one term gives no shapes.
std::vector<Expression> ExpressionShapes(int terms)
{
    std::vector<std::vector<Expression::Node>> shapes;
    BuildShapes(0, terms - 1, shapes);
    std::vector<Expression> expressions;
    for (auto& nodes : shapes)
        expressions.push_back(Expression { std::move(nodes) });
    return expressions;
}

// Finds the brackets without which the written line would be read back as a different shape. The
// root gets none, because only the sides of a step are examined.
std::vector<Bracket> NeededBrackets(
    const Expression& shape, const std::vector<Operation>& operations)
{
    const auto spans = LeafSpans(shape);
    std::vector<Bracket> brackets;
    for (const Expression::Node& node : shape.nodes) {
        if (node.isLeaf())
            continue;
        const int rank = Rank(operations[std::size_t(node.index)]);
        const auto side = [&](int child, bool right) {
            const Expression::Node& c = shape.nodes[std::size_t(child)];
            if (c.isLeaf())
                return;
            const int inner = Rank(operations[std::size_t(c.index)]);
            // A weaker side needs brackets, as in (a+b)×c. On the right an equal rank needs them
            // too: a-(b+c), and even a+(b+c), would otherwise regroup from the left. (a-b)+c needs
            // none.
            if (inner < rank || (right && inner == rank))
                brackets.push_back(
                    { spans[std::size_t(child)].first, spans[std::size_t(child)].second });
        };
        side(node.left, false);
        side(node.right, true);
    }
    // Sorted by start, with the wider bracket first where two start together, so an outer bracket
    // precedes those inside it.
    std::sort(brackets.begin(), brackets.end(), [](const Bracket& a, const Bracket& b) {
        return a.first != b.first ? a.first < b.first : a.last > b.last;
    });
    return brackets;
}

std::string OpeningBrackets(const std::vector<Bracket>& brackets, int index)
{
    std::vector<Bracket> opening;
    for (const Bracket& bracket : brackets) {
        if (bracket.first == index)
            opening.push_back(bracket);
    }
    // Outer brackets open first. With brackets over 0 to 1 and 0 to 2, operand 0 gets "[(".
    std::sort(opening.begin(), opening.end(),
        [](const Bracket& a, const Bracket& b) { return a.last > b.last; });
    std::string text;
    for (const Bracket& bracket : opening)
        text += HoldsAnother(brackets, bracket) ? "[" : "(";
    return text;
}

std::string ClosingBrackets(const std::vector<Bracket>& brackets, int index)
{
    std::vector<Bracket> closing;
    for (const Bracket& bracket : brackets) {
        if (bracket.last == index)
            closing.push_back(bracket);
    }
    // Inner brackets close first, the reverse of opening: the one that started latest ends before
    // the others.
    std::sort(closing.begin(), closing.end(),
        [](const Bracket& a, const Bracket& b) { return a.first > b.first; });
    std::string text;
    for (const Bracket& bracket : closing)
        text += HoldsAnother(brackets, bracket) ? "]" : ")";
    return text;
}

// Returns the operand indices that can be left blank with only one possible answer. Each leaf
// climbs to the root, checking that every step on the way can be undone from its result and its
// other side. In 2×(3-3) the 2 is rejected, since its other side is 0, while both 3s qualify.
std::vector<int> FillableExpressionBlanks(const Problem& problem)
{
    const Expression expression = ReadExpression(problem);
    const std::vector<std::int64_t> values = NodeValues(expression, problem);
    const auto& nodes = expression.nodes;
    // The root keeps -1, which ends the climb; a lone operand has no step above it and so
    // qualifies.
    std::vector<int> parent(nodes.size(), -1);
    for (int n = 0; n < int(nodes.size()); ++n) {
        if (!nodes[std::size_t(n)].isLeaf()) {
            parent[std::size_t(nodes[std::size_t(n)].left)] = n;
            parent[std::size_t(nodes[std::size_t(n)].right)] = n;
        }
    }
    std::vector<int> places;
    for (int n = 0; n < int(nodes.size()); ++n) {
        if (!nodes[std::size_t(n)].isLeaf())
            continue;
        bool fixed = true;
        for (int at = n; fixed && parent[std::size_t(at)] >= 0; at = parent[std::size_t(at)]) {
            const int up = parent[std::size_t(at)];
            const Expression::Node& step = nodes[std::size_t(up)];
            const bool right = step.right == at;
            const std::int64_t other = values[std::size_t(right ? step.left : step.right)];
            switch (problem.operations[std::size_t(step.index)]) {
            case Operation::Multiply:
                fixed = other != 0;
                break;
            case Operation::Divide:
                // An exact division: the dividend is the quotient times the divisor; the divisor
                // is the dividend over the quotient unless both are 0.
                fixed = !right || values[std::size_t(up)] != 0;
                break;
            default:
                break;
            }
        }
        if (fixed)
            places.push_back(nodes[std::size_t(n)].index);
    }
    std::sort(places.begin(), places.end());
    return places;
}

// The first line is the problem as written, and each step then adds a line with that step replaced
// by its value: 8-2+3×4, =8-2+12, =6+12, =18.
std::vector<std::string> StepwiseLines(const Problem& problem)
{
    const Expression expression = ReadExpression(problem);
    const std::vector<std::int64_t> values = NodeValues(expression, problem);
    std::vector<bool> worked(expression.nodes.size(), false);
    // Written needs somewhere to report brackets, but no line's text depends on what this flag
    // held before, so one serves every call.
    bool holdsBracket = false;
    std::vector<std::string> lines { Written(
        expression, problem, values, worked, expression.root(), holdsBracket) };
    for (const int step : WorkingOrder(expression, problem)) {
        worked[std::size_t(step)] = true;
        std::string line = "=";
        line += Written(expression, problem, values, worked, expression.root(), holdsBracket);
        lines.push_back(std::move(line));
    }
    // Only the last line shows the remainder, because the node values hold just the whole
    // quotient.
    if (problem.remainder != 0)
        lines.back() += "……" + std::to_string(problem.remainder);
    return lines;
}

} // namespace numora::worksheet
