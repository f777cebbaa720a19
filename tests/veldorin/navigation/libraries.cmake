# the navigation layer under the engine test world; debug drawing on its gfx double
set(OSTREL_LINK veldorin_navigation testsupport_ostrel2)
