// SPDX-License-Identifier: GPL-3.0-or-later
// Composes sheets of every built-in preset: one sheet per call, as `--pages 1` does, so each
// figure includes counting the preset's problems before the sheet is drawn. Prints the table
// (sheets per second in the items_per_second column), then the slowest preset's time per sheet.

#include "core/worksheet_engine.h"
#include "worksheet/design_file.h"
#include "worksheet/worksheet_presets.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace numora::worksheet;

// Keeps each run's time per sheet, to name the slowest preset at the end.
class SlowestReporter : public benchmark::ConsoleReporter
{
public:
    // Plain text: the figures are read from logs as often as from a terminal.
    SlowestReporter()
        : ConsoleReporter(OO_None)
    { }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const double seconds
                = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (seconds > m_slowestSeconds) {
                m_slowestSeconds = seconds;
                m_slowestName = run.benchmark_name();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printSlowest() const
    {
        std::printf("slowest preset: %s, %.3f ms per sheet\n", m_slowestName.c_str(),
            m_slowestSeconds * 1000);
    }

private:
    double m_slowestSeconds = 0;
    std::string m_slowestName;
};

void ComposeOneSheet(benchmark::State& state, const Design& design)
{
    std::uint64_t seed = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComposeWorksheets(design, 1, seed++));
    state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    for (const Preset& preset : Presets()) {
        const Design design = ReadDesign(PresetDesignText(preset.name));
        benchmark::RegisterBenchmark(preset.name.toUtf8().constData(), ComposeOneSheet, design)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    SlowestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSlowest();
    benchmark::Shutdown();
    return 0;
}
