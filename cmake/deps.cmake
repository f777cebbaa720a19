# Third-party libraries, all from Debian packages (see setup.sh).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# Platform stand-ins: window, message boxes, audio and input go through SDL2;
# entity GUIDs come from libuuid.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# Xlib directly only for its error handler (SDL brings the library along)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# the desktop tests press keys through the X server
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)
# The GL device: OpenGL 3.3 core through libglvnd, headless contexts from EGL.
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(OPENGL REQUIRED IMPORTED_TARGET opengl)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(TCL REQUIRED IMPORTED_TARGET tcl8.6)
# D3DX-style services of the graphics stand-in: fonts through FreeType and
# fontconfig (stb_image, stb_image_write and stb_dxt are header-only and
# compiled into the platform library).
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Ogg Vorbis sounds are decoded with libogg and libvorbis; the tests and
# benchmarks encode their Ogg fixtures with libvorbisenc.
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
# Ogg Theora videos: the video players and the full-screen playback decode
# them with libtheora; the encoder tool makes the test videos with
# libtheoraenc.
pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theora)
pkg_check_modules(THEORADEC REQUIRED IMPORTED_TARGET theoradec)
pkg_check_modules(THEORAENC REQUIRED IMPORTED_TARGET theoraenc)
# Rigid-body physics and collision (double precision build).
pkg_check_modules(ODE REQUIRED IMPORTED_TARGET ode)
