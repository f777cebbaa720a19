# the game library and its fight world over the framework's test world; the
# HUD's picture draws on the GL device
set(OSTREL_LINK ky testsupport_ky testsupport_veldorin platform_gfx_gl_device)
