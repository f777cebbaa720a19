# the engine package, and the encoder that makes the video first
set(OSTREL_LINK ostrel2 videoencoder testenv)
