// What the desktop checks of the note editor share: the text the visible editor shows, a new note
// typed through WebDriver, real X input through xdotool, and where things are on the page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { waitUntil } from './wait.mjs';

export const ENTER = '\uE007';
export const END = '\uE010';
export const CONTROL = '\uE009';
export const RELEASE = '\uE000';

export const shownText = `
  const lines = document.querySelectorAll('.panelCell[data-panel-visible] .cm-content .cm-line');
  return [...lines].map((line) => line.textContent).join('\\n');`;

// Waits until the visible editor shows `expected`, reporting what it showed last.
export async function waitForText(app, expected, what) {
  let last = null;
  try {
    await waitUntil(async () => (last = await app.session.execute(shownText)) === expected, what);
  } catch {
    assert.fail(`${what}: the editor shows ${JSON.stringify(last)}, expected ${JSON.stringify(expected)}`);
  }
}

export const typeInEditor = async (app, keys) => app.session.sendKeys(await app.session.find('.panelCell[data-panel-visible] .cm-content'), keys);

export async function newNote(app, keys) {
  const before = await app.session.execute("return document.querySelector('.panelCell[data-panel-visible] [data-editor-panel]')?.getAttribute('data-editor-panel') ?? null");
  await app.session.clickOn('[data-testid=new-note]');
  await app.session.waitFor(
    `const id = document.activeElement?.closest('[data-editor-panel]')?.getAttribute('data-editor-panel');
     return document.activeElement?.classList.contains('cm-content') && id && id !== arguments[0];`,
    { args: [before] },
  );
  await typeInEditor(app, keys);
}

export const xdotool = (...args) => execFileSync('xdotool', args.map(String));

/** Makes the main window 1600x1000 and answers its X window, once the page has the new size. */
export async function widen(app) {
  const { id: window } = app.xWindow('Kelpa');
  xdotool('windowsize', window, 1600, 1000);
  await app.session.waitFor('return window.innerWidth >= 1500');
  return window;
}

// The centre of the first element matching `css`, in the page's (and the window's) coordinates,
// once it stays there (see Session.pointAt).
export const centreOf = (app, css) => app.session.pointAt(css);

// Waits until the completion list shows only `title`, then takes it with Enter. The editor takes
// no Enter for the first 75 ms of a list (so that a key meant for the text does not pick an
// option): the key goes once the page's clock is past that.
export async function pickCompletion(app, title) {
  const listed = await app.session.waitFor(
    "return [...document.querySelectorAll('.cm-tooltip-autocomplete li')].map((li) => li.textContent).join('|') === arguments[0] && Date.now()",
    { args: [title] },
  );
  await app.session.waitFor('return Date.now() - arguments[0] > 75', { args: [listed], intervalMs: 20 });
  await typeInEditor(app, ENTER);
}

// Writes the note "Target" and the note "Source" whose text links to it; answers when the link
// shows resolved in the visible editor.
export async function targetAndSource(app) {
  await newNote(app, `Target${ENTER}the linked note`);
  await waitForText(app, 'Target\nthe linked note', 'the first note');
  await newNote(app, `Source${ENTER}[[Tar`);
  await pickCompletion(app, 'Target');
  await app.session.waitFor("return !!document.querySelector('.panelCell[data-panel-visible] .kelpa-wiki-resolved')");
}

// The first lines of the visible notes, left to right, the active panel's marked with "*".
export const shownPanels = `
  return [...document.querySelectorAll('.panelCell[data-panel-visible]')].map((cell) => {
    const title = cell.querySelector('.cm-line')?.textContent ?? '';
    return cell.querySelector('header[data-active]') ? '*' + title : title;
  }).join('|');`;
