// Pieces of the scripts the benchmarks run inside a page through WebDriver. Each one is source text
// to put in front of an asynchronous WebDriver script, whose last argument is the callback that
// answers the figures.

/** `waitFor(test, limitMs)`: waits until `test()` holds, checking once per frame; answers the time it took (ms) or -1 after `limitMs`. */
export const WAIT_FOR = `
  const waitFor = (test, limitMs) => new Promise((resolve) => {
    const start = performance.now();
    const step = () => {
      if (test()) return resolve(performance.now() - start);
      if (performance.now() - start > limitMs) return resolve(-1);
      requestAnimationFrame(step);
    };
    step();
  });
`;

/**
 * `frames(count, each)`: the times of `count` animation frames, calling `each(i)` before each;
 * `summary(times)`: frames over 50 ms, the longest, the mean and the 95th percentile.
 */
export const FRAMES = `
  const frames = (count, each) => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    let i = 0;
    const step = (now) => {
      times.push(now - last);
      last = now;
      i += 1;
      if (i >= count) return resolve(times);
      each(i);
      requestAnimationFrame(step);
    };
    each(0);
    requestAnimationFrame(step);
  });
  const summary = (times) => {
    const sorted = [...times].sort((a, b) => a - b);
    return {
      over50: times.filter((t) => t > 50).length,
      max: sorted[sorted.length - 1] ?? 0,
      mean: times.reduce((a, b) => a + b, 0) / Math.max(1, times.length),
      p95: sorted[Math.floor(sorted.length * 0.95)] ?? 0,
    };
  };
`;

/** `setValue(input, value)`: puts a value into a text field as typing does, so that the page hears it. */
export const SET_VALUE = `
  const setValue = (input, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  };
`;

/** `ipc(cmd, args)`: one command to the host through the page's message events; answers the whole reply. */
export const IPC = `
  const ipc = (cmd, args) => new Promise((resolve) => {
    const id = 2000000 + Math.floor(Math.random() * 1e9);
    const onReply = (e) => {
      const r = JSON.parse(e.detail);
      if (r.id !== id) return;
      document.removeEventListener('kelpa:ipc-reply', onReply);
      resolve(r);
    };
    document.addEventListener('kelpa:ipc-reply', onReply);
    document.dispatchEvent(new CustomEvent('kelpa:ipc', { detail: JSON.stringify({ id, cmd, args }) }));
  });
`;

/**
 * A script that scrolls the scroller `selector` from top to bottom in 300 steps, one per frame, and
 * answers the frame times; then the same number of frames standing still (the baseline), and the
 * DOM size. Without the scroller it answers `{ error: missing }`.
 */
export function scrollTopToBottom(selector, missing) {
  return `${FRAMES}
  const done = arguments[arguments.length - 1];
  (async () => {
    const scroller = document.querySelector(${JSON.stringify(selector)});
    if (scroller === null) return done({ error: ${JSON.stringify(missing)} });
    scroller.scrollTop = 0;
    await new Promise((r) => setTimeout(r, 300));
    const STEPS = 300;
    const scrolled = await frames(STEPS, (i) => {
      scroller.scrollTop = ((i + 1) / STEPS) * (scroller.scrollHeight - scroller.clientHeight);
    });
    const domAtBottom = document.getElementsByTagName('*').length;
    const still = await frames(STEPS, () => {});
    done({ scroll: summary(scrolled), still: summary(still), domAtBottom, reachedBottom: scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 2 });
  })();
`;
}

/**
 * The scripts that scroll the scroller `selector` from top to bottom in 300 steps, one per frame,
 * interleaved with a bare virtual list of the same size and height scrolled by the same steps: twelve
 * rounds of 25 steps, the program's scroller then the bare list, so that both see the same load of
 * the machine. The bare list is plain DOM over the scroller: on every scroll it puts in the rows in
 * view (one row above and below), each row as tall as the program's rows (`rowSelector`) and holding
 * as many cells as its fullest row (`cellSelector`), each cell a copy of the first cell's text.
 * `prepare` lays the bare list out (answers `{ error: missing }` without the scroller), `round` runs
 * the round starting at the step it is given, and `finish` answers the frame summaries (frames over
 * 50 ms, p95, the longest gap) of both, then of as many frames standing still, the DOM size and the
 * elements the program's scroll mounted. Run them with `scrollBesideBare` of driver.mjs: each
 * round is its own script, so that a slow machine never holds one request for minutes.
 */
export function scrollBesideBareList(selector, missing, { rowSelector, cellSelector }) {
  const STATE = 'window.__kelpaScrollBench';
  const prepare = `
  const done = arguments[arguments.length - 1];
  (async () => {
    const scroller = document.querySelector(${JSON.stringify(selector)});
    if (scroller === null) return done({ error: ${JSON.stringify(missing)} });
    scroller.scrollTop = 0;
    await new Promise((r) => setTimeout(r, 300));
    const domAtTop = document.getElementsByTagName('*').length;
    const rowsShown = [...scroller.querySelectorAll(${JSON.stringify(rowSelector)})];
    const heights = rowsShown.map((row) => row.getBoundingClientRect().height).filter((h) => h > 0).sort((a, b) => a - b);
    const rowHeight = Math.max(40, Math.round(heights[Math.floor(heights.length / 2)] ?? 200));
    const cellsPerRow = Math.max(1, ...rowsShown.map((row) => row.querySelectorAll(${JSON.stringify(cellSelector)}).length));
    const cellText = (scroller.querySelector(${JSON.stringify(cellSelector)})?.textContent ?? 'text').slice(0, 600);

    const rect = scroller.getBoundingClientRect();
    const bare = document.createElement('div');
    Object.assign(bare.style, { position: 'fixed', left: rect.left + 'px', top: rect.top + 'px', width: rect.width + 'px',
      height: rect.height + 'px', overflow: 'auto', zIndex: '9999', background: '#fff', display: 'none' });
    const spacer = document.createElement('div');
    Object.assign(spacer.style, { position: 'relative', height: scroller.scrollHeight + 'px' });
    bare.append(spacer);
    const shown = new Map();
    const makeRow = (index) => {
      const row = document.createElement('div');
      Object.assign(row.style, { position: 'absolute', left: '0', right: '0', top: index * rowHeight + 'px', height: rowHeight + 'px',
        display: 'grid', gridTemplateColumns: 'repeat(' + cellsPerRow + ', 1fr)', gap: '16px', padding: '0 24px 16px', boxSizing: 'border-box' });
      for (let c = 0; c < cellsPerRow; c += 1) {
        const cell = document.createElement('div');
        Object.assign(cell.style, { overflow: 'hidden', border: '1px solid #ccc', borderRadius: '8px', padding: '12px', font: '14px sans-serif' });
        const title = document.createElement('div');
        title.style.fontWeight = '600';
        title.textContent = 'Row ' + index;
        const body = document.createElement('div');
        body.textContent = cellText;
        cell.append(title, body);
        row.append(cell);
      }
      return row;
    };
    const renderBare = () => {
      const first = Math.max(0, Math.floor(bare.scrollTop / rowHeight) - 1);
      const last = Math.min(Math.ceil(spacer.offsetHeight / rowHeight) - 1, Math.ceil((bare.scrollTop + bare.clientHeight) / rowHeight) + 1);
      for (const [index, row] of shown) if (index < first || index > last) { row.remove(); shown.delete(index); }
      for (let index = first; index <= last; index += 1) if (!shown.has(index)) { const row = makeRow(index); shown.set(index, row); spacer.append(row); }
    };
    bare.addEventListener('scroll', renderBare, { passive: true });
    document.body.append(bare);

    const mounted = { elements: 0, cells: 0 };
    const observer = new MutationObserver((records) => {
      for (const record of records)
        for (const node of record.addedNodes) {
          if (node.nodeType !== 1) continue;
          mounted.elements += 1 + node.getElementsByTagName('*').length;
          mounted.cells += node.matches(${JSON.stringify(cellSelector)}) ? 1 : node.querySelectorAll(${JSON.stringify(cellSelector)}).length;
        }
    });
    observer.observe(scroller, { childList: true, subtree: true });
    ${STATE} = { scroller, bare, observer, mounted, domAtTop, rowHeight, cellsPerRow, program: [], plain: [] };
    done({ steps: 300, round: 25 });
  })();
`;
  const round = `${FRAMES}
  const [from, done] = arguments;
  (async () => {
    const state = ${STATE};
    const to = (element, step) => { element.scrollTop = ((step + 1) / 300) * (element.scrollHeight - element.clientHeight); };
    state.bare.style.display = 'none';
    state.program.push(...(await frames(25, (i) => to(state.scroller, from + i))));
    state.bare.style.display = '';
    state.plain.push(...(await frames(25, (i) => to(state.bare, from + i))));
    state.bare.style.display = 'none';
    done({});
  })();
`;
  const finish = `${FRAMES}
  const done = arguments[arguments.length - 1];
  (async () => {
    const state = ${STATE};
    state.observer.disconnect();
    state.bare.remove();
    const domAtBottom = document.getElementsByTagName('*').length;
    const still = await frames(300, () => {});
    const { scroller } = state;
    done({
      scroll: summary(state.program),
      bare: summary(state.plain),
      still: summary(still),
      domAtTop: state.domAtTop,
      domAtBottom,
      mounted: state.mounted,
      rowHeight: state.rowHeight,
      cellsPerRow: state.cellsPerRow,
      reachedBottom: scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 2,
    });
  })();
`;
  return { prepare, round, finish };
}

/** A round trip of "SELECT 1" through the host's SQL service, the floor of any search (median of 20). */
export const SQL_ROUND_TRIP = `${IPC}
  const done = arguments[arguments.length - 1];
  (async () => {
    const db = (await ipc('get_db_url', {})).value;
    const times = [];
    for (let i = 0; i < 20; i += 1) {
      const t0 = performance.now();
      await ipc('sql.select', { db, query: 'SELECT 1 AS one' });
      times.push(performance.now() - t0);
    }
    times.sort((a, b) => a - b);
    done({ ms: times[10], dom: document.getElementsByTagName('*').length });
  })();
`;
