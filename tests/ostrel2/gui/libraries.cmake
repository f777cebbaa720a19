# the tests start the engine world on the null device (the GL picture is in gl/)
set(OSTREL_LINK testsupport_ostrel2)
