# the render path test draws the game data on the GL device
set(OSTREL_LINK ky kydatalib testsupport_veldorin platform_gfx_gl_device)
# the tests read the export tree and the tables the data tool makes, and
# start the program
set(OSTREL_NEEDS export_data kryvane)
