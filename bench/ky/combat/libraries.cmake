# the game library and its fight world (a program of its own: it counts
# the heap allocations)
set(OSTREL_LINK ky testsupport_ky testsupport_veldorin)
