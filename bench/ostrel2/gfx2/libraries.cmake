# the benchmark starts a kernel with the whole engine package; the draw
# benchmark runs a raw GL loop beside the server
set(OSTREL_LINK ostrel2 PkgConfig::OPENGL)
