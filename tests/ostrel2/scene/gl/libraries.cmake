# the scene drawn by the GL device: the engine world and GL in the device
# table (the other scene tests run on the null device and carry no GL)
set(OSTREL_LINK testsupport_ostrel2 platform_gfx_gl_device)
