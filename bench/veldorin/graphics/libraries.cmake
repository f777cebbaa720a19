# the foundation server on a data tree and the shared test render path; the
# GL frame runs on GL in the device table, with a raw GL loop beside it
set(OSTREL_LINK testsupport_veldorin platform_gfx_gl_device PkgConfig::OPENGL)
