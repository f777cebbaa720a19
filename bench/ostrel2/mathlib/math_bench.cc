//------------------------------------------------------------------------------
//  The per-frame math: products, point transforms, inversion, box culling
//  and transform composition.
//------------------------------------------------------------------------------
#include "mathlib/bbox.h"
#include "mathlib/matrix.h"
#include "mathlib/transform44.h"

#include <benchmark/benchmark.h>

namespace
{
// Scale, two rotations and a translation give an affine matrix with non-uniform scale, so neither
// inverse is trivial.
matrix44 SomeMatrix()
{
    matrix44 m;
    m.Scale(vector3(1.5f, 2.0f, 0.5f));
    m.RotateX(0.3f);
    m.RotateY(1.2f);
    m.Translate(vector3(3.0f, -2.0f, 7.0f));
    return m;
}
}

static void BM_Matrix44Product(benchmark::State& state)
{
    matrix44 a = SomeMatrix();
    matrix44 b = SomeMatrix();
    for (auto _ : state)
    {
        // Feeding the product back into a makes each iteration depend on the last, so the product
        // cannot be hoisted out of the loop.
        benchmark::DoNotOptimize(a = a * b);
    }
}
BENCHMARK(BM_Matrix44Product);

static void BM_Matrix44TransformPoint(benchmark::State& state)
{
    matrix44 m = SomeMatrix();
    vector3 p(1.0f, 2.0f, 3.0f);
    for (auto _ : state)
    {
        // The point is fed back for the same reason, chaining each transform to the previous one.
        benchmark::DoNotOptimize(p = m.TransformPoint(p));
    }
}
BENCHMARK(BM_Matrix44TransformPoint);

static void BM_Matrix44Invert(benchmark::State& state)
{
    matrix44 m = SomeMatrix();
    for (auto _ : state)
    {
        // Invert works on the copy, so every iteration inverts the same matrix rather than
        // swapping between m and its inverse.
        matrix44 i(m);
        benchmark::DoNotOptimize(i.Invert());
        benchmark::DoNotOptimize(i);
    }
}
BENCHMARK(BM_Matrix44Invert);

static void BM_Matrix44InvertAffine(benchmark::State& state)
{
    matrix44 m = SomeMatrix();
    for (auto _ : state)
    {
        matrix44 i(m);
        // The same copy-and-invert pattern as above, through InvertAffine, for comparison with the
        // full Invert.
        benchmark::DoNotOptimize(i.InvertAffine());
        benchmark::DoNotOptimize(i);
    }
}
BENCHMARK(BM_Matrix44InvertAffine);

static void BM_BBox3ClipStatus(benchmark::State& state)
{
    matrix44 vp;
    // A perspective with a field of view of 1, an aspect of 1.333, near 0.1 and far 500.
    vp.PerspFovRh(1.0f, 1.333f, 0.1f, 500.0f);
    bbox3 box(vector3(0.0f, 0.0f, -20.0f), vector3(2.0f, 2.0f, 2.0f));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(box.ClipStatus(vp));
    }
}
BENCHMARK(BM_BBox3ClipStatus);

static void BM_Transform44Compose(benchmark::State& state)
{
    transform44 t;
    float a = 0.0f;
    for (auto _ : state)
    {
        // The angle and offset change every iteration, so GetMatrix never reads a matrix left over
        // from the last step.
        a += 0.01f;
        t.SetEuler(vector3(a, a * 0.5f, 0.0f));
        t.SetTranslation(vector3(a, 0.0f, 0.0f));
        benchmark::DoNotOptimize(t.GetMatrix());
    }
}
BENCHMARK(BM_Transform44Compose);
