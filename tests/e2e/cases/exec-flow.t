Program flow: exit statuses from BEGIN, rules and END, next, range patterns, and the main
loop's record counting.

### exit in BEGIN without END ends with 0 and never opens the input
=== args
'BEGIN { print "b"; exit } { print "main" }' missing-file
=== stdout
b
=== status
0

### exit with a value in a rule runs END; exit without a value in END keeps it
=== args
'{ print; exit 3 } END { print "end"; exit }' data
=== file data
x
y
=== stdout
x
end
=== status
3

### exit in BEGIN runs END without reading the input
=== args
'BEGIN { exit 2 } { print "main" } END { print "end", NR }'
=== stdin
line
=== stdout
end 0
=== status
2

### exit inside END ends the run at once with its value
=== args
'END { print "a"; exit 4; print "b" }'
=== stdout
a
=== status
4

### the exit status keeps its low 16 bits
=== args
'BEGIN { exit 65538 }'
=== status
2

### an exit value that is text is read as a number
=== args
'BEGIN { exit "5x" }'
=== status
5

### at the end of input without END the status is 0
=== args
'{ n++ }'
=== stdin
a
b
=== status
0

### END alone reads all input and counts the records; FNR was reset at the end of input
=== args
'END { print NR, FNR, $0 }'
=== stdin
one
two
three
=== stdout
3 0 three

### next skips the remaining rules for the record
=== args
'$1 == "skip" { next } { print } END { print NR }'
=== stdin
a
skip this
b
=== stdout
a
b
3

### a record matching both ends of a range runs the action once and closes it
=== args
'/a/,/b/ { print NR ": " $0 }'
=== stdin
x
ab
y
a
z
b
w
=== stdout
2: ab
4: a
5: z
6: b

### a range stays open across files and to the end of input
=== args
'/a/,/b/ { print FILENAME ": " $0 } /q/,/never/ { print "open " $0 }' f1 f2
=== file f1
a
x
=== file f2
y
b
z
q
r
=== stdout
f1: a
f1: x
f2: y
f2: b
open q
open r

### two ranges keep separate states; patterns that are expressions
=== args
'$1 == 1, $1 == 2 { printf "A%s ", $1 } NR == 2, NR == 2 { printf "B%s ", $1 } END { print "" }'
=== stdin
1
2
3
1
=== stdout
A1 A2 B2 A1 
