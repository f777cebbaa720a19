set(OSTREL_LINK ky kydatalib testsupport_veldorin)
