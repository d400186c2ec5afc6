Number-to-text conversion with user formats.

### OFMT and CONVFMT give the text of numbers that are not integers up to 2^63
=== args
'BEGIN { OFMT = "%.2f"; CONVFMT = "%.3f"; x = 3.14159; print x, x ""; print 7, 7 "", 1e6, 1e6 "", 1e6 + 0.5, 1e6 + 0.5 "", 1e19, 1e19 "" }'
=== stdout
3.14 3.142
7 7 1000000 1000000 1000000.50 1000000.500 10000000000000000000.00 10000000000000000000.000

### a format that takes no number is written as text
=== args
'BEGIN { OFMT = "[%s]"; print 2.5; OFMT = "%d"; print 2.5 }'
=== stdout
[%s]
2

### a CONVFMT or OFMT with an integer conversion takes the 64-bit value, as printf does
=== args
'BEGIN { OFMT = "%d"; print 510499.5, -2^40 - 0.5, 2^64; OFMT = "[%-8x]"; print 510499.5; CONVFMT = "%o"; x = 70000.5; print x ""; OFMT = "%c"; print 321.5 }'
=== stdout
510499 -1099511627776 18446744073709551616
[7ca23   ]
210560
A

### a precision the formatter refuses ends the run instead of printing nothing
=== args
'BEGIN { print "before"; OFMT = "%.2147483648g"; print 0.5; print "not reached" }'
=== stdout
before
=== stderr-has
vole: run time error: cannot format a number with "%.2147483648g"
=== status
1
