// Browser checks of a list place's top bar as the window narrows, in Debian's chromium: the search
// field's placeholder is never cut (the field folds into its icon instead), and the tools that stay
// keep together at the end of the bar, whatever gave way before them.

import { afterRender, expectEqual, openWorkspace, writeNewNote } from './workspace.mjs';

const WAIT_MS = 15_000;

/**
 * Waits until the bar's collapse ladder holds still: the same step and the same actions given way
 * in three frames running.
 * @param {import('playwright-core').Page} page
 */
async function barAtRest(page) {
  const state = () =>
    page.evaluate(() => {
      const bar = document.querySelector('[data-testid="top-bar"]');
      if (bar === null) return 'no bar';
      const gone = [...bar.querySelectorAll('[data-giving-way]')].length;
      return `${bar.getAttribute('data-ladder-step')}/${gone}/${Math.round(bar.getBoundingClientRect().width)}`;
    });
  const end = Date.now() + WAIT_MS;
  let last = await state();
  let same = 0;
  while (same < 3) {
    if (Date.now() > end) throw new Error(`the top bar never came to rest (last: ${last})`);
    await afterRender(page);
    const now = await state();
    same = now === last ? same + 1 : 0;
    last = now;
  }
}

/**
 * Every width from `from` down to `to` in steps of `step`, the window `height` high.
 * @param {number} from
 * @param {number} to
 * @param {number} step
 */
function widths(from, to, step) {
  const list = [];
  for (let width = from; width >= to; width -= step) list.push(width);
  return list;
}

/**
 * From a wide window down to the narrowest, in English and in Russian, with a note open beside the
 * list and with the list alone: the search field shows its whole placeholder, or only its icon.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkSearchPlaceholderWhole(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1600, height: 1000 }, 'grid');
  try {
    await writeNewNote(page, 'Tide tables', 'Low water at 14:10');
    await page.keyboard.press('Escape');
    /** @type {string[]} */
    const cut = [];
    for (const [language, noteOpen] of /** @type {const} */ ([
      ['en', true],
      ['ru', true],
      ['ru', false],
      ['en', false],
    ])) {
      await page.evaluate((lang) => /** @type {NonNullable<Window['__kelpaDev']>} */ (window.__kelpaDev).changeLanguage(lang), language);
      await page.waitForFunction((lang) => document.documentElement.lang === lang, language, { timeout: WAIT_MS });
      if (!noteOpen && (await page.$('[data-testid="panel-action-close"]')) !== null)
        await page.click('[data-testid="panel-action-close"]');
      for (const width of noteOpen ? widths(1600, 1000, 20) : widths(1300, 440, 10)) {
        await page.setViewportSize({ width, height: 720 });
        await barAtRest(page);
        const field = await page.evaluate(() => {
          const input = /** @type {HTMLInputElement | null} */ (document.querySelector('[data-testid="top-bar"] input[type="search"]'));
          if (input === null || input.closest('[data-iconified]') !== null || input.getBoundingClientRect().width === 0) return null;
          const style = getComputedStyle(input);
          const context2d = /** @type {CanvasRenderingContext2D} */ (document.createElement('canvas').getContext('2d'));
          context2d.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
          const text = context2d.measureText(input.placeholder).width;
          const room = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
          return { placeholder: input.placeholder, text, room };
        });
        if (field !== null && field.text > field.room + 0.5) {
          cut.push(
            `${language}${noteOpen ? ' beside a note' : ''} ${width}px: "${field.placeholder}" needs ${field.text.toFixed(1)} px, has ${field.room.toFixed(1)}`,
          );
        }
      }
    }
    expectEqual(cut, [], 'placeholders cut in the search field');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * The notes place from a middling window down to the narrowest: wherever the bar has folded the
 * search field into its icon, the tools after it keep together (no room left where an action gave
 * way) and the primary action ends whole at the bar's end.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkGivenWayLeavesNoRoom(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 700, height: 600 }, 'grid');
  try {
    await writeNewNote(page, 'Tide tables', 'Low water at 14:10');
    await page.keyboard.press('Escape');
    await page.click('[data-nav-item="notes"]');
    /** @type {string[]} */
    const faults = [];
    let folded = 0;
    for (const width of widths(700, 440, 10)) {
      await page.setViewportSize({ width, height: 600 });
      await barAtRest(page);
      const bar = await page.evaluate(() => {
        const top = /** @type {HTMLElement} */ (document.querySelector('[data-testid="top-bar"]'));
        if (top.querySelector('.topBarSearch[data-iconified]') === null) return null;
        const style = getComputedStyle(top);
        const end = top.getBoundingClientRect().right - parseFloat(style.paddingRight);
        // What shows from the search icon on: the zone's controls, the right actions, the primary one.
        const shown = [...top.querySelectorAll('.topBarSearch > :not(.topBarSearchField), .topBarRight .reserveCellShown button')]
          .filter((el) => el.closest('[data-giving-way]') === null && getComputedStyle(el).visibility === 'visible')
          .map((el) => el.getBoundingClientRect())
          .filter((box) => box.width > 0)
          .sort((a, b) => a.left - b.left);
        const gaps = shown.slice(1).map((box, i) => Math.round(box.left - /** @type {DOMRect} */ (shown[i]).right));
        const primary = top.querySelector('.topBarRight > .reserveCell:last-child .reserveCellShown button')?.getBoundingClientRect();
        return { gaps, primaryEnd: primary === undefined ? null : Math.round(end - primary.right) };
      });
      if (bar === null) continue;
      folded += 1;
      const widest = Math.max(...bar.gaps);
      if (widest > 20) faults.push(`${width}px: ${widest} px of room between two tools (${bar.gaps.join(', ')})`);
      if (bar.primaryEnd === null || Math.abs(bar.primaryEnd) > 1)
        faults.push(`${width}px: the primary action ends ${bar.primaryEnd} px before the bar's end`);
    }
    expectEqual(folded > 0, true, 'the bar folded its search field at some width');
    expectEqual(faults, [], 'the folded bar');
    assertClean();
  } finally {
    await page.close();
  }
}
