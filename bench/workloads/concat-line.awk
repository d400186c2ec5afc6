# what: a line built by concatenation, one piece per record, printed and started again every 40 records
# input: fields.txt
{
    line = line (n ? ";" : "") $2 "/" $1
    if (++n == 40) {
        print line
        line = ""
        n = 0
    }
}
END { if (n) print line }
