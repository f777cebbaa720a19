# the engine test world, and the encoder that makes the video first
set(OSTREL_LINK ostrel2 videoencoder testsupport_ostrel2)
