# the framework's subsystems on the project's own data, on GL in the device
# table, with a raw GL loop beside the redraw
set(OSTREL_LINK testsupport_veldorin platform_gfx_gl_device PkgConfig::OPENGL)
# the loading screen reads its textures from the export tree
set(OSTREL_NEEDS export_data)
