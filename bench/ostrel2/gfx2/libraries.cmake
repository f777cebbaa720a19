# the engine test world on both device back ends (GL in the device table);
# the draw benchmark runs a raw GL loop beside the server
set(OSTREL_LINK ostrel2 testsupport_ostrel2 platform_gfx_gl_device PkgConfig::OPENGL)
