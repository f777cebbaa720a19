# the game library; the physics scene needs nothing beyond it
set(OSTREL_LINK ky)
