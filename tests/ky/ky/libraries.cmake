# the game library and its fight world over the framework's test world; the
# HUD's picture draws on the GL device
set(OSTREL_LINK ky testsupport_ky testsupport_veldorin platform_gfx_gl_device)
# the game's application and the ship tests run on the program's own data
set(OSTREL_NEEDS export_data)
