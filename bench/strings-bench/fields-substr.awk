# substr, index and length on every field of fields.txt.
{
    for (i = 1; i <= NF; i++) {
        n += length($i)
        s = substr($i, 2, 3)
        if (index($i, "ea")) c++
        if (substr($i, length($i)) == "s") t++
    }
}
END { print n, c, t, s }
