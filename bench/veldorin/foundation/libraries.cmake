# the whole framework
set(OSTREL_LINK veldorin)
