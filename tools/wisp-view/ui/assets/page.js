// The live page of wisp-view: a virtualised table of the traces, the detail of one, filters,
// the category switches, the loss banner and a timeline of method scopes.
//
// Every text that comes from a trace is set with textContent or drawn on the canvas: none is
// ever parsed as markup.
'use strict';

(function () {
  // The positions of a row's fields, as the viewer sends them.
  const SEQ = 0, TIME = 1, TEAM = 2, THREAD = 3, CAT = 4, EVENT = 5, FILE = 6, LINE = 7,
    METHOD = 8, DESC = 9, DETAILS = 10;
  const ENTRY = 64, EXIT = 128;
  const ALL_EVENTS = 0xffffffff;
  const ROW_HEIGHT = 20;
  // Browsers stop growing an element somewhere above 30 million pixels: past this height the
  // scroll bar maps onto the rows instead of one pixel per pixel.
  const MAX_SCROLL_HEIGHT = 15000000;
  // Rows taken from the stream per frame, so that a burst never makes one frame long.
  const ROWS_PER_FRAME = 6000;
  // The timeline redraws at most this often while traces stream in.
  const TIMELINE_INTERVAL_MS = 250;

  const $ = (id) => document.getElementById(id);

  const state = {
    keep: 1000000,
    rows: [],      // in arrival order; rows[i] has the id base + i
    base: 0,
    first: 0,      // the oldest id kept (rows below it wait to be cut off the arrays)
    shownFrom: 0,
    received: 0,
    shown: [],     // ids that pass the filter, oldest first
    held: [],      // ids that came while paused
    paused: false,
    pausedAt: 0,   // the first id that came after the pause
    filter: null,  // null: every row
    selected: -1,
    incoming: [],  // parsed batches not yet taken
    incomingAt: 0, // position in incoming[0]
    tableDirty: true,
    timelineDirty: true,
    scan: null,    // a filter being applied
    editable: false,
    masks: [],
  };

  // ---- formatting ----

  function pad(n, width) { return String(n).padStart(width, '0'); }

  function timeText(us) {
    const date = new Date(Math.floor(us / 1000));
    return pad(date.getHours(), 2) + ':' + pad(date.getMinutes(), 2) + ':' +
      pad(date.getSeconds(), 2) + '.' + pad(((us % 1000000) + 1000000) % 1000000, 6);
  }

  function eventText(event) {
    if (event === ENTRY) return 'entry';
    if (event === EXIT) return 'exit';
    return 'event ' + event;
  }

  function baseName(path) { return path.slice(path.lastIndexOf('/') + 1); }

  function hex(word) { return '0x' + (word >>> 0).toString(16).padStart(8, '0'); }

  function rowOf(id) { return id >= state.first ? state.rows[id - state.base] : undefined; }

  // The rows shown: shown[shownFrom...] (the ones before it are older than what is kept).
  function shownCount() { return state.shown.length - state.shownFrom; }

  // ---- filters ----

  function numberSet(text) {
    const set = new Set();
    for (const part of text.split(/[\s,]+/)) {
      if (part === '') continue;
      if (part === 'entry') set.add(ENTRY);
      else if (part === 'exit') set.add(EXIT);
      else if (/^-?\d+$/.test(part)) set.add(Number(part));
      else if (/^0x[0-9a-f]+$/i.test(part)) set.add(parseInt(part, 16));
    }
    return set.size > 0 ? set : null;
  }

  function buildFilter() {
    const categories = numberSet($('filter-category').value);
    const teams = numberSet($('filter-team').value);
    const threads = numberSet($('filter-thread').value);
    const events = numberSet($('filter-event').value);
    const text = $('filter-text').value.toLowerCase();
    if (!categories && !teams && !threads && !events && text === '') return null;
    return (row) =>
      (!categories || categories.has(row[CAT])) &&
      (!teams || teams.has(row[TEAM])) &&
      (!threads || threads.has(row[THREAD])) &&
      (!events || events.has(row[EVENT])) &&
      (text === '' || row[FILE].toLowerCase().includes(text) ||
        row[METHOD].toLowerCase().includes(text) || row[DESC].toLowerCase().includes(text) ||
        row[DETAILS].toLowerCase().includes(text));
  }

  // A new filter is applied by a scan over the rows kept, from the newest back, a slice per
  // frame (a million rows at once would stall the page). Until it ends the table shows what the
  // old filter let through; rows that arrive meanwhile are tested by the new one as they come.
  function refilter() {
    clearTimeout(filterTimer);
    const filter = buildFilter();
    state.scan = { filter, at: state.base + state.rows.length - 1, found: [], tail: [] };
    $('totals').textContent = 'filtering';
  }

  function continueScan(deadline) {
    const scan = state.scan;
    const { rows, base, first } = state;
    let at = scan.at;
    while (at >= first) {
      for (let n = 0; n < 2000 && at >= first; n++, at--) {
        if (!scan.filter || scan.filter(rows[at - base])) scan.found.push(at);
      }
      if (performance.now() > deadline) break;
    }
    scan.at = at;
    if (at >= first) return;
    // Done: the ids found, oldest first, then those that came during the scan.
    const ids = scan.found.reverse();
    ids.splice(0, firstAtLeast(ids, state.first));
    const all = ids.concat(scan.tail);
    state.filter = scan.filter;
    state.scan = null;
    // While paused, the rows that came after the pause stay held back, whatever the filter.
    const split = state.paused ? firstAtLeast(all, state.pausedAt) : all.length;
    state.shown = all.slice(0, split);
    state.shownFrom = 0;
    state.held = all.slice(split);
    lastShownEnd = state.shown.length;  // a new list, not rows that arrived
    state.tableDirty = true;
  }

  // Typing refilters after a short pause; Enter or leaving the field, at once.
  let filterTimer = 0;
  for (const id of ['filter-category', 'filter-team', 'filter-thread', 'filter-event',
    'filter-text']) {
    $(id).addEventListener('input', () => {
      clearTimeout(filterTimer);
      filterTimer = setTimeout(refilter, 150);
    });
    $(id).addEventListener('change', refilter);
  }

  $('pause').addEventListener('click', () => {
    state.paused = !state.paused;
    state.pausedAt = state.base + state.rows.length;
    $('pause').textContent = state.paused ? 'Resume' : 'Pause';
    if (!state.paused) {
      for (const id of state.held) if (id >= state.first) state.shown.push(id);
      state.held = [];
      state.tableDirty = true;
    }
  });

  // ---- taking rows in ----

  function reset() {
    Object.assign(state, {
      rows: [], base: 0, first: 0, shownFrom: 0, received: 0, shown: [], held: [], selected: -1, incoming: [],
      incomingAt: 0, tableDirty: true, timelineDirty: true, scan: null,
    });
    timeline.reset();
    showDetail(-1);
  }

  function takeIncoming() {
    let budget = ROWS_PER_FRAME;
    while (budget > 0 && state.incoming.length > 0) {
      const batch = state.incoming[0];
      const end = Math.min(batch.length, state.incomingAt + budget);
      for (let i = state.incomingAt; i < end; i++) addRow(batch[i]);
      budget -= end - state.incomingAt;
      state.incomingAt = end;
      if (end === batch.length) {
        state.incoming.shift();
        state.incomingAt = 0;
      }
    }
    trim();
  }

  function addRow(row) {
    const id = state.base + state.rows.length;
    state.rows.push(row);
    state.received++;
    timeline.add(row, id);
    if (state.scan) {
      if (!state.scan.filter || state.scan.filter(row)) state.scan.tail.push(id);
    } else if (!state.filter || state.filter(row)) {
      (state.paused ? state.held : state.shown).push(id);
      if (!state.paused) state.tableDirty = true;
    }
  }

  // The oldest rows go once the page holds more than it keeps: at once for what it shows and
  // counts (first moves on), in steps of many rows for the arrays, so that they are not copied
  // for every row that comes.
  function trim() {
    const newFirst = state.base + state.rows.length - state.keep;
    if (newFirst <= state.first) return;
    state.first = newFirst;
    state.shownFrom = firstAtLeast(state.shown, newFirst);
    if (state.selected >= 0 && state.selected < newFirst) showDetail(-1);
    state.tableDirty = true;
    const gone = newFirst - state.base;
    if (gone < Math.min(50000, Math.ceil(state.keep / 10))) return;
    state.rows.splice(0, gone);
    state.base = newFirst;
    state.shown.splice(0, state.shownFrom);
    state.shownFrom = 0;
    state.held.splice(0, firstAtLeast(state.held, newFirst));
    if (state.scan) state.scan.tail.splice(0, firstAtLeast(state.scan.tail, newFirst));
    timeline.forget(newFirst);
  }

  // The index of the first element of a sorted array that is at least value.
  function firstAtLeast(array, value) {
    let low = 0, high = array.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (array[middle] < value) low = middle + 1; else high = middle;
    }
    return low;
  }

  // ---- the table ----

  const viewport = $('viewport'), spacer = $('spacer'), rowsBox = $('rows');
  const rowPool = [];
  const COLUMNS = ['c-seq', 'c-time', 'c-team', 'c-thread', 'c-cat', 'c-event', 'c-loc',
    'c-method', 'c-desc'];

  function makeRowElement() {
    const element = document.createElement('div');
    element.className = 'row';
    for (const column of COLUMNS) {
      const cell = document.createElement('span');
      cell.className = column;
      element.appendChild(cell);
    }
    element.addEventListener('click', () => select(Number(element.dataset.id)));
    rowsBox.appendChild(element);
    return element;
  }

  function fillRowElement(element, id, row) {
    element.dataset.id = id;
    element.dataset.sequence = row[SEQ];
    element.dataset.team = row[TEAM];
    const cells = element.children;
    cells[0].textContent = row[SEQ];
    cells[1].textContent = timeText(row[TIME]);
    cells[2].textContent = row[TEAM];
    cells[3].textContent = row[THREAD];
    cells[4].textContent = categoryText(row[CAT]);
    cells[5].textContent = eventText(row[EVENT]);
    cells[5].className = 'c-event' + (row[EVENT] === ENTRY ? ' e-entry' :
      row[EVENT] === EXIT ? ' e-exit' : '');
    cells[6].textContent = baseName(row[FILE]) + ':' + row[LINE];  // the path is in the detail
    cells[7].textContent = row[METHOD];
    cells[8].textContent = row[DESC];
  }

  // Which shown row is at the top of the viewport, and where its element goes.
  function tableGeometry() {
    const count = shownCount();
    const visible = Math.ceil(viewport.clientHeight / ROW_HEIGHT) + 1;
    const fullHeight = count * ROW_HEIGHT;
    const height = Math.min(fullHeight, MAX_SCROLL_HEIGHT);
    const top = viewport.scrollTop;
    let first, offset;
    if (fullHeight === height) {
      first = Math.floor(top / ROW_HEIGHT);
      offset = first * ROW_HEIGHT;
    } else {
      const range = Math.max(1, height - viewport.clientHeight);
      first = Math.floor(Math.min(1, top / range) * Math.max(0, count - visible + 1));
      offset = top;
    }
    return { count, visible, height, first, offset };
  }

  let lastShownEnd = 0;  // shown.length at the last render

  function renderTable() {
    const added = state.shown.length - lastShownEnd;
    // Someone reading further down keeps the same rows in view as new ones arrive on top.
    if (added > 0 && viewport.scrollTop > 0 && shownCount() * ROW_HEIGHT <= MAX_SCROLL_HEIGHT) {
      spacer.style.height = (shownCount() * ROW_HEIGHT) + 'px';
      viewport.scrollTop += added * ROW_HEIGHT;
    }
    lastShownEnd = state.shown.length;
    const g = tableGeometry();
    spacer.style.height = g.height + 'px';
    rowsBox.style.transform = 'translateY(' + g.offset + 'px)';
    let used = 0;
    for (let p = g.first; p < Math.min(g.count, g.first + g.visible); p++, used++) {
      const id = state.shown[state.shown.length - 1 - p];  // newest first
      const element = rowPool[used] || (rowPool[used] = makeRowElement());
      element.hidden = false;
      element.style.top = ((p - g.first) * ROW_HEIGHT) + 'px';
      fillRowElement(element, id, rowOf(id));
      element.classList.toggle('selected', id === state.selected);
    }
    for (let i = used; i < rowPool.length; i++) rowPool[i].hidden = true;
    $('totals').textContent = shownCount() + ' shown of ' + state.received + ' received';
  }

  viewport.addEventListener('scroll', () => { state.tableDirty = true; });

  // ---- the detail of one trace ----

  function select(id) {
    showDetail(id);
    const at = firstAtLeast(state.shown, id);
    if (at >= state.shownFrom && at < state.shown.length && state.shown[at] === id) {
      const position = state.shown.length - 1 - at;
      const g = tableGeometry();
      if (position < g.first || position >= g.first + g.visible - 1) {
        viewport.scrollTop = Math.max(0, position * ROW_HEIGHT - viewport.clientHeight / 2);
      }
    }
    state.tableDirty = true;
    state.timelineDirty = true;
  }

  function showDetail(id) {
    state.selected = id;
    const row = id >= 0 ? rowOf(id) : undefined;
    const fields = $('fields');
    fields.replaceChildren();
    $('details').textContent = row ? row[DETAILS] : '';
    $('detail-hint').hidden = !!row;
    if (!row) return;
    const entries = [
      ['sequence', row[SEQ]], ['time', timeText(row[TIME]) + ' (' + row[TIME] + ' µs)'],
      ['team', row[TEAM]], ['thread', row[THREAD]], ['category', categoryText(row[CAT])],
      ['event', eventText(row[EVENT]) + ' (' + row[EVENT] + ')'], ['file', row[FILE]],
      ['line', row[LINE]], ['method', row[METHOD]], ['description', row[DESC]],
    ];
    for (const [name, value] of entries) {
      const term = document.createElement('dt');
      term.textContent = name;
      const text = document.createElement('dd');
      text.textContent = String(value);
      fields.append(term, text);
    }
  }

  // ---- categories and masks ----

  const categoryNames = [];
  function categoryText(category) {
    const name = categoryNames[category];
    return name ? category + ' ' + name : String(category);
  }

  const maskBox = $('masks');
  const switches = [], maskInputs = [];
  for (let c = 0; c < 100; c++) {
    const cell = document.createElement('div');
    cell.className = 'switch';
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.id = 'category-' + c;
    box.dataset.category = c;
    box.addEventListener('change', () => sendMask(String(c), box.checked ? ALL_EVENTS : 0));
    const label = document.createElement('label');
    label.htmlFor = box.id;
    label.textContent = String(c);
    const mask = document.createElement('input');
    mask.className = 'mask';
    mask.dataset.maskCategory = c;
    mask.title = 'event mask of category ' + c;
    mask.addEventListener('change', () => {
      const text = mask.value.trim();
      const value = /^0x[0-9a-f]{1,8}$/i.test(text) ? parseInt(text, 16) :
        /^\d+$/.test(text) ? Number(text) : NaN;
      if (Number.isNaN(value) || value > ALL_EVENTS) {
        mask.value = hex(state.masks[c] || 0);
        return;
      }
      sendMask(String(c), value);
    });
    cell.append(box, label, mask);
    maskBox.appendChild(cell);
    switches.push(box);
    maskInputs.push(mask);
  }
  $('all-on').addEventListener('click', (e) => { e.preventDefault(); sendMask('all', ALL_EVENTS); });
  $('all-off').addEventListener('click', (e) => { e.preventDefault(); sendMask('all', 0); });

  function showMasks(message) {
    state.editable = message.editable;
    state.masks = message.masks;
    $('all-on').disabled = $('all-off').disabled = !message.editable;
    $('switches-note').textContent = message.editable ? '' :
      'a recording: the masks of its run cannot be changed from here';
    maskBox.hidden = !message.editable;
    for (let c = 0; c < 100; c++) {
      const mask = message.masks[c] || 0;
      switches[c].checked = mask !== 0;
      switches[c].indeterminate = mask !== 0 && mask !== ALL_EVENTS;
      switches[c].disabled = !message.editable;
      maskInputs[c].disabled = !message.editable;
      if (document.activeElement !== maskInputs[c]) maskInputs[c].value = hex(mask);
    }
  }

  async function sendMask(category, mask) {
    try {
      const response = await fetch('/masks', {
        method: 'POST', credentials: 'same-origin',
        body: new URLSearchParams({ category, mask: String(mask >>> 0) }),
      });
      if (response.ok) showMasks(await response.json());
    } catch (error) {
      $('connection').textContent = 'cannot change the mask: ' + error;
    }
  }

  // ---- losses ----

  function showCounts(counts) {
    const problems = [];
    for (const [team, , lost, dropped] of counts.teams) {
      const parts = [];
      if (lost > 0) parts.push(lost + ' lost');
      if (dropped > 0) parts.push(dropped + ' dropped');
      if (parts.length > 0) problems.push('team ' + team + ': ' + parts.join(', '));
    }
    if (counts.dropped > 0) problems.push('port: ' + counts.dropped + ' dropped (it was full)');
    if (counts.abandoned > 0) problems.push('port: ' + counts.abandoned + ' abandoned');
    if (counts.malformed > 0) problems.push(counts.malformed + ' malformed');
    const banner = $('banner');
    banner.hidden = problems.length === 0;
    banner.textContent = problems.join(' · ');
  }

  // ---- the timeline ----

  // Per team and thread a lane: the method scopes as bars, one row per nesting depth, and the
  // other traces as ticks below them. Within one depth the bars do not overlap and arrive in
  // order, so both their starts and ends are sorted: a frame finds what is in view by binary
  // search and draws what falls on one pixel once, whatever the number of traces.
  const timeline = (function () {
    const canvas = $('timeline');
    const panel = $('timeline-panel');
    const BAR = 16, TICK = 8, GAP = 6, LABEL = 150, SCALE = 20;
    let lanes, order, minTime, maxTime, view, drawn, lastDraw, lastLane;

    function reset() {
      lanes = new Map();
      order = [];
      minTime = Infinity;
      maxTime = -Infinity;
      view = null;  // null: follow the whole range
      drawn = 0;
      lastDraw = 0;
      lastLane = null;
    }
    reset();

    function laneOf(row) {
      if (lastLane && lastLane.team === row[TEAM] && lastLane.thread === row[THREAD]) {
        return lastLane;
      }
      const key = row[TEAM] + ':' + row[THREAD];
      let lane = lanes.get(key);
      if (!lane) {
        lane = { team: row[TEAM], thread: row[THREAD], depths: [[]], ticks: [], open: [] };
        lanes.set(key, lane);
        order.push(lane);
        order.sort((a, b) => a.team - b.team || a.thread - b.thread);
      }
      lastLane = lane;
      return lane;
    }

    function add(row, id) {
      const lane = laneOf(row);
      const time = row[TIME];
      if (time < minTime) minTime = time;
      if (time > maxTime) maxTime = time;
      if (row[EVENT] === ENTRY) {
        lane.open.push({ s: time, id, d: lane.open.length });
        while (lane.depths.length < lane.open.length) lane.depths.push([]);
      } else if (row[EVENT] === EXIT && lane.open.length > 0) {
        const open = lane.open.pop();
        lane.depths[open.d].push({ s: open.s, e: time, id: open.id });
      } else {
        lane.ticks.push({ t: time, id });
      }
      state.timelineDirty = true;
    }

    // The first index whose key is at least value, from index from on.
    function search(array, key, value, from) {
      let low = from || 0, high = array.length;
      while (low < high) {
        const middle = (low + high) >> 1;
        if (array[middle][key] < value) low = middle + 1; else high = middle;
      }
      return low;
    }

    // Rows below base are gone: so are their bars and ticks (both in arrival order).
    function forget(base) {
      for (const lane of order) {
        for (const bars of lane.depths) bars.splice(0, search(bars, 'id', base));
        lane.ticks.splice(0, search(lane.ticks, 'id', base));
        lane.open = lane.open.filter((open) => open.id >= base);
      }
    }

    function range() {
      if (view) return view;
      if (minTime > maxTime) return { t0: 0, t1: 1 };
      const span = Math.max(maxTime - minTime, 1000);
      return { t0: minTime - span * 0.01, t1: minTime + span * 1.01 };
    }

    function laneHeight(lane) { return lane.depths.length * BAR + TICK + GAP; }

    function draw() {
      lastDraw = performance.now();
      state.timelineDirty = false;
      const width = canvas.clientWidth;
      let height = SCALE;
      for (const lane of order) height += laneHeight(lane);
      height = Math.min(Math.max(height, panel.clientHeight), 8000);
      const ratio = window.devicePixelRatio || 1;
      if (canvas.width !== Math.round(width * ratio) || canvas.height !== Math.round(height * ratio)) {
        canvas.width = Math.round(width * ratio);
        canvas.height = Math.round(height * ratio);
        canvas.style.height = height + 'px';
      }
      const g = canvas.getContext('2d');
      g.setTransform(ratio, 0, 0, ratio, 0, 0);
      g.clearRect(0, 0, width, height);
      g.font = '11px ui-monospace, monospace';
      g.textBaseline = 'middle';
      const { t0, t1 } = range();
      const plot = Math.max(1, width - LABEL);
      const scale = plot / (t1 - t0);
      const pixel = 1 / scale;  // the time one pixel spans
      const x = (t) => LABEL + (t - t0) * scale;
      drawScale(g, t0, t1, plot);
      let y = SCALE;
      let count = 0;
      for (const lane of order) {
        if (y > height) break;
        g.fillStyle = '#6b7687';
        g.fillText('team ' + lane.team + ' · ' + lane.thread, 4, y + BAR / 2);
        g.save();
        g.beginPath();
        g.rect(LABEL, y, plot, laneHeight(lane));
        g.clip();
        lane.depths.forEach((bars, depth) => {
          const top = y + depth * BAR;
          let i = search(bars, 'e', t0);
          const end = search(bars, 's', t1 + 1e-9);  // bars that start after the view
          count += Math.max(0, end - i);
          while (i < end) {
            const bar = bars[i];
            const left = x(bar.s), w = (bar.e - bar.s) * scale;
            if (w >= 1) {
              drawBar(g, left, w, top, bar.id, false);
              i++;
            } else {
              // Bars narrower than a pixel: one pixel for all that start within it.
              drawBar(g, left, 1, top, bar.id, false);
              i = Math.max(i + 1, search(bars, 's', bar.s + pixel, i));
            }
          }
        });
        for (const open of lane.open) {
          if (open.s > t1) continue;
          count++;
          drawBar(g, x(open.s), Math.max(1, (maxTime - open.s) * scale), y + open.d * BAR,
            open.id, true);
        }
        g.fillStyle = '#c2410c';
        const tickY = y + lane.depths.length * BAR;
        const ticks = lane.ticks;
        for (let i = search(ticks, 't', t0); i < ticks.length && ticks[i].t <= t1;) {
          const tick = ticks[i];
          g.fillRect(x(tick.t) - 0.5, tickY, tick.id === state.selected ? 3 : 1, TICK);
          i = Math.max(i + 1, search(ticks, 't', tick.t + pixel, i));
        }
        g.restore();
        y += laneHeight(lane);
      }
      drawn = count;
    }

    function drawBar(g, left, width, top, id, open) {
      g.fillStyle = id === state.selected ? '#2563eb' : open ? '#a7c4e8' : '#5b8fd1';
      g.fillRect(left, top + 1, width, BAR - 2);
      const row = width > 30 ? rowOf(id) : undefined;
      if (row) {
        g.fillStyle = '#fff';
        g.save();
        g.beginPath();
        g.rect(left, top, width, BAR);
        g.clip();
        g.fillText(shortMethod(row[METHOD]), left + 3, top + BAR / 2);
        g.restore();
      }
    }

    function shortMethod(method) {
      const paren = method.indexOf('(');
      const name = paren > 0 ? method.slice(0, paren) : method;
      const space = name.lastIndexOf(' ');
      return space >= 0 ? name.slice(space + 1) : name;
    }

    function drawScale(g, t0, t1, plot) {
      const span = t1 - t0;
      const step = Math.pow(10, Math.floor(Math.log10(span / 5)));
      const unit = step >= 1e6 ? [1e6, 's'] : step >= 1e3 ? [1e3, 'ms'] : [1, 'µs'];
      g.fillStyle = '#6b7687';
      g.strokeStyle = '#e5e8ed';
      for (let t = Math.ceil(t0 / step) * step; t <= t1; t += step) {
        const at = LABEL + (t - t0) * plot / span;
        g.beginPath();
        g.moveTo(at, SCALE - 6);
        g.lineTo(at, SCALE);
        g.stroke();
        const digits = step < unit[0] ? 1 : 0;
        const value = Number(((t - minTime) / unit[0]).toFixed(digits)) || 0;  // no "-0"
        g.fillText(value.toFixed(digits) + ' ' + unit[1],
          at + 2, 8);
      }
    }

    // The trace under a point of the canvas, -1 for none.
    function hit(px, py) {
      const { t0, t1 } = range();
      const per = (t1 - t0) / Math.max(1, canvas.clientWidth - LABEL);
      const t = t0 + (px - LABEL) * per;
      const slack = 3 * per;
      let y = SCALE;
      for (const lane of order) {
        const h = laneHeight(lane);
        if (py >= y && py < y + h) {
          const depth = Math.floor((py - y) / BAR);
          if (depth < lane.depths.length) {
            const bars = lane.depths[depth];
            const i = search(bars, 'e', t - slack);
            if (i < bars.length && bars[i].s - slack <= t) return bars[i].id;
            for (const open of lane.open) if (open.d === depth && open.s <= t) return open.id;
            return -1;
          }
          const ticks = lane.ticks;
          const i = search(ticks, 't', t - slack);
          return i < ticks.length && ticks[i].t <= t + slack ? ticks[i].id : -1;
        }
        y += h;
      }
      return -1;
    }

    canvas.addEventListener('wheel', (event) => {
      event.preventDefault();
      const { t0, t1 } = range();
      const plot = Math.max(1, canvas.clientWidth - LABEL);
      const at = t0 + Math.max(0, event.offsetX - LABEL) * (t1 - t0) / plot;
      const factor = Math.exp(event.deltaY * 0.002);
      const span = Math.max((t1 - t0) * factor, 1);
      const share = (at - t0) / (t1 - t0);
      view = { t0: at - span * share, t1: at + span * (1 - share) };
      draw();
    }, { passive: false });

    let drag = null;
    canvas.addEventListener('mousedown', (event) => {
      drag = { x: event.clientX, range: range(), moved: false };
    });
    window.addEventListener('mousemove', (event) => {
      if (!drag) return;
      const dx = event.clientX - drag.x;
      if (Math.abs(dx) > 2) drag.moved = true;
      if (!drag.moved) return;
      const per = (drag.range.t1 - drag.range.t0) / Math.max(1, canvas.clientWidth - LABEL);
      view = { t0: drag.range.t0 - dx * per, t1: drag.range.t1 - dx * per };
      draw();
    });
    window.addEventListener('mouseup', (event) => {
      if (drag && !drag.moved && event.target === canvas) {
        const id = hit(event.offsetX, event.offsetY);
        if (id >= 0) select(id);
      }
      drag = null;
    });
    canvas.addEventListener('dblclick', () => { view = null; draw(); });
    window.addEventListener('resize', () => { state.timelineDirty = true; state.tableDirty = true; });

    return {
      reset, add, forget, draw,
      due: () => performance.now() - lastDraw >= TIMELINE_INTERVAL_MS,
      bars: () => drawn,
    };
  })();

  // ---- the stream ----

  function connect() {
    const source = new EventSource('/events');
    source.addEventListener('open', () => { $('connection').textContent = 'live'; });
    source.addEventListener('error', () => {
      $('connection').textContent = 'disconnected (the viewer has stopped?); retrying';
    });
    // The server starts every stream with what it has kept: a new stream starts afresh.
    source.addEventListener('hello', (event) => {
      const hello = JSON.parse(event.data);
      reset();
      state.keep = hello.keep;
      (hello.names || []).forEach((name, category) => { categoryNames[category] = name; });
      switches.forEach((box, category) => {
        box.nextSibling.textContent = categoryText(category);
        box.nextSibling.title = categoryText(category);
      });
      if (hello.replay) $('connection').textContent = 'recording';
    });
    source.addEventListener('traces', (event) => { state.incoming.push(JSON.parse(event.data)); });
    source.addEventListener('skipped', (event) => {
      $('connection').textContent = 'live (' + JSON.parse(event.data).rows +
        ' older traces were dropped before this page read them)';
    });
    source.addEventListener('counts', (event) => showCounts(JSON.parse(event.data)));
    source.addEventListener('masks', (event) => showMasks(JSON.parse(event.data)));
  }

  function frame(now) {
    takeIncoming();
    if (state.scan) continueScan(now + 8);
    if (state.tableDirty) {
      state.tableDirty = false;
      renderTable();
    }
    if (state.timelineDirty && timeline.due()) timeline.draw();
    requestAnimationFrame(frame);
  }

  // The token is in the cookie now: keep it out of the address bar and the history.
  if (location.search) history.replaceState(null, '', '/');

  // What tests and scripts read: the rows received and shown, the scope bars drawn.
  window.wispView = {
    counts: () => ({ received: state.received, shown: shownCount() }),
    timelineBars: () => timeline.bars(),
  };

  connect();
  requestAnimationFrame(frame);
})();
