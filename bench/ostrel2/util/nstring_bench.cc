#include "util/nstring.h"

#include <benchmark/benchmark.h>

// Object names, command names and attribute names are short: copying them
// must not touch the heap (13 characters and fewer stay inside the string).
static void BM_CopyShortString(benchmark::State& state)
{
    const nString source("nsceneserver");
    for (auto _ : state)
    {
        nString copy(source);
        benchmark::DoNotOptimize(copy.Get());
    }
}
BENCHMARK(BM_CopyShortString);

static void BM_CopyThirteenCharString(benchmark::State& state)
{
    const nString source("abcdefghijklm");
    for (auto _ : state)
    {
        nString copy(source);
        benchmark::DoNotOptimize(copy.Get());
    }
}
BENCHMARK(BM_CopyThirteenCharString);

// for comparison: one past the inline limit allocates
static void BM_CopyHeapString(benchmark::State& state)
{
    const nString source("abcdefghijklmn");
    for (auto _ : state)
    {
        nString copy(source);
        benchmark::DoNotOptimize(copy.Get());
    }
}
BENCHMARK(BM_CopyHeapString);

static void BM_AssignShortStrings(benchmark::State& state)
{
    const nString names[4] = {"pos", "rotation", "nmeshnode", "visible"};
    nString target;
    int i = 0;
    for (auto _ : state)
    {
        target = names[i++ & 3];
        benchmark::DoNotOptimize(target.Get());
    }
}
BENCHMARK(BM_AssignShortStrings);

static void BM_FormatVector3(benchmark::State& state)
{
    nString s;
    const vector3 v(1.5f, -2.25f, 100.0f);
    for (auto _ : state)
    {
        s.SetVector3(v);
        benchmark::DoNotOptimize(s.Get());
    }
}
BENCHMARK(BM_FormatVector3);

// a level's transforms are read from their stored text, one per entity
static void BM_ReadMatrixText(benchmark::State& state)
{
    matrix44 m;
    m.RotateY(0.7f);
    m.Translate(vector3(1250.125f, -37.5f, 8.0625f));
    nString text;
    text.SetMatrix44(m);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(nString::TextAsMatrix44(text.Get()));
    }
}
BENCHMARK(BM_ReadMatrixText);
