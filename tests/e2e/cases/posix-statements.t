The later statements and built-ins (issue 20): bare length.

### bare length is length($0); length with "(" after it on its line, blanks aside, is a call
=== args
-f prog.awk data
=== file prog.awk
length > 4 { print "long:", $0 }
{ print length, length + 1, length / 2, length ($1), length	("ab") }
{ n = length
  (m = 7) }
END { x = length; print x, n, m }
=== file data
a bc
abcdef
=== stdout
4 5 2 1 2
long: abcdef
6 7 3 6 2
6 6 7
