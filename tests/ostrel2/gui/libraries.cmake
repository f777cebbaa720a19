# the tests start a kernel with the whole engine package
set(OSTREL_LINK testsupport_ostrel2)
