# the navigation layer under the engine test world, and the test meshes
set(OSTREL_LINK veldorin_navigation testsupport_ostrel2)
