# The table of targets of scripts/bench: reads bench/support/targets.tsv (tab-separated rows,
# see its head) and, for each run, the CSV files the benchmark programs wrote into
# LOGS/runN/PROGRAM.csv; prints each figure beside its floor or peer with the ratio, the target
# and whether the median of the runs meets it. Variables: logs, runs.

# Splits one CSV line into out[1..n]; quoted fields may hold commas and doubled quotes.
function csvsplit(line, out,    n, i, c, field, quoted) {
    n = 0
    field = ""
    quoted = 0
    for (i = 1; i <= length(line); i++) {
        c = substr(line, i, 1)
        if (quoted) {
            if (c == "\"" && substr(line, i + 1, 1) == "\"") { field = field "\""; i++ }
            else if (c == "\"") quoted = 0
            else field = field c
        } else if (c == "\"") {
            quoted = 1
        } else if (c == ",") {
            out[++n] = field
            field = ""
        } else {
            field = field c
        }
    }
    out[++n] = field
    return n
}

function nanoseconds(value, unit) {
    if (unit == "us") return value * 1e3
    if (unit == "ms") return value * 1e6
    if (unit == "s") return value * 1e9
    return value
}

# Reads a program's CSV of one run once: timeOf, rateOf and errorOf by run, program, name.
function load(run, program,    file, line, n, i, header, names, f, key, name) {
    key = run SUBSEP program
    if (key in loaded) return
    loaded[key] = 1
    file = logs "/run" run "/" program ".csv"
    header = 0
    while ((getline line < file) > 0) {
        if (!header) {
            if (line ~ /^name,/) {
                n = csvsplit(line, names)
                for (i = 1; i <= n; i++) column[names[i]] = i
                header = 1
            }
            continue
        }
        csvsplit(line, f)
        name = f[column["name"]]
        key = run SUBSEP program SUBSEP name
        seen[key] = 1
        if (f[column["error_occurred"]] == "true") {
            errorOf[key] = f[column["error_message"]]
            continue
        }
        timeOf[key] = nanoseconds(f[column["real_time"]] + 0, f[column["time_unit"]])
        if (f[column["items_per_second"]] != "") rateOf[key] = f[column["items_per_second"]] + 0
    }
    close(file)
}

# The median value of PROGRAM:BENCHMARK in a run, by measure; sets why (and returns "") when
# there is none.
function value(run, spec, measure,    program, name, key) {
    program = substr(spec, 1, index(spec, ":") - 1)
    name = substr(spec, index(spec, ":") + 1)
    load(run, program)
    key = run SUBSEP program SUBSEP name "_median"
    if (!(key in seen)) key = run SUBSEP program SUBSEP name
    if (!(key in seen)) { why = name " did not run"; return "" }
    if (key in errorOf) { why = name ": " errorOf[key]; return "" }
    if (measure == "rate") {
        if (!(key in rateOf)) { why = name " reports no rate"; return "" }
        return rateOf[key]
    }
    return timeOf[key]
}

function sortvalues(a, n,    i, j, t) {
    for (i = 2; i <= n; i++) {
        t = a[i]
        for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]
        a[j + 1] = t
    }
}

function median(a, n) {
    sortvalues(a, n)
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}

function shown(v, measure) {
    if (measure == "rate") return sprintf("%.2f M/s", v / 1e6)
    return sprintf("%.1f ns", v)
}

BEGIN {
    printf "%-34s %-26s %-14s %-22s %-9s %s\n", "figure", "value (range)", "beside", \
        "ratio (range)", "target", ""
}

/^#/ || NF < 6 { next }

{
    label = $1; figure = $2; beside = $3; scale = $4 + 0; measure = $5; target = $6
    op = substr(target, 1, 2)
    bound = substr(target, 3)
    absolute = bound ~ /(ns|M\/s)$/
    limit = bound + 0
    if (bound ~ /M\/s$/) limit *= 1e6
    count = 0
    why = ""
    delete figures; delete besides; delete ratios
    for (run = 1; run <= runs; run++) {
        f = value(run, figure, measure)
        if (f == "") break
        b = value(run, beside, measure)
        if (b == "") break
        count++
        figures[count] = f
        besides[count] = b
        ratios[count] = f / (b * scale)
    }
    if (count < runs) {
        printf "%-34s not measured: %s\n", label, why
        next
    }
    fm = median(figures, count); bm = median(besides, count); rm = median(ratios, count)
    range = count > 1 ? sprintf(" (%s-%s)", shown(figures[1], measure), shown(figures[count], measure)) : ""
    ratioRange = count > 1 ? sprintf(" (%.2f-%.2f)", ratios[1], ratios[count]) : ""
    judged = absolute ? fm : rm
    met = op == "<=" ? judged <= limit : judged >= limit
    printf "%-34s %-26s %-14s %-22s %-9s %s\n", label, shown(fm, measure) range, shown(bm, measure), \
        sprintf("%.2fx", rm) ratioRange, target (absolute ? "" : "x"), met ? "met" : "MISSED"
}
