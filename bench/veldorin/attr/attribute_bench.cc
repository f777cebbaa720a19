//------------------------------------------------------------------------------
//  Attribute ids: lookup by name (once per result column of every query).
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include "attr/attributeid.h"
#include "attr/attributes.h"
#include "db/attribute.h"

static void BM_FindByName(benchmark::State& state)
{
    // a Bool found first, a String midway, a Matrix44 at the end of the
    // search order, and a name that is none
    const nString names[] = { "Moving", "GUID", "Transform", "NoSuchAttribute" };
    const nString& name = names[state.range(0)];
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Attr::AttributeID::FindByName(name));
    }
    state.SetLabel(name.Get());
}
BENCHMARK(BM_FindByName)->DenseRange(0, 3);

static void BM_AttributeFromCellText(benchmark::State& state)
{
    const nString text("1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, "
                       "0.000000, 0.000000, 1.000000, 0.000000, 10.500000, 2.000000, -3.000000, 1.000000");
    for (auto _ : state)
    {
        Db::Attribute attr(Attr::AttributeID::FindByName("Transform"));
        attr.SetFromString(text);
        benchmark::DoNotOptimize(attr.GetMatrix44());
    }
}
BENCHMARK(BM_AttributeFromCellText);
