# number formatting is checked under a decimal-comma locale
set(OSTREL_FIXTURES commalocale)
