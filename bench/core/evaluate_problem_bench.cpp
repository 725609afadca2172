// SPDX-License-Identifier: GPL-3.0-or-later
// EvaluateProblem on division problems against the C library's formatting of the long double
// quotient with "%.15Lg", in the same run.
//
// Both sides get the same work per problem: find the operands in the text, convert them, divide,
// write the quotient with 15 significant digits into the same std::string. The C library side
// uses the leanest parsing the standard library offers (std::from_chars on the two pieces), so
// any advantage in parsing lies with it. A second pair measures from the operands alone.

#include "core/evaluate_problem.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct Problem
{
    std::string text;
    std::int32_t dividend;
    std::int32_t divisor;
};

// A fixed set: three in four with operands 1 to 30, as the sheet composes them, the rest from
// the whole positive 32-bit range.
const std::vector<Problem>& Problems()
{
    static const std::vector<Problem> problems = [] {
        std::mt19937 engine(12345);
        std::uniform_int_distribution<std::int32_t> small(1, 30);
        std::uniform_int_distribution<std::int32_t> large(1, 2147483647);
        std::vector<Problem> result;
        for (int i = 0; i < 4096; ++i) {
            const bool isSmall = i % 4 != 0;
            const std::int32_t a = isSmall ? small(engine) : large(engine);
            const std::int32_t b = isSmall ? small(engine) : large(engine);
            result.push_back({ std::to_string(a) + "/" + std::to_string(b) + "=", a, b });
        }
        return result;
    }();
    return problems;
}

void WriteCLibraryQuotient(std::int32_t a, std::int32_t b, std::string& destination)
{
    char buffer[48];
    const int length = std::snprintf(
        buffer, sizeof buffer, "%.15Lg", static_cast<long double>(a) / static_cast<long double>(b));
    destination.assign(buffer, static_cast<std::size_t>(length));
}

void Ours(benchmark::State& state)
{
    const auto& problems = Problems();
    std::string destination;
    std::size_t i = 0;
    for (auto _ : state) {
        numora::EvaluateProblem(problems[i].text, destination);
        benchmark::DoNotOptimize(destination.data());
        i = (i + 1) % problems.size();
    }
}

void CLibrary(benchmark::State& state)
{
    const auto& problems = Problems();
    std::string destination;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string_view text = problems[i].text;
        const std::size_t slash = text.find('/');
        const std::size_t equals = text.find('=', slash);
        std::int32_t a = 0;
        std::int32_t b = 0;
        std::from_chars(text.data(), text.data() + slash, a);
        std::from_chars(text.data() + slash + 1, text.data() + equals, b);
        WriteCLibraryQuotient(a, b, destination);
        benchmark::DoNotOptimize(destination.data());
        i = (i + 1) % problems.size();
    }
}

void OursFromOperands(benchmark::State& state)
{
    const auto& problems = Problems();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = numora::FormatQuotient(problems[i].dividend, problems[i].divisor);
        benchmark::DoNotOptimize(text.data());
        i = (i + 1) % problems.size();
    }
}

void CLibraryFromOperands(benchmark::State& state)
{
    const auto& problems = Problems();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text;
        WriteCLibraryQuotient(problems[i].dividend, problems[i].divisor, text);
        benchmark::DoNotOptimize(text.data());
        i = (i + 1) % problems.size();
    }
}

BENCHMARK(Ours);
BENCHMARK(CLibrary);
BENCHMARK(OursFromOperands);
BENCHMARK(CLibraryFromOperands);

// Keeps each benchmark's time per problem, to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ratio = [&reporter](const char* ours, const char* theirs) {
        const auto o = reporter.m_times.find(ours);
        const auto t = reporter.m_times.find(theirs);
        return o != reporter.m_times.end() && t != reporter.m_times.end() && t->second > 0
            ? o->second / t->second
            : -1.0;
    };
    std::cout << "ratio from operands: " << ratio("OursFromOperands", "CLibraryFromOperands")
              << "\n";
    std::cout << "ratio: " << ratio("Ours", "CLibrary")
              << " (ours / C library, division problem texts)\n";
    return 0;
}
