# the whole engine package, and the encoder the tests make their Ogg files with
set(OSTREL_LINK ostrel2 PkgConfig::VORBISENC PkgConfig::VORBIS PkgConfig::OGG)
