# the whole engine package, and the test home for the capture folders
set(OSTREL_LINK ostrel2 testenv)
