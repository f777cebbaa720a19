# the benchmarks draw through the engine test world
set(OSTREL_LINK ostrel2 testsupport_ostrel2)
