Integers keep every digit (issue 20): a number that is an integer of magnitude up to 2^63 is
written whole wherever it becomes text, and integer arguments take the whole value. Each
case would show a 16-bit (or 32-bit) rule coming back.

### the count of a million records prints whole, as does every number it makes
=== args
'BEGIN { for (i = 0; i < 1000000; i++) print i > "in"; close("in") } END { print NR, $0, NR "", NR * NR; x[NR] = 1; for (k in x) print k }' in
=== stdout
1000000 999999 1000000 1000000000000
1000000

### a field incremented past a million is written back whole
=== args
'{ $2 = $2 + 1 } 1' accounts
=== file accounts
acct 1234567
big 9007199254740991
=== stdout
acct 1234568
big 9007199254740992

### three million subscripts made by concatenation stay apart
=== args
'BEGIN { for (i = 0; i < 3000000; i++) a["k" i]; for (k in a) n++; print n, ("k1234567" in a), ("k1.23457e+06" in a), ("k2999999" in a) }'
=== stdout
3000000 1 0 1

### printf's integer conversions take the 64-bit value
=== args
'BEGIN { printf "%d %x %o %u %X %i\n", 510499, 510499, 510499, 510499, 510499, -510499; printf "%d %d %d %d %d\n", 1000000, 2^31, 2^53, -2^40, -2^63; printf "%u %x %d %u\n", 2^63, 2^64 - 2048, 2^63, -1; printf "%5.3d|%-12x|%+d|%hd|%ld|%c%c\n", 70000, 2^40, 2^33, 70000, -70000, 256 + 65, 65536 + 66 }'
=== stdout
510499 7ca23 1745043 510499 7CA23 -510499
1000000 2147483648 9007199254740992 -1099511627776 -9223372036854775808
9223372036854775808 fffffffffffff800 9223372036854775808 18446744073709551615
70000|10000000000 |+8589934592|70000|-70000|AB

### a star width or precision takes its whole value
=== args
'BEGIN { printf "%*d\n%.*d\n", 70000, 1, 65537, 7 > "w"; close("w"); getline a < "w"; getline b < "w"; print length(a), substr(a, 69999), length(b), substr(b, 65535); printf "[%-*d]\n", -65536 + 65530, 3 }'
=== stdout
70000  1 65537 007
[3     ]

### print, concatenation and conversion write integers up to 2^63 whole, larger ones by OFMT
=== args
'BEGIN { print 2^31, 2^53, 2^63, -2^40, 100000 * 100000, 1e6; print 2^53 "", -2^63 "", 2^64, 1e6 + 0.5 }'
=== stdout
2147483648 9007199254740992 9223372036854775808 -1099511627776 10000000000 1000000
9007199254740992 -9223372036854775808 1.84467e+19 1e+06

### split counts and the error trailer count whole
=== args
'BEGIN { s = "x"; for (i = 1; i < 70000; i++) s = s " y" i; print split(s, a), a[70000], a[65537]; FNR = 2^40; NR = 1e6; FILENAME = 2^53; print 1/0 }'
=== stdout
70000 y69999 y65536
=== stderr
vole: run time error: division by zero
	FILENAME="9007199254740992" FNR=1099511627776 NR=1000000
=== status
1
