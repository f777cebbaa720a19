# the whole engine package, and the encoder the tests make their videos with
set(OSTREL_LINK testsupport_ostrel2 videoencoder)
