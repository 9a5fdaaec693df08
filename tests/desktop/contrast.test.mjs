// The contrast of what the real program shows, measured from the computed colours in the engine
// users run: the workspace with a note open, a delete confirmation and the trash's "Empty trash"
// confirmation, each in light, dark and both with high contrast. Every text reaches 4.5:1, large
// text and icon glyphs 3:1.
import { test } from 'node:test';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import assert from 'node:assert/strict';
import { App, SCREENSHOT_ENV } from './lib/app.mjs';
import { lowContrast, setScheme } from './lib/contrast.mjs';
import { waitUntil } from './lib/wait.mjs';

const VARIANTS = [
  ['light', false],
  ['dark', false],
  ['light', true],
  ['dark', true],
];

async function assertContrast(app, scene) {
  const failures = [];
  for (const [scheme, more] of VARIANTS) {
    await setScheme(app.session, scheme, more);
    const lows = await lowContrast(app.session);
    // KELPA_CONTRAST_SHOTS=<folder> keeps a screenshot of every scene and variant measured.
    const shots = process.env.KELPA_CONTRAST_SHOTS;
    if (shots) {
      const png = await app.session.cmd('GET', '/screenshot');
      writeFileSync(path.join(shots, `${scene.replaceAll(' ', '-')}-${scheme}${more ? '-hc' : ''}.png`), Buffer.from(png, 'base64'));
    }
    for (const low of lows) failures.push(`${scene}, ${scheme}${more ? ' high contrast' : ''}: ${JSON.stringify(low)}`);
  }
  assert.deepEqual(failures, [], `too little contrast:\n${failures.join('\n')}`);
}

async function writeNote(app, title, body) {
  const before = await app.session.execute("return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]')?.getAttribute('data-editor-panel') ?? null");
  await app.session.clickOn('[data-testid=new-note]');
  await app.session.waitFor(
    `const el = document.activeElement;
     const id = el?.closest('[data-editor-panel]')?.getAttribute('data-editor-panel');
     return el?.classList.contains('cm-content') && el.getAttribute('contenteditable') === 'true' && id && id !== arguments[0];`,
    { args: [before] },
  );
  await app.session.sendKeys(await app.session.find('.panelCell[data-panel-visible] .cm-content'), `${title}\uE007${body}`);
  const db = (await app.invoke('get_db_url')).value;
  await waitUntil(async () => (await app.invoke('sql.select', { db, query: `SELECT id FROM entities WHERE title = '${title}'` })).value.length === 1, `the save of ${title}`);
}

test('texts, controls and icons keep their contrast in every scheme', async () => {
  const app = await App.start({ env: SCREENSHOT_ENV });
  try {
    await app.waitForBoot();
    await writeNote(app, 'Alpha', 'a **bold** word, ==marked== and a [[Beta]] link\n- [ ] a task');
    await writeNote(app, 'Beta', 'the second note');
    await app.session.execute('document.activeElement.blur()');
    await assertContrast(app, 'workspace');

    // The delete confirmation of a note, with its red confirm button.
    await app.session.execute(
      `const el = [...document.querySelectorAll('[data-note-card], [data-note-row]')].find((e) => e.textContent.includes('Alpha'));
       const r = el.getBoundingClientRect();
       el.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: r.left + 20, clientY: r.top + 20, button: 2 }));`,
    );
    await app.session.clickOn('[data-row-menu-item=delete]');
    const confirm = await waitUntil(() => app.session.find('[data-testid=confirm-delete]').catch(() => null), 'the confirmation');
    await assertContrast(app, 'delete confirmation');
    await app.session.click(confirm);

    // The trash and its "Empty trash" confirmation.
    await app.session.clickOn('[data-nav-item=trash]');
    await app.session.waitFor("return document.querySelector('[data-place-action=empty-trash]:not([disabled])') !== null");
    await app.session.execute("document.querySelector('[data-place-action=empty-trash]').click()");
    await waitUntil(() => app.session.find('[data-place-scope-tiles] [data-pending-confirm]').catch(() => null), 'the empty-trash confirmation');
    await assertContrast(app, 'empty-trash confirmation');
  } finally {
    await app.stop();
    app.cleanup();
  }
});
