// The link panes of a note linked from thousands of notes, and of a note linking to thousands: the
// note opens and its backlinks or its links show without a long frame (the pane draws the rows on
// screen only), every row is reached by scrolling the pane, and the keys go through its rows. The
// time to open each note and to show each pane, and the longest gap between two frames meanwhile,
// are written to the test log. KELPA_LINK_PANE_ROWS sets another number of links.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { App, makeHome } from './lib/app.mjs';
import { sql } from './lib/sql.mjs';
import { afterRender, waitUntil } from './lib/wait.mjs';
import { xdotool } from './lib/editor.mjs';
import { activeWindow, focusedWindow } from './lib/xfocus.mjs';

const ROWS = Number(process.env['KELPA_LINK_PANE_ROWS'] ?? 10_000);
/** The title of the i-th source (and target) note: they sort by their number. */
const titleOf = (i) => `Source ${String(i).padStart(5, '0')}`;

/**
 * Notes written straight into the database: "Hub" linked from ROWS notes "Source n" (each linking
 * to it), and "Index" linking to each of them; the two are the newest notes.
 */
async function seed(app) {
  const now = Date.now();
  const indexBody = ['Index', ...Array.from({ length: ROWS }, (_, i) => `[[${titleOf(i)}]]`)].join('\n');
  await sql(
    app,
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1)
     INSERT INTO entities (id, kind, title, body, content_type, color, is_pinned, created_at, updated_at, device_id, local_seq, position)
     SELECT 'src-' || i, 'note', 'Source ' || printf('%05d', i), 'Source ' || printf('%05d', i) || char(10) || 'About [[Hub]].', 'text',
            'default', 0, ? + i, ? + i, 'seed', i + 1, i + 1 FROM n`,
    [ROWS, now - ROWS - 10, now - ROWS - 10],
  );
  await sql(
    app,
    `INSERT INTO entities (id, kind, title, body, content_type, color, is_pinned, created_at, updated_at, device_id, local_seq, position)
     VALUES ('hub', 'note', 'Hub', 'Hub' || char(10) || 'Linked from every source.', 'text', 'default', 0, ?, ?, 'seed', ?, ?),
            ('index', 'note', 'Index', ?, 'text', 'default', 0, ?, ?, 'seed', ?, ?)`,
    [now - 2, now - 2, ROWS + 1, ROWS + 1, indexBody, now - 1, now - 1, ROWS + 2, ROWS + 2],
  );
  await sql(
    app,
    "INSERT INTO entities_note_fts (rowid, entity_id, title, body) SELECT rowid, id, title, body FROM entities WHERE kind = 'note'",
  );
  await sql(
    app,
    `INSERT INTO note_links (source_note_id, target_note_id, target_title_raw, created_at)
     SELECT id, 'hub', 'Hub', created_at FROM entities WHERE id LIKE 'src-%'`,
  );
  await sql(
    app,
    `INSERT INTO note_links (source_note_id, target_note_id, target_title_raw, created_at)
     SELECT 'index', id, title, created_at FROM entities WHERE id LIKE 'src-%' ORDER BY title`,
  );
}

// From now on, the longest gap between two frames of the app's window.
const watchFrames = (app) =>
  app.session.execute(`
    const frames = { longest: 0, last: performance.now(), on: true };
    if (window.__frameGaps) window.__frameGaps.on = false;
    window.__frameGaps = frames;
    const tick = (now) => { if (!frames.on) return; frames.longest = Math.max(frames.longest, now - frames.last); frames.last = now; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);`);
const longestFrameGap = async (app) => Math.round(await app.session.execute('return window.__frameGaps.longest'));

const panel = (id) => `[data-editor-panel="${id}"]`;
const pane = (id, kind) => `${panel(id)} [data-link-pane=${kind}]`;

const segmentEnabled = (app, id, kind) =>
  app.session.execute(
    `return document.querySelector('${panel(id)} .noteSegment[data-segment=${kind}]')?.closest('.mantine-SegmentedControl-control')?.querySelector('input')?.disabled === false`,
  );

/**
 * Opens the note from its card; answers the time until its editor shows its first line and until
 * its panel knows it has links of `kind` (that segment is enabled), and the longest frame gap
 * until then.
 */
async function openNote(app, id, firstLine, kind) {
  await watchFrames(app);
  const started = Date.now();
  await app.session.clickOn(`[data-note-card="${id}"], [data-note-row="${id}"]`);
  await waitUntil(
    () =>
      app.session.execute(`return document.querySelector('${panel(id)} .cm-content .cm-line')?.textContent === arguments[0]`, firstLine),
    `the editor of ${id}`,
  );
  const shown = Date.now() - started;
  await waitUntil(() => segmentEnabled(app, id, kind), `the ${kind} segment of ${id} enabled`);
  const ready = Date.now() - started;
  await afterRender(app);
  return { shown, ready, longest: await longestFrameGap(app) };
}

/** Shows the pane of the note; answers the time until its first row shows. */
async function showPane(app, id, kind) {
  await watchFrames(app);
  const started = Date.now();
  await app.session.clickOn(`${panel(id)} .noteSegment[data-segment=${kind}]`);
  await waitUntil(
    () => app.session.execute(`return document.querySelector('${pane(id, kind)} [data-link-row]') !== null`),
    `the ${kind} rows`,
  );
  return Date.now() - started;
}

/** The titles of the rows the pane draws, in order. */
const drawnTitles = (app, id, kind) =>
  app.session.execute(
    `return [...document.querySelectorAll('${pane(id, kind)} [data-link-row] .linkPaneTitle')].map((el) => el.textContent)`,
  );

/**
 * Scrolls the pane from its top to its end a screen at a time; answers every title drawn on the
 * way, in the order met, and the longest frame gap meanwhile.
 */
async function scrollThrough(app, id, kind) {
  return app.session.executeAsync(
    `const [selector, done] = arguments;
     const scroller = document.querySelector(selector).closest('.linkPaneScroller');
     const seen = [];
     const known = new Set();
     const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
     let longest = 0;
     let last = performance.now();
     const collect = () => {
       for (const el of scroller.querySelectorAll('[data-link-row] .linkPaneTitle')) {
         if (!known.has(el.textContent)) { known.add(el.textContent); seen.push(el.textContent); }
       }
     };
     // The pane has drawn the rows of its screen: from the top edge to the bottom one (or its last row).
     const drawn = () => {
       const edges = scroller.getBoundingClientRect();
       const rows = [...scroller.querySelectorAll('[data-link-index]')].map((row) => ({ index: Number(row.dataset.linkIndex), box: row.getBoundingClientRect() }));
       const count = Number(rows[0] && scroller.querySelector('[data-link-index]').getAttribute('aria-setsize'));
       return rows.some((row) => row.box.top <= edges.top + 1 || row.index === 0) &&
         rows.some((row) => row.box.bottom >= edges.bottom - 1 || row.index === count - 1);
     };
     (async () => {
       scroller.scrollTop = 0;
       for (;;) {
         await frame();
         const now = performance.now(); longest = Math.max(longest, now - last); last = now;
         if (!drawn()) continue;
         collect();
         if (scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 1) break;
         scroller.scrollTop += Math.max(1, scroller.clientHeight - 40);
       }
       done({ seen, longest: Math.round(longest) });
     })();`,
    pane(id, kind),
  );
}

/** The title of the row whose control has the focus, or what else has it. */
const focused = (app) =>
  app.session.execute(`const el = document.activeElement;
    const row = el?.closest('[data-link-index]');
    const scroller = el?.classList.contains('linkPaneScroller') ?? false;
    let inView = false;
    if (row) {
      const box = row.getBoundingClientRect();
      const edges = row.closest('.linkPaneScroller').getBoundingClientRect();
      inView = box.top >= edges.top - 1 && box.bottom <= edges.bottom + 1;
    }
    return { title: row?.querySelector('.linkPaneTitle')?.textContent ?? null, scroller, inView };`);

/** Presses the keys (xdotool names) in the window that has the keyboard. */
const press = (...keys) => xdotool('key', '--clearmodifiers', ...keys);

/** Waits until the row of `title` has the focus, on screen. */
const waitForFocus = (app, title) =>
  waitUntil(async () => {
    const now = await focused(app);
    return now.title === title && now.inView ? now : null;
  }, `the focus on ${title}`);

const scrollerOf = (id, kind) => `document.querySelector('${pane(id, kind)}').closest('.linkPaneScroller')`;

/**
 * Through the pane by the keys, from its first row: Tab past the rows drawn
 * at first and Shift+Tab back, the focus kept by the pane while its row is scrolled away and the
 * next row taken from there, and Enter to follow the row's link.
 */
async function keysThrough(app, id, kind) {
  const { id: window } = app.xWindow('Kelpa');
  await waitUntil(() => activeWindow() === window && focusedWindow() === window, 'the main window with the keyboard');
  await app.session.execute(`${scrollerOf(id, kind)}.scrollTop = 0`);
  await afterRender(app);
  // The first row has the focus, as Tab gives it coming from the panel's header.
  await app.session.execute(`document.querySelector('${pane(id, kind)} [data-link-index="0"] button').focus()`);
  await waitForFocus(app, titleOf(0));
  press(...Array.from({ length: 40 }, () => 'Tab'));
  await waitForFocus(app, titleOf(40));
  press('shift+Tab', 'shift+Tab');
  await waitForFocus(app, titleOf(38));

  await app.session.execute(`const scroller = ${scrollerOf(id, kind)}; scroller.scrollTop = scroller.scrollHeight / 2;`);
  await afterRender(app);
  await waitUntil(async () => (await focused(app)).scroller, 'the pane holding the focus of the row scrolled away');
  press('Tab');
  await waitForFocus(app, titleOf(39));
  press('shift+Tab', 'shift+Tab');
  await waitForFocus(app, titleOf(37));

  // Scrolled away and back: the row has the focus again.
  await app.session.execute(`const scroller = ${scrollerOf(id, kind)}; scroller.scrollTop = scroller.scrollHeight;`);
  await afterRender(app);
  await waitUntil(async () => (await focused(app)).scroller, 'the pane holding the focus');
  // Back to where it was (the rows are of one height).
  await app.session.execute(
    `const scroller = ${scrollerOf(id, kind)}; scroller.scrollTop = 30 * scroller.scrollHeight / arguments[0];`,
    ROWS,
  );
  await waitUntil(async () => (await focused(app)).title === titleOf(37), 'the focus back on its row');

  press('Return');
  await waitUntil(
    () =>
      app.session.execute(
        `return document.querySelector('[data-editor-panel="src-37"] .cm-content .cm-line')?.textContent === arguments[0]`,
        titleOf(37),
      ),
    'the note of the row opened',
  );
}

describe(`the link panes of a note linked from ${ROWS} notes and of one linking to ${ROWS}`, () => {
  const home = makeHome();
  let app;
  before(async () => {
    const first = await App.start({ home });
    try {
      await first.waitForBoot();
      await seed(first);
    } finally {
      await first.stop();
    }
    app = await App.start({ home });
    await app.waitForBoot();
  });
  after(async () => {
    await app?.stop();
    app?.cleanup();
  });

  test('the backlinks', async (t) => {
    const report = (what, { shown, ready, longest }) =>
      t.diagnostic(`${what}: its text shown in ${shown} ms, its links known in ${ready} ms; longest frame gap: ${longest} ms`);
    report('a note of one link, opened first', await openNote(app, `src-${ROWS - 1}`, titleOf(ROWS - 1), 'outgoing'));
    report('a note of one link', await openNote(app, `src-${ROWS - 2}`, titleOf(ROWS - 2), 'outgoing'));
    report(`the note linked from ${ROWS} notes`, await openNote(app, 'hub', 'Hub', 'backlinks'));
    const shown = await showPane(app, 'hub', 'backlinks');
    await afterRender(app);
    t.diagnostic(`its backlinks shown in ${shown} ms; longest frame gap: ${await longestFrameGap(app)} ms`);
    const drawn = await drawnTitles(app, 'hub', 'backlinks');
    assert.equal(drawn[0], titleOf(0), 'the first backlink first');
    assert.ok(drawn.length < 200, `only the rows on screen are drawn (${drawn.length})`);

    const { seen, longest } = await scrollThrough(app, 'hub', 'backlinks');
    t.diagnostic(`scrolled through its backlinks; longest frame gap: ${longest} ms`);
    assert.equal(seen.length, ROWS, 'every backlink drawn on the way');
    assert.deepEqual([seen[0], seen.at(-1)], [titleOf(0), titleOf(ROWS - 1)], 'from the first to the last');
    assert.ok(
      seen.every((title, i) => title === titleOf(i)),
      'in their order',
    );

    await keysThrough(app, 'hub', 'backlinks');
  });

  test('the outgoing links', async (t) => {
    await app.session.clickOn('[data-nav-item=notes]');
    const opened = await openNote(app, 'index', 'Index', 'outgoing');
    t.diagnostic(
      `the note linking to ${ROWS} notes: its text shown in ${opened.shown} ms, its links known in ${opened.ready} ms; longest frame gap: ${opened.longest} ms`,
    );
    const shown = await showPane(app, 'index', 'outgoing');
    await afterRender(app);
    t.diagnostic(`its links shown in ${shown} ms; longest frame gap: ${await longestFrameGap(app)} ms`);
    const drawn = await drawnTitles(app, 'index', 'outgoing');
    assert.equal(drawn[0], titleOf(0));
    assert.ok(drawn.length < 200, `only the rows on screen are drawn (${drawn.length})`);
    const { seen, longest } = await scrollThrough(app, 'index', 'outgoing');
    t.diagnostic(`scrolled through its links; longest frame gap: ${longest} ms`);
    assert.equal(seen.length, ROWS, 'every link drawn on the way');
    assert.deepEqual([seen[0], seen.at(-1)], [titleOf(0), titleOf(ROWS - 1)]);
    assert.ok(
      seen.every((title, i) => title === titleOf(i)),
      'in their order',
    );

    await keysThrough(app, 'index', 'outgoing');
  });
});
