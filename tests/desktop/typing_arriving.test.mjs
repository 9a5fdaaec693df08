// Typing into a note while a long place arrives, in the real program: the notes place shows its
// first screen, a note of it is opened and typed into, and the rest of the place's 25,000 notes
// comes meanwhile (the page puts so long a list in between the words, not on a key). Every key
// lands in the note, in order, the text is saved whole, and the whole place comes in.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { App } from './lib/app.mjs';
import { END, ENTER, typeInEditor, waitForText } from './lib/editor.mjs';
import { select } from './lib/sql.mjs';
import { waitUntil } from './lib/wait.mjs';
import { cardTitles, goTo, heldAnswers, holdWholeList, releaseWholeList, seedPlace, waitForLastCard } from './lib/wholeList.mjs';

/** More notes than a list the page puts in while the typing goes on. */
const NOTES = 25_000;

test('keys typed into a note while a long place arrives all land in it, and the whole place comes in', async () => {
  const app = await App.start();
  try {
    await app.waitForBoot();
    await seedPlace(app, NOTES);
    // Away from the notes place, so that coming back reads it anew, its whole list held back.
    await goTo(app, 'trash');
    await holdWholeList(app);
    await goTo(app, 'notes');
    await waitUntil(async () => (await cardTitles(app))[0] === 'Seed 25000', 'the first screen of the notes place');
    await waitUntil(async () => (await heldAnswers(app)) > 0, 'the whole list on its way');

    await app.session.clickOn('[data-note-card]');
    await waitForText(app, 'Seed 25000', 'the first note open');
    await app.session.clickOn('.panelCell[data-panel-visible] .cm-content');
    await typeInEditor(app, `${END}${ENTER}typed while the place arrives`);
    assert.ok((await heldAnswers(app)) > 0, 'typed while the list was on its way');
    await releaseWholeList(app);
    await typeInEditor(app, ' and while it comes in');

    const expected = 'Seed 25000\ntyped while the place arrives and while it comes in';
    await waitForText(app, expected, 'every key in the note, in order');
    await waitUntil(
      async () => (await select(app, "SELECT body FROM entities WHERE id = 'seed-25000'"))[0].body === expected,
      'the text saved whole',
    );
    await waitForLastCard(app, 'Seed 00001');
    await waitForText(app, expected, 'the note as typed once the place is in');
  } finally {
    await app.stop();
    app.cleanup();
  }
});
