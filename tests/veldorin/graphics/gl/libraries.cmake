# the graphics layer drawn by the GL device: the framework fixtures and GL in
# the device table (the other graphics tests run on the null device)
set(OSTREL_LINK testsupport_veldorin platform_gfx_gl_device)
