// Scripts the benchmark runs inside the main page through WebDriver. Each one is an asynchronous
// WebDriver script: its last argument is the callback that answers the figures.
import { FRAMES, IPC, WAIT_FOR, scrollBesideBareList } from '../lib/page.mjs';

/** Switches to the trash (the empty place, the baseline), then to the notes place until its first card shows. */
export const SWITCH_PLACES = `${WAIT_FOR}
  const done = arguments[arguments.length - 1];
  (async () => {
    const nav = (key) => document.querySelector('[data-nav-item="' + key + '"]');
    const t0 = performance.now();
    nav('trash').click();
    await waitFor(() => nav('trash').getAttribute('aria-current') === 'page' && !document.querySelector('[data-note-card]'), 30000);
    const trashMs = performance.now() - t0;
    await new Promise((r) => setTimeout(r, 500));
    const t1 = performance.now();
    nav('notes').click();
    const cards = await waitFor(() => document.querySelector('[data-note-card]') !== null, 60000);
    done({ trashMs, cardsMs: cards < 0 ? -1 : performance.now() - t1 });
  })();
`;

/** 120 frames of the page standing still (the bare figure: what the machine gives any frame). */
export const STILL_FRAMES = `${FRAMES}
  const done = arguments[arguments.length - 1];
  frames(120, () => undefined).then((times) => done(summary(times)));
`;

/**
 * A search typed with real keys (the runner sends them through xdotool, 80 ms apart as a quick
 * typist, then Ctrl+A and BackSpace to clear it), measured from the last key: until the result
 * shows (the first card with a highlighted match, or the "nothing found" text: a rare term may
 * match no note at all), until the place counts show the search's, and until the page is calm (a
 * second without a frame over 50 ms after that), with the longest frame and the frames over 200 ms
 * on the way. Then its clearing, measured the same way: until no highlight is left, and the longest
 * frame until calm.
 *
 * SEARCH_PREPARE focuses the field and starts the records (every frame's gap, the time of every key
 * the field hears); SEARCH_MEASURE (started before the keys) waits until the field holds the term
 * and answers the search's figures; CLEAR_MEASURE (started before the clearing keys) the clearing's.
 */
export const SEARCH_PREPARE = `
  const input = document.querySelector('[data-testid="place-frame"] input');
  const bench = { gaps: [], recording: true, lastKey: 0 };
  // Each segment of the place switcher names its count.
  bench.counts = () => [...document.querySelectorAll('.viewSwitcherSegment')].map((segment) => segment.getAttribute('aria-label')).join('|');
  bench.plainCounts = bench.counts();
  let last = performance.now();
  const tick = (now) => {
    bench.gaps.push({ end: now, gap: now - last });
    last = now;
    if (bench.recording) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  bench.onKey = () => (bench.lastKey = performance.now());
  input.addEventListener('keydown', bench.onKey, true);
  bench.input = input;
  window.kelpaSearchBench = bench;
  input.focus();
  return document.activeElement === input;
`;

const CALM_AFTER = `
  // From t0: waits until the condition holds, then until a second passes without a frame over 50 ms.
  const calmAfter = async (bench, t0, ready) => {
    await waitFor(ready, 30000);
    await waitFor(() => {
      const long = bench.gaps.filter((g) => g.end > t0 && g.gap > 50).at(-1);
      return performance.now() - Math.max(long?.end ?? t0, t0) > 1000;
    }, 30000);
    const since = bench.gaps.filter((g) => g.end > t0);
    const long = since.filter((g) => g.gap > 50).at(-1);
    return {
      calmMs: (long?.end ?? t0) - t0,
      maxFrame: Math.max(0, ...since.map((g) => g.gap)),
      over200: since.filter((g) => g.gap > 200).length,
    };
  };
`;

export const SEARCH_MEASURE = `${WAIT_FOR}${CALM_AFTER}
  const [term, done] = arguments;
  (async () => {
    const bench = window.kelpaSearchBench;
    // Every key has arrived; the time runs from the last one.
    if ((await waitFor(() => bench.input.value === term, 60000)) < 0) return done({ error: 'the keys did not reach the search field: ' + JSON.stringify(bench.input.value) });
    const t0 = bench.lastKey;
    const shown = await waitFor(
      () => document.querySelector('[data-note-card] .searchHighlight') !== null || document.querySelector('[data-place-frame-content] .placeEmptyText, .notesListEmpty .placeEmptyText') !== null,
      30000,
    );
    const firstMs = shown < 0 ? -1 : performance.now() - t0;
    const cards = document.querySelectorAll('[data-note-card]').length;
    let countsMs = -1;
    const search = await calmAfter(bench, t0, () => {
      if (bench.counts() === bench.plainCounts) return false;
      countsMs = performance.now() - t0;
      return true;
    });
    done({ firstMs, cards, nothingFound: cards === 0, countsMs, ...search });
  })();
`;

export const CLEAR_MEASURE = `${WAIT_FOR}${CALM_AFTER}
  const [done] = arguments;
  (async () => {
    const bench = window.kelpaSearchBench;
    if ((await waitFor(() => bench.input.value === '', 60000)) < 0) return done({ error: 'the clearing keys did not reach the search field' });
    const t1 = bench.lastKey;
    const cleared = await waitFor(() => document.querySelector('.searchHighlight') === null && document.querySelector('[data-note-card]') !== null, 60000);
    const clearMs = cleared < 0 ? -1 : performance.now() - t1;
    const clear = await calmAfter(bench, t1, () => bench.counts() === bench.plainCounts);
    bench.recording = false;
    bench.input.removeEventListener('keydown', bench.onKey, true);
    await new Promise((r) => setTimeout(r, 500));
    done({ clearMs, clearCalmMs: clear.calmMs, clearMaxFrame: clear.maxFrame, clearOver200: clear.over200 });
  })();
`;

/**
 * Scrolls the virtual grid from top to bottom in 300 steps, one per frame, interleaved with a bare
 * virtual list of the same height (the baseline), and answers the frame times of both; then the
 * same number of frames standing still, and the DOM size.
 */
export const SCROLL_GRID = scrollBesideBareList('[data-testid="notes-grid"]', 'no grid', {
  rowSelector: '.notesVirtualRow',
  cellSelector: '[data-note-card]',
});

/**
 * The filter chips at this size. Untimed first: one note in ten gets the tag "bench" and another
 * one in ten the colour "sky" (never the note listed first, so the list visibly changes), straight
 * in SQL. Then, timed: opening the filter panel until it shows (the bare figure) and until the tag
 * chips show their counts; clicking the tag chip, then the colour chip, until the first listed note
 * is another one (the narrowed list shows), each cleared again before the next.
 */
export const APPLY_CHIPS = `${WAIT_FOR}${IPC}
  const done = arguments[arguments.length - 1];
  const stage = { name: 'seed' };
  (async () => {
    const call = async (cmd, args) => {
      const r = await ipc(cmd, args);
      if (r.ok) return r.value;
      throw new Error(r.error);
    };
    const firstId = () => document.querySelector('[data-note-card]')?.getAttribute('data-note-card') ?? null;
    const first = firstId();
    const db = await call('get_db_url', {});
    const now = Date.now();
    await call('sql.execute', { db, query: "INSERT OR IGNORE INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES ('bench-tag', 'bench', ?, ?, 'bench', 1)", values: [now, now] });
    await call('sql.execute', { db, query: "INSERT OR IGNORE INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq) SELECT id, 'bench-tag', ?, ?, 'bench', 1 FROM entities WHERE kind = 'note' AND rowid % 10 = 0 AND id != ?", values: [now, now, first] });
    await call('sql.execute', { db, query: "UPDATE entities SET color = 'sky' WHERE kind = 'note' AND rowid % 10 = 5 AND id != ? AND color != 'sky'", values: [first] });

    const toggle = () => document.querySelector('[data-testid="filter-panel-toggle"]');
    const panelOpen = () => document.querySelector('[data-testid="filter-panel"][data-open]') !== null;
    const tagChip = () => document.querySelector('[data-filter-row="tags"] [data-tag-chip="bench"]');
    const colorChip = () => document.querySelector('[data-filter-row="color"] [data-color-chip="sky"]');

    stage.name = 'open the panel';
    const t0 = performance.now();
    toggle().click();
    const panel = await waitFor(panelOpen, 30000);
    const panelMs = panel < 0 ? -1 : performance.now() - t0;
    const counted = await waitFor(() => tagChip()?.querySelector('[data-dict-count]') != null, 60000);
    const countsMs = counted < 0 ? -1 : performance.now() - t0;
    const tagCount = Number(tagChip()?.querySelector('[data-dict-count]')?.getAttribute('data-dict-count') ?? -1);

    const narrow = async (chip) => {
      const before = firstId();
      const t1 = performance.now();
      chip().click();
      const shown = await waitFor(() => firstId() !== null && firstId() !== before, 40000);
      const ms = shown < 0 ? -1 : performance.now() - t1;
      chip().click();
      await waitFor(() => firstId() === before, 40000);
      await new Promise((r) => setTimeout(r, 800));
      return ms;
    };
    stage.name = 'tag chip';
    const tagMs = await narrow(tagChip);
    stage.name = 'colour chip';
    const colorMs = await narrow(colorChip);
    toggle().click();
    await waitFor(() => !panelOpen(), 10000);
    done({ panelMs, countsMs, tagCount, tagMs, colorMs });
  })().catch((err) => done({ error: stage.name + ': ' + err.message, panelMs: -1, countsMs: -1, tagCount: -1, tagMs: -1, colorMs: -1 }));
`;
