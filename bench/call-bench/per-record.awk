# Function-call benchmark: a small function with a local, called once per input record.
function weigh(s,   n) { n = length(s); return n > 3 ? n * 2 : n }
{ total += weigh($1) }
END { printf "%.0f\n", total }
