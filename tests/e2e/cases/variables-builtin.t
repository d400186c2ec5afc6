The built-in variables: initial values, ENVIRON, and the binary-mode setting.

### initial values in BEGIN
=== args
'BEGIN { print NR, FNR, BINMODE; print "[" FILENAME "]" "[" RSTART "]" "[" RLENGTH "]"; print "[" OFS "]", length(SUBSEP), (SUBSEP == "\034"); printf "%s", ORS; print "[" RS "]" "[" FS "]" NF, OFMT, CONVFMT, ARGC }'
=== stdout
0 0 0
[][][]
[ ] 1 1

[
][ ]0 %.6g %.6g 1

### ENVIRON holds the environment; numeric-looking values compare as numbers
=== args
'BEGIN { print ENVIRON["VOLE_A"]; print (ENVIRON["VOLE_N"] == 12), (ENVIRON["VOLE_N"] < 9), ("" ENVIRON["VOLE_E"] == ""), ("VOLE_E" in ENVIRON), ("VOLE_X" in ENVIRON) }'
=== env
VOLE_A=some text=with equals
VOLE_N=12
VOLE_E=
=== stdout
some text=with equals
1 0 1 1 0

### ENVIRON can be walked like any array
=== args
'BEGIN { n = 0; for (k in ENVIRON) if (k == "VOLE_A") n++; print n, ENVIRON["PATH"] != "" }'
=== env
VOLE_A=1
=== stdout
1 1

### VOLEBINMODE 3: RS and ORS are CR LF and BINMODE 3
=== args
'BEGIN { print BINMODE, length(RS), length(ORS) }'
=== env
VOLEBINMODE=3
=== stdout
3 2 2

### a binary-mode option given as well brings them back
=== args
-W binmode=0 'BEGIN { print BINMODE, length(RS), length(ORS) }'
=== env
VOLEBINMODE=3
=== stdout
0 1 1

### binary input mode cuts records at CR LF
=== args
'{ print "[" $0 "]" }' data
=== env
VOLEBINMODE=1
=== file data
a
b c
=== stdout
[a]
[b c]

### VOLEBINMODE 2: ORS is CR LF before the program starts
=== args
'BEGIN { print "x" }'
=== env
VOLEBINMODE=2
=== stdout
x
