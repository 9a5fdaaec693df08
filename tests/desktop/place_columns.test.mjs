// The rows of the notes grid in the real program: a long place's rows are built for the grid's own
// column count, first for its first screen, then for the whole place once its rest comes. At every
// width each row holds as many cards as the grid has columns, the cards follow the place's order,
// and the list view shows one note per row.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { App } from './lib/app.mjs';
import { xdotool } from './lib/editor.mjs';
import { waitUntil } from './lib/wait.mjs';
import { cardTitles, goTo, heldAnswers, holdWholeList, releaseWholeList, seedPlace, waitForLastCard } from './lib/wholeList.mjs';

/** More notes than a list whose rows are built at once. */
const NOTES = 25_000;
const title = (i) => `Seed ${String(i).padStart(5, '0')}`;

/** The grid's columns, its rows' card counts and the titles of its cards, as drawn. */
const gridLayout = (app) =>
  app.session.execute(`
    const rows = [...document.querySelectorAll('.notesGrid .notesCardRow')];
    if (rows.length === 0) return null;
    const columns = getComputedStyle(rows[0]).gridTemplateColumns.split(' ').filter(Boolean).length;
    const cards = rows.map((row) => [...row.querySelectorAll('[data-note-card]')]);
    const titles = cards.flat().map((card) => card.querySelector('[data-testid=note-card-title]')?.textContent.trim() ?? '');
    const tops = cards.map((row) => new Set(row.map((card) => Math.round(card.getBoundingClientRect().top))).size);
    const scrollTop = document.querySelector('.notesGrid')?.scrollTop ?? null;
    return { columns, counts: cards.map((row) => row.length), titles, oneLine: tops.every((n) => n <= 1), scrollTop };`);

/** What the grid shows, for a failure's message. */
const described = (layout) =>
  layout === null
    ? 'no rows'
    : `${layout.columns} columns, rows of ${layout.counts.join(',')} cards${layout.oneLine ? '' : ' (some over two lines)'}, ` +
      `${layout.titles[0]} to ${layout.titles.at(-1)}, scrolled to ${layout.scrollTop} px`;

/** Waits until the grid as drawn passes `check`; answers it, or fails saying what the grid showed last. */
async function waitForGrid(app, check, what) {
  let seen = null;
  return waitUntil(async () => {
    seen = await gridLayout(app);
    return check(seen) ? seen : null;
  }, what).catch((err) => {
    throw new Error(`${err.message}; the grid shows ${described(seen)}`);
  });
}

/** Whether the drawn rows are full rows of the grid's columns (the place's last row may hold fewer), in the place's order. */
function wellFormed(layout, { last = false } = {}) {
  if (layout === null || layout.columns < 1 || !layout.oneLine) return false;
  const full = last ? layout.counts.slice(0, -1) : layout.counts;
  if (!full.every((count) => count === layout.columns)) return false;
  if (last && !(layout.counts.at(-1) >= 1 && layout.counts.at(-1) <= layout.columns)) return false;
  const numbers = layout.titles.map((t) => Number(t.slice(5)));
  return numbers.every((n, i) => i === 0 || n === numbers[i - 1] - 1);
}

async function setSize(app, width, height) {
  xdotool('windowsize', app.xWindow('Kelpa').id, width, height);
  await app.session.waitFor('return innerWidth === arguments[0] && innerHeight === arguments[1]', { args: [width, height] });
}

const scrollTo = (app, where) =>
  app.session.execute(
    `const list = document.querySelector('.notesGrid, .notesList'); list.scrollTop = arguments[0] === 'end' ? list.scrollHeight : 0;`,
    where,
  );

test('the grid rows hold as many cards as the grid has columns, at every width, before and after a long place comes in whole', async () => {
  const app = await App.start();
  try {
    await app.waitForBoot();
    await seedPlace(app, NOTES);
    await setSize(app, 1400, 900);
    await goTo(app, 'trash');
    await holdWholeList(app);
    await goTo(app, 'notes');
    await waitUntil(async () => (await cardTitles(app))[0] === title(NOTES), 'the first screen of the notes place');
    await waitUntil(async () => (await heldAnswers(app)) > 0, 'the whole list on its way');
    const first = await waitForGrid(app, (layout) => wellFormed(layout), 'the first screen in full rows');
    assert.ok(first.columns >= 2, `a wide window shows several columns (${first.columns})`);
    assert.equal(first.titles[0], title(NOTES));

    await releaseWholeList(app);
    await waitForLastCard(app, title(1));
    const end = await waitForGrid(
      app,
      (layout) => wellFormed(layout, { last: true }) && layout.titles.at(-1) === title(1),
      'the end of the whole place in full rows',
    );
    assert.equal(end.columns, first.columns);

    await setSize(app, 560, 700);
    await scrollTo(app, 'top');
    const narrow = await waitForGrid(
      app,
      (layout) => wellFormed(layout) && layout.columns < first.columns && layout.titles[0] === title(NOTES),
      'fewer cards a row in a narrow window, from the first note on',
    );
    assert.ok(narrow.columns >= 1);

    await setSize(app, 1400, 900);
    await waitForGrid(
      app,
      (layout) => wellFormed(layout) && layout.columns === first.columns && layout.titles[0] === title(NOTES),
      'the wide rows again, from the first note on',
    );
    let seen = null;
    await waitUntil(async () => {
      // The list's height follows the rows measured on the way: scrolled to its end until it stays there.
      await scrollTo(app, 'end');
      const layout = (seen = await gridLayout(app));
      return wellFormed(layout, { last: true }) && layout.titles.at(-1) === title(1);
    }, 'the end of the place in wide rows').catch((err) => {
      throw new Error(`${err.message}: ${JSON.stringify(seen)}`);
    });

    await app.session.clickOn('[data-view-mode-option=list]');
    await scrollTo(app, 'top');
    await waitUntil(async () => {
      const titles = await cardTitles(app);
      const rowsAreNotes = await app.session.execute(
        "return document.querySelectorAll('.notesList [data-note-row]').length > 0 && document.querySelectorAll('.notesCardRow').length === 0",
      );
      return (
        rowsAreNotes &&
        titles[0] === title(NOTES) &&
        titles.every((t, i) => i === 0 || Number(t.slice(5)) === Number(titles[i - 1].slice(5)) - 1)
      );
    }, 'the list view, one note per row in order');
  } finally {
    await app.stop();
    app.cleanup();
  }
});
