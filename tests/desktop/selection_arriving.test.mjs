// A selection made while a long place is still arriving, in the real program: the notes place and
// the trash list their first screen, then the rest of their notes. Ctrl+click and "Select all"
// before the rest has come select every note the place lists; the selection stays as the rest
// comes, and a bulk action acts on all of them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { App } from './lib/app.mjs';
import { select, sql } from './lib/sql.mjs';
import { waitUntil } from './lib/wait.mjs';
import { cardTitles, goTo, heldAnswers, holdWholeList, releaseWholeList, waitForLastCard } from './lib/wholeList.mjs';

/** Notes in each place: more than one screen, less than one page of a whole list. */
const EACH = 3000;

/** Live notes "Seed 00001".. (the last created first) and trashed ones "Gone 00001".. (the last deleted first). */
async function seed(app) {
  await sql(
    app,
    'WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ' +
      'INSERT INTO entities (id, kind, title, body, is_deleted, deleted_at, created_at, updated_at, device_id, local_seq) ' +
      "SELECT printf('seed-%05d', i), 'note', printf('Seed %05d', i), printf('Seed %05d', i), 0, NULL, 1000 + i, 1000 + i, 'test-device', 0 FROM n " +
      "UNION ALL SELECT printf('gone-%05d', i), 'note', printf('Gone %05d', i), printf('Gone %05d', i), 1, 5000 + i, 1000 + i, 1000 + i, 'test-device', 0 FROM n",
    [EACH],
  );
}

const countShown = (app) => app.session.execute("return document.querySelector('[data-selection-count]')?.textContent ?? null");

/** Opens `place` with its whole list held back, selects all from a Ctrl+click, lets the rest come. */
async function selectAllWhileArriving(app, place, firstTitle, lastTitle) {
  await holdWholeList(app);
  await goTo(app, place);
  await waitUntil(async () => (await cardTitles(app))[0] === firstTitle, `the first screen of ${place}`);
  await waitUntil(async () => (await heldAnswers(app)) > 0, `the whole list of ${place} on its way`);
  assert.equal(await countShown(app), null, 'no selection yet');

  await app.session.execute(
    `const card = document.querySelector('[data-note-card], [data-note-row]');
     card.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, ctrlKey: true }));`,
  );
  await waitUntil(async () => (await countShown(app)) === '1', 'one selected');
  await app.session.clickOn('input[data-select-all]');
  await waitUntil(async () => (await countShown(app)) === String(EACH), 'every note of the place selected');
  assert.ok((await heldAnswers(app)) > 0, 'selected while the list was arriving');

  await releaseWholeList(app);
  await waitForLastCard(app, lastTitle);
  assert.equal(await countShown(app), String(EACH), 'the selection kept as the rest came');
  assert.equal(await app.session.execute('return document.querySelector("input[data-select-all]").checked'), true);
}

test('select all while a long place arrives is kept and acted on whole, in the notes place and the trash', async () => {
  const app = await App.start();
  try {
    await app.waitForBoot();
    await seed(app);

    // Away from the notes place, so that coming back reads it anew.
    await goTo(app, 'trash');
    await waitUntil(async () => (await cardTitles(app))[0] === 'Gone 03000', 'the trash');

    await selectAllWhileArriving(app, 'notes', 'Seed 03000', 'Seed 00001');
    await app.session.clickOn('[data-bulk-action=pin]');
    const pinned = "SELECT COUNT(*) AS n FROM entities WHERE id LIKE 'seed-%' AND is_pinned = 1";
    await waitUntil(async () => (await select(app, pinned))[0].n === EACH, 'every note pinned');
    await waitUntil(async () => (await countShown(app)) === null, 'the selection ended after the action');

    await selectAllWhileArriving(app, 'trash', 'Gone 03000', 'Gone 00001');
    await app.session.clickOn('[data-bulk-action=restore]');
    const restored = "SELECT COUNT(*) AS n FROM entities WHERE id LIKE 'gone-%' AND is_deleted = 0";
    await waitUntil(async () => (await select(app, restored))[0].n === EACH, 'every trashed note restored');
  } finally {
    await app.stop();
    app.cleanup();
  }
});
