// SPDX-License-Identifier: GPL-3.0-or-later
// Composes one sheet of chain sections too wide to list, as a preview or `--pages 1` does, and
// counts their problems as the designer's 错题重练 does: composing builds such chains step by
// step and needs no count, so the two figures show what each costs on its own. Then one sheet of
// the widest chains still listed (ChainSpace::Budget first steps), which composing counts.

#include "core/worksheet_engine.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace numora::worksheet;

Section WideChains(std::vector<Operation> operations, ColumnRule carry, std::int32_t largest = 9999)
{
    Section section;
    section.terms = 3;
    section.operations = std::move(operations);
    section.operands = { { 0, largest } };
    section.result = { 0, 9999 };
    section.carry = carry;
    section.count = 20;
    return section;
}

const Section AddSubtractCarrying
    = WideChains({ Operation::Add, Operation::Subtract }, ColumnRule::Some);
const Section AllFour
    = WideChains({ Operation::Add, Operation::Subtract, Operation::Multiply, Operation::Divide },
        ColumnRule::Any);
// 256 × 256 first steps for each of the four pairs of signs: 2^18, just listed.
const Section WidestListed
    = WideChains({ Operation::Add, Operation::Subtract }, ColumnRule::Any, 255);
// As many first steps, each product's divisors counted for the ÷ after it.
const Section WidestTimesDivide
    = WideChains({ Operation::Multiply, Operation::Divide }, ColumnRule::Any, 255);

void ComposeOneSheet(benchmark::State& state, const Section& section)
{
    const Design design { "t", 0, { section } };
    std::uint64_t seed = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComposeWorksheets(design, 1, seed++));
}

void Count(benchmark::State& state, const Section& section)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CountDifferentProblems(section));
}

} // namespace

BENCHMARK_CAPTURE(ComposeOneSheet, wide_chains_add_subtract_carrying, AddSubtractCarrying)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposeOneSheet, wide_chains_all_four, AllFour)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, wide_chains_add_subtract_carrying, AddSubtractCarrying)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, wide_chains_all_four, AllFour)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposeOneSheet, widest_listed_chains, WidestListed)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposeOneSheet, widest_times_divide_chains, WidestTimesDivide)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
