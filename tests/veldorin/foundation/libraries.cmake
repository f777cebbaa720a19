# the tests create classes of every framework module
set(OSTREL_LINK veldorin)
