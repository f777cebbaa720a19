# the foundation server on a data tree, the shared test render path; the
# GL frame runs a raw GL loop beside the server (GL in the device table)
set(OSTREL_LINK testsupport_veldorin platform_gfx_gl_device PkgConfig::OPENGL)
