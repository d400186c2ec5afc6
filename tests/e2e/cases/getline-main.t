Plain getline: the main input, NR and FNR, BEGIN, and the move to the next file.

### plain getline reads the next record and counts it
=== args
'{ r = getline; print $0, r, NR }'
=== stdin
a
b
c
=== stdout
b 1 2
c 0 3

### getline into a variable leaves $0 and NF alone
=== args
'NR == 1 { r = getline x; print $0, NF, x, r, NR } END { print NR, x }'
=== stdin
a b
c d e
=== stdout
a b 2 c d e 1 2
2 c d e

### getline in BEGIN opens the main input; the main loop starts at the second record
=== args
'BEGIN { getline; print "begin", $0, NR } { print "main", $0, NR }'
=== stdin
1
2
3
=== stdout
begin 1 1
main 2 2
main 3 3

### plain getline at the end of a file moves on to the next file
=== args
'{ print "rec", $0 } FILENAME == "f1" { getline; print "got", $0, FNR, NR, FILENAME }' f1 f2
=== file f1
x
=== file f2
y
z
=== stdout
rec x
got y 1 2 f2
rec z

### plain getline counts NR even when the program names neither counter elsewhere
=== args
'BEGIN { while (getline > 0) n++; print n, NR }'
=== stdin
1
2
3
=== stdout
3 3

### a line read by getline compares as a number when it looks like one
=== args
'BEGIN { getline x; print (x > 9), (x == "10") }'
=== stdin
10
=== stdout
1 1
