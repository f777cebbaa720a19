set(OSTREL_LINK kydatalib)
