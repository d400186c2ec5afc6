# sprintf of integers, fixed-point numbers and strings on every record of fields.txt.
{
    s = sprintf("%d:%.2f:%s:%x", $2, $3, $1, $5)
    t += length(s)
}
END { print t, s }
