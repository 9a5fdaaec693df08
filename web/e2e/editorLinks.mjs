// Browser checks of wiki links in the note editor (development mode): "[[" completes from the
// note titles, the chosen link resolves and a click opens its note, the target lists the source
// among its backlinks, and a link whose target was renamed is repaired from the outgoing view.

import { completionReady, eventually, expectEqual, fail, openWorkspace, WAIT_MS, waitForTitles, writeNewNote } from './workspace.mjs';

/**
 * The text of the editor in the visible panel.
 * @param {import('playwright-core').Page} page
 */
async function shownText(page) {
  return page.$eval('.panelCell[data-panel-visible] .cm-content', (el) =>
    [...el.querySelectorAll('.cm-line')].map((line) => line.textContent).join('\n'),
  );
}

/**
 * Chooses a view of the visible panel by its segment.
 * @param {import('playwright-core').Page} page
 * @param {string} segment
 */
async function showSegment(page, segment) {
  await page.click(`.panelCell[data-panel-visible] [data-segment="${segment}"]`);
}

/**
 * Writes "Target" and "Source" (which links to Target through the completion), follows the link
 * and checks the backlinks view of Target; then renames Target and repairs the link in Source.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkLinkCompletionFollowAndRepair(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1400, height: 800 });
  try {
    await writeNewNote(page, 'Target', 'the linked note');
    await writeNewNote(page, 'Source', 'see [[Tar');
    const options = page.locator('.cm-tooltip-autocomplete li');
    await options.first().waitFor({ timeout: WAIT_MS });
    expectEqual(await options.allTextContents(), ['Target'], 'completion options');
    // The list takes no accept key in its first moments (against accidental acceptance).
    await completionReady(page);
    await page.keyboard.press('Enter');
    await eventually(() => shownText(page), 'Source\nsee [[Target]]', 'the text after choosing');
    const link = page.locator('.panelCell[data-panel-visible] .kelpa-wiki-resolved');
    await link.waitFor({ timeout: WAIT_MS });
    await waitForTitles(page, ['Source', 'Target']);

    // A click on the link opens Target in the panel.
    await link.click();
    await eventually(() => shownText(page), 'Target\nthe linked note', 'the panel after following the link');
    await showSegment(page, 'backlinks');
    const backlink = page.locator('.panelCell[data-panel-visible] [data-link-pane="backlinks"] .linkPaneTitle');
    await backlink.first().waitFor({ timeout: WAIT_MS });
    expectEqual(await backlink.allTextContents(), ['Source'], 'backlinks of Target');

    // Rename Target, then open Source from its backlinks: the link is stale and can be repaired.
    await showSegment(page, 'editor');
    await page.click('.panelCell[data-panel-visible] .cm-line >> nth=0');
    await page.keyboard.press('End');
    await page.keyboard.type(' renamed');
    await eventually(
      () => page.$$eval('[data-note-row] [data-testid="note-row-title"]', (titles) => titles.map((t) => t.textContent).sort()),
      ['Source', 'Target renamed'],
      'the listed titles after the rename',
    );
    await showSegment(page, 'backlinks');
    await backlink.first().click();
    await eventually(() => shownText(page), 'Source\nsee [[Target]]', 'the panel after following the backlink');
    await page.locator('.panelCell[data-panel-visible] .kelpa-wiki-stale').waitFor({ timeout: WAIT_MS });
    await showSegment(page, 'outgoing');
    const stale = page.locator('.panelCell[data-panel-visible] [data-stale-link]');
    await stale.waitFor({ timeout: WAIT_MS });
    expectEqual((await stale.locator('.linkPaneHint').textContent())?.trim(), 'now: “Target renamed”', 'the stale row');
    await stale.getByRole('button', { name: 'Update link text' }).click();
    await showSegment(page, 'editor');
    await eventually(() => shownText(page), 'Source\nsee [[Target renamed]]', 'the text after the repair');
    const repaired = page.locator('.panelCell[data-panel-visible] .kelpa-wiki-resolved');
    await repaired.waitFor({ timeout: WAIT_MS });

    // The context menu of the link opens its note in a new panel.
    await repaired.click({ button: 'right' });
    await page.click('[data-editor-menu-item="openInNewPanel"]');
    await eventually(
      () =>
        page.$$eval('.panelCell[data-panel-visible] .cm-content', (editors) =>
          editors.map((e) => e.querySelector('.cm-line')?.textContent),
        ),
      ['Source', 'Target renamed'],
      'the panels after opening the link in a new panel',
    );
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-editor-links.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * "#" offers to create the typed tag, which then shows in the meta row; "@" creates a task
 * attached to the note, listed in the tasks view.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkTagAndTaskCompletion(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1400, height: 800 });
  try {
    await writeNewNote(page, 'Errands', 'list #shop');
    const option = page.locator('.cm-tooltip-autocomplete li.kelpa-completion-action');
    await option.waitFor({ timeout: WAIT_MS });
    // The completion follows the typing: its option names the whole word once the last key is in.
    await eventually(async () => (await option.textContent())?.replace('+', '').trim(), 'Create tag «shop»', 'the create-tag option');
    await completionReady(page);
    await page.keyboard.press('Enter');
    await eventually(() => shownText(page), 'Errands\nlist ', 'the text after creating the tag');
    await eventually(
      () => page.$$eval('.panelCell[data-panel-visible] .editorMetaTagChips .metaTagChip', (chips) => chips.map((c) => c.textContent)),
      ['shop'],
      'the note tags',
    );
    await page.keyboard.type('@buy milk');
    const task = page.locator('.cm-tooltip-autocomplete li.kelpa-completion-action');
    await task.waitFor({ timeout: WAIT_MS });
    await completionReady(page);
    await page.keyboard.press('Enter');
    await eventually(() => shownText(page), 'Errands\nlist ', 'the text after creating the task');
    await showSegment(page, 'tasks');
    await eventually(
      () => page.$$eval('.panelCell[data-panel-visible] [data-note-tasks] [data-task-text]', (texts) => texts.map((l) => l.textContent)),
      ['buy milk'],
      'the note tasks',
    );
    if ((await page.locator('.panelCell[data-panel-visible] [data-progress="0"]').count()) !== 1) fail('progress of an open task is not 0');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-editor-tags.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * Two notes titled alike: a link goes to the newer one, unless the completion picked the other;
 * the pick holds after the newer one is edited again.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkHomonymPick(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1400, height: 800 });
  try {
    await writeNewNote(page, 'Plan', 'older plan');
    await writeNewNote(page, 'Plan', 'newer plan');
    await writeNewNote(page, 'Source', 'see [[Pla');
    const options = page.locator('.cm-tooltip-autocomplete li');
    await eventually(() => options.count(), 2, 'homonym options');
    const details = await page.$$eval('.cm-tooltip-autocomplete li .cm-completionDetail', (d) =>
      // The creation date in the interface language: 14.12.2026 in Russian, 14 Dec 2026 in English.
      d.map((e) => /^(\d{2}\.\d{2}\.\d{4}|\d{1,2} \p{L}{3,4}\.? \d{4})$/u.test(e.textContent ?? '')),
    );
    expectEqual(details, [true, true], 'creation dates beside the homonyms');
    // The first option is the older note (titles are listed in the order the notes were made).
    await completionReady(page);
    await page.keyboard.press('Enter');
    await eventually(() => shownText(page), 'Source\nsee [[Plan]]', 'the text after choosing');
    // The list shows the text (as plain text) once the save has written it.
    await page.locator('[data-note-row]:has-text("see Plan")').waitFor({ timeout: WAIT_MS });
    const link = page.locator('.panelCell[data-panel-visible] .kelpa-wiki-resolved');
    await link.click();
    await eventually(() => shownText(page), 'Plan\nolder plan', 'the picked homonym opens');

    // Edit the newer note; the link still leads to the older one.
    await page.click('[data-note-row]:has-text("newer plan")');
    await eventually(() => shownText(page), 'Plan\nnewer plan', 'the newer note');
    await page.click('.panelCell[data-panel-visible] .cm-line >> nth=1');
    await page.keyboard.press('End');
    await page.keyboard.type(' again');
    await page.locator('[data-note-row]:has-text("newer plan again")').waitFor({ timeout: WAIT_MS });
    await page.click('[data-note-row]:has-text("see Plan")');
    await eventually(() => shownText(page), 'Source\nsee [[Plan]]', 'the source again');
    await link.click();
    await eventually(() => shownText(page), 'Plan\nolder plan', 'the pick after the other note changed');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-editor-homonyms.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}
