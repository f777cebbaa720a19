# the benchmark runs on the engine test world
set(OSTREL_LINK ostrel2 testsupport_ostrel2)
