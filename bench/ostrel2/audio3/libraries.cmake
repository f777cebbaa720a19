# the decoder, and the encoder that makes the sound first
set(OSTREL_LINK ostrel2_audio testenv PkgConfig::VORBISENC PkgConfig::VORBIS PkgConfig::OGG)
