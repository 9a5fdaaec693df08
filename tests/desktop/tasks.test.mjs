// Tasks in the real program: a done click on a note's task followed at once by closing the main
// window still reaches notes.db, because the close request commits the pending clicks first.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { App, makeHome } from './lib/app.mjs';
import { waitUntil } from './lib/wait.mjs';
import { searchWindows } from './lib/xsearch.mjs';

async function taskRows(app) {
  const db = (await app.invoke('get_db_url')).value;
  return (await app.invoke('sql.select', { db, query: "SELECT body, t_is_done, is_deleted FROM entities WHERE kind = 'task'" })).value;
}

function mainWindow() {
  return searchWindows(['--onlyvisible', '--name', '^Kelpa$']).at(-1);
}

describe('tasks', () => {
  test('a done click followed at once by closing the window is committed', async () => {
    const home = makeHome();
    // Not a shared helper: the second start reads the home the first one wrote.
    const first = await App.start({ home });
    try {
      await first.waitForBoot();
      await first.session.clickOn('[data-testid=new-note]');
      const editor = await waitUntil(() => first.session.find('.cm-focused .cm-content').catch(() => null), 'the editor');
      await first.session.sendKeys(editor, 'Trip');
      await first.session.clickOn('.panelCell[data-panel-visible] [data-segment=tasks]');
      const field = await waitUntil(() => first.session.find('[data-note-tasks] .taskCreateField input').catch(() => null), 'the create field');
      await first.session.sendKeys(field, 'Pack the tent\uE007');
      await waitUntil(async () => (await taskRows(first)).length === 1, 'the new task in notes.db');
      const toggle = await waitUntil(() => first.session.find('[data-note-tasks] [data-task-done-toggle]').catch(() => null), 'the task row');

      // The click's own delay must not run out first, however slow the machine: the page's 1.5 s
      // timers are held back, so only the close can commit the click.
      await first.session.execute(`const setTimer = window.setTimeout;
        window.setTimeout = (run, ms, ...rest) => (ms === 1500 ? 0 : setTimer(run, ms, ...rest));`);
      // The click, then the window manager's close (what the frame's close button does).
      await first.session.click(toggle);
      await waitUntil(() => first.session.execute("return !!document.querySelector('[data-note-tasks] [data-pending=done]')"), 'the pending mark');
      assert.deepEqual(await taskRows(first), [{ body: 'Pack the tent', t_is_done: 0, is_deleted: 0 }], 'not committed before the close');
      execFileSync('xdotool', ['windowactivate', '--sync', mainWindow(), 'key', '--clearmodifiers', 'alt+F4']);
      await waitUntil(() => searchWindows(['--onlyvisible', '--name', '^Kelpa$']).length === 0, 'the main window to go');
    } finally {
      await first.stop().catch(() => {});
    }

    const second = await App.start({ home });
    try {
      await second.waitForBoot();
      assert.deepEqual(await taskRows(second), [{ body: 'Pack the tent', t_is_done: 1, is_deleted: 0 }]);
    } finally {
      await second.stop();
      second.cleanup();
    }
  });
});
