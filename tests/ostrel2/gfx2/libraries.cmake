# the tests start a kernel with the whole engine package; the video texture
# tests encode their videos
set(OSTREL_LINK testsupport_ostrel2 videoencoder)
