// A whole list held back in the real program: from `holdWholeList` on, the page gets no answer to
// a read of a whole list's page until `releaseWholeList`, so a test acts while a long place is
// still arriving.
import { sql } from './sql.mjs';
import { waitUntil } from './wait.mjs';

/** The rows one page of a whole list reads (its read is the statement held back here). */
const LIST_PAGE_SIZE = 5000;

/**
 * From now on the page gets no answer to a read of a whole list's page until `releaseWholeList`:
 * the database is slower for the whole list than for the first screen and the count. The host
 * answers as always; the page sees the held answers once released.
 */
export function holdWholeList(app) {
  return app.session.execute(
    `const [pageSize] = arguments;
     const hold = (window.__wholeListHold ??= { on: false, ids: new Set(), held: [] });
     hold.on = true;
     if (hold.installed) return;
     hold.installed = true;
     window.addEventListener('kelpa:ipc', (event) => {
       const request = JSON.parse(event.detail);
       const values = request.args?.values ?? [];
       if (hold.on && request.cmd === 'sql.select' && String(request.args?.query).includes('page_part') && values.at(-1) === pageSize)
         hold.ids.add(request.id);
     }, true);
     window.addEventListener('kelpa:ipc-reply', (event) => {
       if (!hold.on) return;
       const id = JSON.parse(event.detail).id;
       if (!hold.ids.has(id)) return;
       event.stopImmediatePropagation();
       hold.held.push(event.detail);
     }, true);`,
    LIST_PAGE_SIZE,
  );
}

export const heldAnswers = (app) => app.session.execute('return window.__wholeListHold?.held.length ?? 0');

export function releaseWholeList(app) {
  return app.session.execute(
    `const hold = window.__wholeListHold;
     hold.on = false;
     hold.ids.clear();
     for (const detail of hold.held.splice(0)) document.dispatchEvent(new CustomEvent('kelpa:ipc-reply', { detail }));`,
  );
}

/** The titles of the cards (or rows) the place shows. */
export const cardTitles = (app) =>
  app.session.execute(`return [...document.querySelectorAll('[data-note-card], [data-note-row]')].map((el) =>
    (el.querySelector('[data-testid=note-card-title], [data-testid=note-row-title]')?.textContent ?? '').trim())`);

/** Scrolls the place to its end until the card of `title` (its last note) shows: the whole list is in. */
export function waitForLastCard(app, title) {
  return waitUntil(
    () =>
      app.session.execute(
        `const [title] = arguments;
         const list = document.querySelector('.notesGrid, .notesList');
         if (list) list.scrollTop = list.scrollHeight;
         return [...document.querySelectorAll('[data-testid=note-card-title], [data-testid=note-row-title]')].some((el) => el.textContent.trim() === title);`,
        title,
      ),
    `the last card, ${title}`,
  );
}

export async function goTo(app, place) {
  await app.session.clickOn(`[data-nav-item=${place}]`);
  await app.session.waitFor(`return document.querySelector('[data-nav-item=${place}]')?.getAttribute('aria-current') === 'page'`);
}

/** Seeds `count` live notes "Seed 00001".. (ids "seed-00001"..), the last created first in the place. */
export function seedPlace(app, count) {
  return sql(
    app,
    'WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ' +
      'INSERT INTO entities (id, kind, title, body, created_at, updated_at, device_id, local_seq) ' +
      "SELECT printf('seed-%05d', i), 'note', printf('Seed %05d', i), printf('Seed %05d', i), 1000 + i, 1000 + i, 'test-device', 0 FROM n",
    [count],
  );
}
