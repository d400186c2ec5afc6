A report that ends the run is written once: what its trailer shows is converted without any
further report, so a value that cannot be converted never makes the report start again.

### an NR too large for a number shows in the trailer as infinity, and the run ends once
=== args
'{ NR = "1e999"; print 1/0 }'
=== stdin
a
=== stderr
vole: run time error: division by zero
	FILENAME="-" FNR=1 NR=inf
=== status
1

### counting an FNR too large for a number is one overflow report, its trailer showing it
=== args
'{ FNR = "1e999" }'
=== stdin
a
b
=== stderr
vole: run time error: overflow converting 1e999 to double
	FILENAME="-" FNR=inf NR=1
=== status
1

### counters that hold texts and fractions are shown as their numbers, FILENAME as its text
=== args
'BEGIN { CONVFMT = "%.2f"; FILENAME = 0.5; NR = " 2.5x"; FNR = 70000; $0 = 1 / 0 }'
=== stderr
vole: run time error: division by zero
	FILENAME="0.50" FNR=70000 NR=2.5
=== status
1
