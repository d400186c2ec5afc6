Tokens in context and program sources, seen from outside.

### program files are read in order, each ending a line even without a final line feed
=== args
-f a.awk -f b.awk
=== file a.awk -n
BEGIN { x = 1 } # a comment that ends the file
=== file b.awk -n
BEGIN { print x + 1 }
=== stdout
2

### a program read from standard input with -f -
=== args
-f - data
=== stdin
{ print "got", $0 }
=== file data
line
=== stdout
got line

### division and regular expressions
=== args
'BEGIN { a = 12; b = 2; c = 3; i = 4; print a / b / c, (a) / b, i++ / 2, i; x = "a/b"; print x ~ /\//, "ab" ~ /b$/ }'
=== stdout
2 6 2 5
1 1

### string escapes
=== args
'BEGIN { print "A\101\x41\q|\"|\\|" ; print length("a\0b") }'
=== stdout
AAA\q|"|\|
3

### output redirections only outside parentheses
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { print 1 > "f"; print (2 > 1) >> "f"; print 3 | "cat"; close("cat"); close("f"); while ((getline l < "f") > 0) print "read", l }'
=== stdout
3
read 1
read 1

### ENVIRON is loaded when the program mentions it
=== env
VOLE_TEST_VALUE=seen
=== args
'BEGIN { print ENVIRON["VOLE_TEST_VALUE"] }'
=== stdout
seen

### an action without a final terminator, and a ";" after the closing brace
=== args
'BEGIN { x = 1 }; BEGIN { print x }'
=== stdout
1
