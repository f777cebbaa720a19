// the game tests' fixture, compiled into this program as well
#include "veldorin/game/gametest.cc"
