# the benchmark starts a kernel with the whole engine package
set(OSTREL_LINK ostrel2)
