# The object model alone: every object file of its group, whether a test
# calls it or not, so that a call from any of them into a group above it
# fails to link here, and the groups below it. No test world: that brings
# the whole framework.
set(OSTREL_LINK "$<LINK_LIBRARY:WHOLE_ARCHIVE,veldorin_game>")
