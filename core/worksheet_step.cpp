// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_step.h"

#include "core/column_rules.h"
#include "core/worksheet_engine_fault.h"
#include "core/worksheet_expression.h"
#include "core/worksheet_random.h"
#include "core/worksheet_range.h"

#include <algorithm>
#include <array>
#include <utility>

namespace numora::worksheet {

namespace {

// Judges one step x op y against its rules, and counts how many values of one operand are allowed
// when the other is fixed. ApplyStep tests a single pair directly; CountFreeOperands reaches the
// same set by arithmetic, narrowing an interval with Bounds, counting inside it and taking out
// trivial values. NthFreeOperand searches that count to turn an index into an operand, and
// AllowedStep throws if a pair breaks the rules after all. A changed rule therefore has to be
// changed in both the test and the count. The last functions pick which operand of a finished
// problem can be left blank.
constexpr int Positions = 19; // every decimal place of a non-negative 64-bit value

using DigitLimits = std::array<int, Positions>; // index 0: units

int DigitAt(std::int64_t value, int position)
{
    for (int i = 0; i < position; ++i)
        value /= 10;
    return static_cast<int>(value % 10);
}

// Any accepts both cases, Some needs the carry or borrow to happen, None needs it not to.
bool Holds(ColumnRule rule, bool happens)
{
    return rule == ColumnRule::Any || (rule == ColumnRule::Some) == happens;
}

// Rounds down for a negative a too, where / would round towards 0: -7 by 2 gives -((7 + 1) / 2) =
// -4. b must be positive.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b)
{
    return -FloorDiv(-a, b);
}

// Leading 0s are checked as digits as well: a floor of 3 in the tens rejects 8.
bool DigitsWithin(std::int64_t v, const DigitLimits& low, const DigitLimits& high)
{
    for (int i = 0; i < Positions; ++i, v /= 10) {
        const int digit = static_cast<int>(v % 10);
        if (digit < low[i] || digit > high[i])
            return false;
    }
    return true;
}

// Size of the tables in CountDigitsUpTo, indexed by a remainder below step; CountDigitsIn must
// keep larger steps away from them.
constexpr std::int64_t LargestCountedStep = 64;

// Values 0..n that are multiples of step and whose every digit lies within its limits: a
// digit-by-digit count carrying the remainder modulo step, from the highest place down.
std::uint64_t CountDigitsUpTo(
    std::int64_t n, std::int64_t step, const DigitLimits& low, const DigitLimits& high)
{
    if (n < 0)
        return 0;
    int length = 1;
    for (std::int64_t rest = n / 10; rest > 0; rest /= 10)
        ++length;
    // Places above n's first digit are 0 in every value up to n, so a floor there leaves nothing
    // to count.
    for (int position = length; position < Positions; ++position) {
        if (low[position] > 0)
            return 0;
    }
    const auto modulus = static_cast<std::size_t>(step);
    std::array<std::uint64_t, LargestCountedStep> below {}; // prefixes already less than n's
    std::array<std::uint64_t, LargestCountedStep> next {};
    // The one prefix equal to n's own is tracked apart, since its next digit may not exceed n's.
    // With n = 25, step 5 and digits 0 to 3, the tens leave prefixes 0 and 1 below and 2 tight;
    // the units then bring three values to remainder 0: 0, 10 and 20.
    std::size_t tightRemainder = 0;
    bool tight = true;
    for (int position = length - 1; position >= 0; --position) {
        // After a swap this table still holds an older row, so it is cleared before counts are
        // added.
        std::fill(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(modulus), 0);
        for (std::size_t r = 0; r < modulus; ++r) {
            if (below[r] == 0)
                continue;
            for (int d = low[position]; d <= high[position]; ++d)
                next[(r * 10 + static_cast<std::size_t>(d)) % modulus] += below[r];
        }
        if (tight) {
            const int limit = DigitAt(n, position);
            for (int d = low[position]; d <= std::min(high[position], limit - 1); ++d)
                next[(tightRemainder * 10 + static_cast<std::size_t>(d)) % modulus] += 1;
            // Once n's own digit breaks a limit, only the smaller prefixes go on.
            if (limit >= low[position] && limit <= high[position])
                tightRemainder = (tightRemainder * 10 + static_cast<std::size_t>(limit)) % modulus;
            else
                tight = false;
        }
        below.swap(next);
    }
    return below[0] + (tight && tightRemainder == 0 ? 1 : 0);
}

// Multiples of step in lo..hi whose digits lie within their limits.
std::uint64_t CountDigitsIn(std::int64_t lo, std::int64_t hi, std::int64_t step,
    const DigitLimits& low, const DigitLimits& high)
{
    if (hi < lo)
        return 0;
    // A few multiples are quicker to look at one by one than the remainder table is to fill.
    if (step > LargestCountedStep || MultiplesIn(lo, hi, step) <= 256) {
        std::uint64_t count = 0;
        for (std::int64_t v = CeilDiv(lo, step) * step; v <= hi; v += step)
            count += DigitsWithin(v, low, high) ? 1 : 0;
        return count;
    }
    // Values up to hi less those below lo; for lo = 0 the second count is of -1 and gives 0.
    return CountDigitsUpTo(hi, step, low, high) - CountDigitsUpTo(lo - 1, step, low, high);
}

DigitLimits Filled(int value)
{
    DigitLimits limits;
    limits.fill(value);
    return limits;
}

// Digits of v such that no column of fixed + v carries: each at most 9 minus fixed's digit.
DigitLimits NoCarryCaps(std::int64_t fixed)
{
    DigitLimits caps;
    // For 47 the units may reach 2, the tens 5 and higher places 9: 52 fits (47+52=99), 53 does
    // not.
    for (int i = 0; i < Positions; ++i, fixed /= 10)
        caps[i] = 9 - static_cast<int>(fixed % 10);
    return caps;
}

// Digits of fixed itself: caps for a subtrahend, floors for a minuend, so that no column borrows.
DigitLimits DigitsOf(std::int64_t fixed)
{
    DigitLimits digits;
    for (int i = 0; i < Positions; ++i, fixed /= 10)
        digits[i] = static_cast<int>(fixed % 10);
    return digits;
}

// Divisors come in pairs d and dividend / d, so trying d up to the square root finds them all: for
// 36 within 2 to 9 these are 2, 3, 4, 9 and 6, the root counted once. The dividend must be above
// 0.
std::uint64_t CountDivisors(
    const StepRules& rules, std::int64_t dividend, std::int64_t lo, std::int64_t hi)
{
    std::uint64_t count = 0;
    for (std::int64_t d = 1; d * d <= dividend; ++d) {
        if (dividend % d != 0)
            continue;
        const std::int64_t other = dividend / d;
        count += (d >= lo && d <= hi && d % rules.step == 0) ? 1 : 0;
        if (other != d)
            count += (other >= lo && other <= hi && other % rules.step == 0) ? 1 : 0;
    }
    return count;
}

// Every value the count may hold lies in this interval: the free range narrowed by the result.
std::pair<std::int64_t, std::int64_t> Bounds(
    const StepRules& rules, std::int64_t fixed, FreeSide side)
{
    std::int64_t lo = rules.free.min;
    std::int64_t hi = rules.free.max;
    const Range& result = rules.result;
    const std::pair<std::int64_t, std::int64_t> empty { 1, 0 };
    switch (rules.operation) {
    case Operation::Add:
        return { std::max<std::int64_t>(lo, result.min - fixed),
            std::min<std::int64_t>(hi, result.max - fixed) };
    case Operation::Subtract:
        if (side == FreeSide::Right)
            return { std::max<std::int64_t>(lo, fixed - result.max),
                std::min<std::int64_t>(hi, fixed - result.min) };
        return { std::max<std::int64_t>(lo, fixed + result.min),
            std::min<std::int64_t>(hi, fixed + result.max) };
    case Operation::Multiply:
        // A product with 0 is 0 whatever the free operand, so the result range admits all of them
        // or none. This also keeps 0 from being a divisor below.
        if (fixed == 0)
            return Contains(result, 0) ? std::pair { lo, hi } : empty;
        // The limits are rounded inwards: 7 × v within 20 to 50 gives v from 3 to 7, products 21
        // to 49.
        return { std::max<std::int64_t>(lo, CeilDiv(result.min, fixed)),
            std::min<std::int64_t>(hi, FloorDiv(result.max, fixed)) };
    case Operation::Divide: {
        // `fixed` is read as the dividend here and the free operand as the divisor, which must not
        // be 0.
        lo = std::max<std::int64_t>(lo, 1);
        if (fixed == 0)
            return Contains(result, 0) && rules.remainder != RemainderRule::Some
                ? std::pair { lo, hi }
                : empty;
        const std::int64_t quotientMin = std::max<std::int64_t>(result.min, 0);
        if (result.max < quotientMin)
            return empty;
        // floor(fixed / v) within the quotient's range bounds v to an interval.
        lo = std::max(lo, fixed / (std::int64_t(result.max) + 1) + 1);
        // 29 with quotients 4 to 7 gives divisors from 29/8 + 1 = 4 to 29/4 = 7. A smallest
        // quotient of 0 sets no upper limit, as any divisor above the dividend reaches it.
        if (quotientMin > 0)
            hi = std::min(hi, fixed / quotientMin);
        return { lo, hi };
    }
    }
    return empty;
}

// The count before trivial problems are left out.
std::uint64_t CountUntrimmed(
    const StepRules& rules, std::int64_t fixed, FreeSide side, std::int64_t upTo)
{
    const std::int64_t step = rules.step;
    auto [lo, hi] = Bounds(rules, fixed, side);
    hi = std::min(hi, upTo);
    const std::uint64_t all = MultiplesIn(lo, hi, step);
    if (all == 0)
        return 0;
    switch (rules.operation) {
    case Operation::Add: {
        if (rules.carry == ColumnRule::Any)
            return all;
        // Having no carry is a limit on each digit by itself, while having some is not, so the
        // latter are counted as the rest of the interval.
        const std::uint64_t none = CountDigitsIn(lo, hi, step, Filled(0), NoCarryCaps(fixed));
        return rules.carry == ColumnRule::None ? none : all - none;
    }
    case Operation::Subtract: {
        if (rules.borrow == ColumnRule::Any)
            return all;
        // The fixed number's digits are caps when it is the minuend and floors when it is the
        // subtrahend.
        const std::uint64_t none = side == FreeSide::Right
            ? CountDigitsIn(lo, hi, step, Filled(0), DigitsOf(fixed))
            : CountDigitsIn(lo, hi, step, DigitsOf(fixed), Filled(9));
        return rules.borrow == ColumnRule::None ? none : all - none;
    }
    case Operation::Multiply:
        return all;
    case Operation::Divide: {
        // 0 divides without remainder by each divisor, and Bounds has already returned an empty
        // interval if a remainder is required.
        if (fixed == 0 || rules.remainder == RemainderRule::Any)
            return all;
        const std::uint64_t exact = CountDivisors(rules, fixed, lo, hi);
        return rules.remainder == RemainderRule::None ? exact : all - exact;
    }
    }
    return 0;
}

// Tells whether CountUntrimmed included v. The trivial check is off because the values asked about
// are the trivial ones themselves.
bool IsCounted(
    const StepRules& rules, std::int64_t fixed, FreeSide side, std::int64_t v, std::int64_t upTo)
{
    if (v > upTo || !Contains(rules.free, v) || v % rules.step != 0)
        return false;
    const auto outcome = side == FreeSide::Right ? ApplyStep(rules, fixed, v, false)
                                                 : ApplyStep(rules, v, fixed, false);
    return outcome.has_value();
}

} // namespace

std::optional<StepOutcome> ApplyStep(
    const StepRules& rules, std::int64_t x, std::int64_t y, bool checkTrivial)
{
    StepOutcome outcome;
    switch (rules.operation) {
    case Operation::Add:
        if (!Holds(rules.carry, AnyColumnCarries(x, y)))
            return std::nullopt;
        if (checkTrivial && rules.avoidTrivial && (x == 0 || y == 0))
            return std::nullopt;
        outcome.value = x + y;
        break;
    case Operation::Subtract:
        if (x < y || !Holds(rules.borrow, AnyColumnBorrows(x, y)))
            return std::nullopt;
        if (checkTrivial && rules.avoidTrivial && (y == 0 || x == y))
            return std::nullopt;
        outcome.value = x - y;
        break;
    case Operation::Multiply:
        if (checkTrivial && rules.avoidTrivial && (x <= 1 || y <= 1))
            return std::nullopt;
        outcome.value = x * y;
        break;
    case Operation::Divide:
        if (y == 0)
            return std::nullopt;
        outcome.value = x / y;
        outcome.remainder = x % y;
        if ((rules.remainder == RemainderRule::None && outcome.remainder != 0)
            || (rules.remainder == RemainderRule::Some && outcome.remainder == 0))
            return std::nullopt;
        if (checkTrivial && rules.avoidTrivial && (y == 1 || x == y))
            return std::nullopt;
        break;
    }
    // A negative value is refused even if the result range reaches below 0.
    if (!Contains(rules.result, outcome.value) || outcome.value < 0)
        return std::nullopt;
    return outcome;
}

// Meant for operands chosen through the count: a refusal here shows that count and rules disagree,
// so it is thrown as an engine fault.
StepOutcome AllowedStep(const StepRules& rules, std::int64_t x, std::int64_t y)
{
    if (const auto outcome = ApplyStep(rules, x, y))
        return *outcome;
    Problem step;
    step.operands = { x, y };
    step.operations = { rules.operation };
    throw EngineFault(ProblemText(step) + " was counted as allowed but breaks a rule");
}

// Each excluded value is subtracted only if the count held it, so the unsigned count cannot drop
// below 0.
std::uint64_t CountFreeOperands(
    const StepRules& rules, std::int64_t fixed, FreeSide side, std::int64_t upTo)
{
    std::uint64_t count = CountUntrimmed(rules, fixed, side, upTo);
    if (count == 0)
        return 0;
    // Trivial problems are single values of the free operand, or every value for some fixed ones.
    std::array<std::int64_t, 3> excluded {};
    std::size_t excludedCount = 0;
    // Repeats are dropped, or 1÷1 would be subtracted twice, as a divisor of 1 and as a÷a. Three
    // slots suffice: at most two trivial values and the 0 of avoidFreeZero.
    const auto exclude = [&](std::int64_t v) {
        if (std::find(excluded.begin(), excluded.begin() + excludedCount, v)
            == excluded.begin() + excludedCount)
            excluded[excludedCount++] = v;
    };
    if (rules.avoidTrivial) {
        switch (rules.operation) {
        case Operation::Add:
            if (fixed == 0)
                return 0;
            exclude(0);
            break;
        case Operation::Subtract:
            if (side == FreeSide::Right) {
                exclude(0);
            } else if (fixed == 0) {
                return 0;
            }
            exclude(fixed);
            break;
        case Operation::Multiply:
            if (fixed <= 1)
                return 0;
            exclude(0);
            exclude(1);
            break;
        case Operation::Divide:
            exclude(1);
            if (side == FreeSide::Right)
                exclude(fixed); // a÷a
            break;
        }
    }
    // ApplyStep does not test avoidFreeZero, so this count alone enforces it.
    if (rules.avoidFreeZero)
        exclude(0);
    for (std::size_t i = 0; i < excludedCount; ++i)
        count -= IsCounted(rules, fixed, side, excluded[i], upTo) ? 1 : 0;
    return count;
}

// Binary search for the smallest value whose running count exceeds n. If 3, 5 and 8 are allowed, n
// = 1 gives 5, the first value with two at or below it. n must be below the full count; otherwise
// the search ends at free.max, allowed or not.
std::int64_t NthFreeOperand(
    const StepRules& rules, std::int64_t fixed, FreeSide side, std::uint64_t n)
{
    std::int64_t lo = rules.free.min;
    std::int64_t hi = rules.free.max;
    while (lo < hi) {
        const std::int64_t middle = lo + (hi - lo) / 2;
        if (CountFreeOperands(rules, fixed, side, middle) > n)
            hi = middle;
        else
            lo = middle + 1;
    }
    return lo;
}

// Returns the places, from 0, where a blank has exactly one answer. A place drops out when a 0
// elsewhere hides its value.
std::vector<int> FillableBlanks(const Problem& problem)
{
    if (!problem.brackets.empty() || problem.operands.size() > 3)
        return FillableExpressionBlanks(problem);
    const auto& v = problem.operands;
    const auto& ops = problem.operations;
    const auto additive
        = [](Operation op) { return op == Operation::Add || op == Operation::Subtract; };
    std::vector<bool> fillable(v.size(), true);
    if (v.size() == 2) {
        if (ops[0] == Operation::Multiply) {
            fillable[0] = v[1] != 0;
            fillable[1] = v[0] != 0;
        } else if (ops[0] == Operation::Divide) {
            // The dividend stays fillable, since the other numbers fix it: 7 × 4 + 1 = 29.
            fillable[1] = problem.answer != 0; // 3÷（ ）=0……3 holds for every divisor above 3
        }
    } else if (additive(ops[0]) && !additive(ops[1])) {
        // x ± (y op z): y and z are fixed by their product or quotient unless it stays 0.
        fillable[1] = ops[1] == Operation::Divide || v[2] != 0;
        // With y at 0 the term is 0 for any allowed z, as in 5+0×4.
        fillable[2] = v[1] != 0;
    } else {
        // (x op y) op z, left to right.
        // The chain's divisions are exact, so the inner value is 0 exactly when its first operand
        // or factor is: no arithmetic needed for ÷ and ×.
        const bool innerZero = ops[0] == Operation::Add ? v[0] + v[1] == 0
            : ops[0] == Operation::Subtract             ? v[0] == v[1]
                                                        : v[0] == 0 || v[1] == 0;
        // A final × 0 wipes out the inner value, so neither of its operands could be recovered.
        const bool outerKeeps = ops[1] != Operation::Multiply || v[2] != 0;
        fillable[0] = outerKeeps && (ops[0] != Operation::Multiply || v[1] != 0);
        fillable[1] = outerKeeps && (additive(ops[0]) || v[0] != 0);
        // (3-3)×5=0 holds for any third number, while one added or subtracted always shows in the
        // result.
        fillable[2] = additive(ops[1]) || !innerZero;
    }
    std::vector<int> places;
    for (std::size_t i = 0; i < fillable.size(); ++i) {
        if (fillable[i])
            places.push_back(static_cast<int>(i));
    }
    return places;
}

void ChooseBlank(Problem& problem, WorksheetRandom& random)
{
    const std::vector<int> places = FillableBlanks(problem);
    // This must come before the draw: below(0) returns 0, which would index an empty vector.
    if (places.empty())
        throw EngineFault(ProblemText(problem) + " was counted but has no blank with one answer");
    problem.blank = places[random.below(places.size())];
}

// Gives the interval only. Step, column and trivial rules are not applied, so it may hold values
// that CountFreeOperands leaves out; an end below the start means there are none.
std::pair<std::int64_t, std::int64_t> FreeOperandBounds(
    const StepRules& rules, std::int64_t fixed, FreeSide side)
{
    return Bounds(rules, fixed, side);
}

} // namespace numora::worksheet
