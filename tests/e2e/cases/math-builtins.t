The arithmetic built-ins, the generator and srand, and every floating-point error: the
maths-function reports, the power operator, division and remainder by zero, overflow.

### int truncates toward zero; the standard functions
=== args
'BEGIN { print int(-3.7), int(3.7), int("12abc"), int(""); printf "%.6f %.6f %.6f %.6f %.6f %.6f\n", sin(1), cos(0), atan2(0, -1), exp(1), log(10), sqrt(2) }'
=== stdout
-3 3 12 0
0.841471 1.000000 3.141593 2.718282 2.302585 1.414214

### underflow is no error: the result is 0
=== args
'BEGIN { print exp(-1000), exp(-709.5), 10 ^ -400, atan2(1e-300, 1e300) }'
=== stdout
0 0 0 0

### srand(1) gives a fixed sequence, the same as srand(65537); srand("1") hashes the text
=== args
'BEGIN { srand(1); a = rand(); b = rand(); printf "%.10f %.10f\n", a, b; srand(65537); print (rand() == a), (rand() == b); srand("1"); print (rand() == a); srand(49); x = rand(); srand("1"); print (rand() == x) }'
=== stdout
0.2630755763 0.5112106444
1 1
0
1

### srand returns the previous seed unchanged, a string included; rand stays in (0, 1)
=== args
'BEGIN { srand("seed"); print srand(10); print srand(); t = srand(); print (t == int(t) && t >= 0 && t < 24 * 3600 * 18.21); for (i = 0; i < 1000; i++) { r = rand(); if (r <= 0 || r >= 1) print "out of range", r } }'
=== stdout
seed
10
1

### the first srand returns the start-up tick count, a whole number
=== args
'BEGIN { t = srand(5); print (t == int(t) && t >= 0), srand() }'
=== stdout
1 5

### log of a negative number
=== args
'BEGIN { print log(-1) }'
=== stderr
vole: run time error: log(-1) : domain error
	FILENAME=""
=== status
1

### log of 0 is a domain error
=== args
'BEGIN { print log(0) }'
=== stderr-has
vole: run time error: log(0) : domain error
=== status
1

### sqrt of a negative number
=== args
'BEGIN { x = -4; print "before"; print sqrt(x) }'
=== stdout
before
=== stderr-has
vole: run time error: sqrt(-4) : domain error
=== status
1

### exp overflow
=== args
'BEGIN { print exp(1000) }'
=== stderr-has
vole: run time error: exp(1000) : overflow
=== status
1

### the power operator reports as pow
=== args
'BEGIN { print 2 ^ 1024 }'
=== stderr-has
vole: run time error: pow(2) : overflow
=== status
1

### a pole of the power operator is a domain error
=== args
'BEGIN { x = 0; x ^= -1 }'
=== stderr-has
vole: run time error: pow(0) : domain error
=== status
1

### a negative number to a fractional power
=== args
'BEGIN { print (-8) ^ (1/3) }'
=== stderr-has
vole: run time error: pow(-8) : domain error
=== status
1

### division by zero in a rule, with the input position
=== args
'{ print NR, 10 / $1 }' data
=== file data
5
0
=== stdout
1 2
=== stderr
vole: run time error: division by zero
	FILENAME="data" FNR=2 NR=2
=== status
1

### division by zero through /=
=== args
'BEGIN { x = 1; x /= 0 }'
=== stderr-has
vole: run time error: division by zero
=== status
1

### a remainder by zero is a division by zero too
=== args
'BEGIN { print 5 % 0 }'
=== stderr-has
vole: run time error: division by zero
=== status
1

### a remainder by zero through %=
=== args
'BEGIN { x = 5; x %= "0" }'
=== stderr-has
vole: run time error: division by zero
=== status
1

### an overflowing product
=== args
'BEGIN { x = 1e308; print x * 10 }'
=== stderr-has
vole: run time error: floating point overflow
=== status
1

### an overflowing sum
=== args
'BEGIN { x = 1.7e308; x += x }'
=== stderr-has
vole: run time error: floating point overflow
=== status
1
