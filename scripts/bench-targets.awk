# The table of targets of scripts/bench: reads bench/support/targets.tsv (tab-separated rows,
# see its head) and, for each run, the JSON files the benchmark programs wrote into
# LOGS/runN/PROGRAM.json; prints each figure beside its floor or peer with the ratio, the target
# and whether the median of the runs meets it. Variables: logs, runs, wide_cores (the cores of
# the scaling figures, for "{wide}" in a label).

# The text of a JSON member on its own line, as the benchmark programs write them:
#   "name": "BM_X/10_median",   "real_time": 1.5e+03,   "error_occurred": true,
function member(line,    text) {
    text = line
    sub(/^[^:]*:[ ]*/, "", text)
    sub(/,[ ]*$/, "", text)
    if (text ~ /^".*"$/) {
        text = substr(text, 2, length(text) - 2)
        gsub(/\\"/, "\"", text)
    }
    return text
}

function nanoseconds(value, unit) {
    if (unit == "us") return value * 1e3
    if (unit == "ms") return value * 1e6
    if (unit == "s") return value * 1e9
    return value
}

# Reads a program's JSON output of one run once, one member a line: timeOf, rateOf and errorOf
# by run, program and benchmark name.
function load(run, program,    file, line, key, name, time, unit, rate, error, inRun, counter,
              numbers) {
    key = run SUBSEP program
    if (key in loaded) return
    loaded[key] = 1
    file = logs "/run" run "/" program ".json"
    inRun = 0
    while ((getline line < file) > 0) {
        if (line ~ /^ *"name": /) {
            name = member(line); time = ""; unit = "ns"; rate = ""; error = ""; inRun = 1
            split("", numbers)
        } else if (!inRun) {
            continue
        } else if (line ~ /^ *"real_time": /) {
            time = member(line) + 0
        } else if (line ~ /^ *"time_unit": /) {
            unit = member(line)
        } else if (line ~ /^ *"items_per_second": /) {
            rate = member(line) + 0
        } else if (line ~ /^ *"[a-z_]+": [-0-9]/) {
            # a user counter, or any other number of the run
            counter = line
            sub(/^ *"/, "", counter)
            sub(/".*$/, "", counter)
            numbers[counter] = member(line) + 0
        } else if (line ~ /^ *"error_message": /) {
            error = member(line)
        } else if (line ~ /^ *"error_occurred": true/) {
            if (error == "") error = "failed"
        } else if (line ~ /^ *}/) {
            key = run SUBSEP program SUBSEP name
            seen[key] = 1
            if (error != "") errorOf[key] = error
            if (time != "") timeOf[key] = nanoseconds(time, unit)
            if (rate != "") rateOf[key] = rate
            for (counter in numbers) counterOf[key, counter] = numbers[counter]
            inRun = 0
        }
    }
    close(file)
}

# The median value of PROGRAM:BENCHMARK in a run, by measure; sets why (and returns "") when
# there is none.
function value(run, benchmark, measure,    program, name, key) {
    program = substr(benchmark, 1, index(benchmark, ":") - 1)
    name = substr(benchmark, index(benchmark, ":") + 1)
    load(run, program)
    key = run SUBSEP program SUBSEP name "_median"
    if (!(key in seen)) key = run SUBSEP program SUBSEP name
    if (!(key in seen)) { why = name " did not run"; return "" }
    if (key in errorOf) { why = name ": " errorOf[key]; return "" }
    if (measure == "rate") {
        if (!(key in rateOf)) { why = name " reports no rate"; return "" }
        return rateOf[key]
    }
    if (measure != "time") {
        if (!((key, measure) in counterOf)) { why = name " reports no " measure; return "" }
        return counterOf[key, measure]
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
    if (measure == "time") return sprintf("%.1f ns", v)
    return sprintf("%.2f M/s", v / 1e6)  # items, or what a counter counts, per second
}

BEGIN {
    printf "%-34s %-40s %-12s %-22s %-9s %s\n", "figure", "value (range)", "beside", \
        "ratio (range)", "target", ""
}

/^#/ || NF < 6 { next }

{
    label = $1; figure = $2; beside = $3; scale = $4 + 0; measure = $5; target = $6
    gsub(/\{wide\}/, wide_cores, label)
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
    verdict = target == "-" ? "" : met ? "met" : "MISSED"
    printf "%-34s %-40s %-12s %-22s %-9s %s\n", label, shown(fm, measure) range, shown(bm, measure), \
        sprintf("%.2fx", rm) ratioRange, target (absolute || target == "-" ? "" : "x"), verdict
}
