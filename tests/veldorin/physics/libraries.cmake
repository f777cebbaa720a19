# the physics under the engine test world; the debug drawing on its gfx double
set(OSTREL_LINK veldorin_physics testsupport_ostrel2)
