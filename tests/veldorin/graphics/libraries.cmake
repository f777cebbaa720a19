# the foundation server on a data tree, the shared test render path; the
# level's GL picture needs GL in the device table
set(OSTREL_LINK testsupport_veldorin platform_gfx_gl_device)
