Fields and $0: assignment beyond NF, NF up and down, rebuilding with OFS, assigning $0 and
the pending split, the format variables and the field limit.

### assigning beyond NF fills with empty fields and rebuilds $0
=== args
'{ $5 = "x"; print; print NF, "[" $4 "]" }' data
=== file data
a b c
=== stdout
a b c  x
5 []

### NF down then up; the rebuilt record uses OFS
=== args
'{ NF = 2; print; print "[" $3 "]"; NF = 4; print; OFS = "-"; $1 = $1; print }' data
=== file data
a b c
=== stdout
a b
[]
a b  
a-b--

### NF = 0 empties the record; NF = 1 makes $0 a copy of field 1, a number printing by OFMT
=== args
'{ NF = 0; print "[" $0 "]"; $1 = 3.14159265; NF = 1; print; OFMT = "%.2f"; print; print $0 + 1 }' data
=== file data
a b
=== stdout
[]
3.14159
3.14
4.14

### numbers join by the integer rule and CONVFMT
=== args
'{ $2 = 3.0; $3 = 100000; $4 = 1e6; $5 = 0.1; $6 = 1234567.5; print; CONVFMT = "%.2f"; $1 = 2.5; print }' data
=== file data
a
=== stdout
a 3 100000 1000000 0.1 1.23457e+06
2.50 3 100000 1000000 0.10 1234567.50

### assigning $0 resets the fields; the split waits and uses the old FS
=== args
'BEGIN { $0 = "a:b"; FS = ":"; print NF, $1; $0 = "c:d"; print NF, $2; $0 = 12; print NF, $1 + 1 }'
=== stdout
1 a:b
2 d
1 13

### a record read resets the fields; assigning a field of it keeps the others
=== args
'NR == 1 { $2 = "X" } { print NF ": " $0 }' data
=== file data
one two three
four
=== stdout
3: one X three
1: four

### CONVFMT assigned a number leaves %.6g in effect
=== args
'BEGIN { CONVFMT = 5; x = 0.1 + 0.2; y = x ""; print CONVFMT, y }'
=== stdout
5 0.3

### CONVFMT whose output is too long is refused
=== args
'BEGIN { CONVFMT = "%300.2f" }'
=== stderr-has
vole: run time error: CONVFMT assigned unusable value
=== status
1

### a negative NF ends the run
=== args
'{ NF = -1 }' data
=== file data
a b
=== stderr
vole: run time error: negative value assigned to NF
	FILENAME="data"
=== status
1

### the largest field can be assigned; one more is refused, also through NF
=== args
'BEGIN { $32767 = "z"; print NF, length($0); NF = 32768 }'
=== args.small
'BEGIN { $1023 = "z"; print NF, length($0); i = 1024; $i = 1 }'
=== stdout
32767 32767
=== stdout.small
1023 1023
=== stderr-has
vole: program limit exceeded: maximum number of fields size=32767
=== stderr-has.small
vole: program limit exceeded: maximum number of fields size=1023
=== status
1

### NF above the largest field
=== only small
=== args
'BEGIN { NF = 1024 }'
=== stderr-has
vole: program limit exceeded: maximum number of fields size=1023
=== status
1

### a field above NF starts empty, whatever a longer record held there
=== args
'{ $5++; print } NR == 2 { NF = 2; sub(/c/, "C", $3); print }' data
=== file data
a b c d 7
x y
=== stdout
a b c d 8
x y   1
x y

### cells above NF keep nothing of longer records for compound assignment, ++ and sub
=== args
'{ for (i = 1; i <= NF; i++) s += $i } NR == 1 { NF = 2; $4 += 1; sub(/^/, "s", $5); print } NR == 2 { $4 += 10; print } NR == 4 { $i++; print; print i }' data
=== file data
1 2 3 4 5
x
6 7 8 9
y
=== stdout
1 2  1 s
x   10
y 1
2

### fields read before NF: the count, later fields and old records come out right
=== args
'{ a = $2; b = $4; printf "%s|%s|%s|%s|%s\n", a, b, $9, NF, $3 }' data
=== file data
a b c d e f
x  y
 p q r s t u v w z z2
=== stdout
b|d||6|c
y|||2|
q|s|z|10|r

### a field read before the loop over all fields keeps its value and its numeric look
=== args
'{ x = $3; for (i = 1; i <= NF; i++) s = s "<" $i ">"; print x, s, ($3 == 10), ($3 < 9), (x < 9) }' data
=== file data
a b 10 c
=== stdout
10 <a><b><10><c> 1 0 0

### fields read before NF with one-byte separators, and a separator ending the record
=== args
-F: '{ x = $1; y = $3; print x "|" y "|" NF "|" $NF "|" $2 }' data
=== file data
a:b:c:d
a:
::
=== stdout
a|c|4|d|b
a||2||
||3||

### a field read before a change of FS or $0 keeps the old split; addresses see every field
=== args
'{ x = $1; FS = ":"; print x, NF, $2; $0 = "m:n o"; print $1, NF; $3 = "T"; print; print $2 }' data
=== file data
a:b c:d e
u v
=== stdout
a:b 3 c:d
m 2
m n o T
n o
u v 1 
m 2
m n o T
n o

### a record with more fields than the largest field is refused even when only its first field is read
=== only small
=== args
'{ print $1 }' data
=== file data
=== repeat 1100 a joined " " as FIELDS
FIELDS
=== stderr-has
vole: program limit exceeded: maximum number of fields size=1023
=== status
1

### a number format whose width or precision the formatter refuses ends the run, for CONVFMT and OFMT
=== args
'BEGIN { CONVFMT = "%.17g"; print 0.5 ""; OFMT = "%99999999999.2f"; print 0.25 }'
=== stdout
0.5
=== stderr-has
vole: run time error: cannot format a number with "%99999999999.2f"
=== status
1

### a refused CONVFMT precision ends the run when it is assigned, before a number is formatted with it
=== args
-v 'CONVFMT=%.2147483648g' 'BEGIN { x = 0.5 ""; print length(x) }'
=== stderr-has
cannot format a number with "%.2147483648g"
=== status
1
