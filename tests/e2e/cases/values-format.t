Number-to-text conversion with user formats.

### OFMT and CONVFMT give the text of numbers that are not 16-bit integers
=== args
'BEGIN { OFMT = "%.2f"; CONVFMT = "%.3f"; x = 3.14159; print x, x ""; print 7, 7 "", 1e6 }'
=== stdout
3.14 3.142
7 7 1000000.00

### a format that takes no number is written as text
=== args
'BEGIN { OFMT = "[%s]"; print 2.5; OFMT = "%d"; print 2.5 }'
=== stdout
[%s]
2

### a precision the formatter refuses ends the run instead of printing nothing
=== args
'BEGIN { print "before"; OFMT = "%.2147483648g"; print 0.5; print "not reached" }'
=== stdout
before
=== stderr-has
vole: run time error: cannot format a number with "%.2147483648g"
=== status
1
