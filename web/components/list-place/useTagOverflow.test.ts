// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { fitTagChips, TAG_HIDDEN_CLASS } from './useTagOverflow';

/** A row `width` px wide with a 4 px gap holding chips of the given widths. */
function row(width: number, chipWidths: readonly number[]): HTMLElement {
  const element = document.createElement('div');
  element.style.columnGap = '4px';
  Object.defineProperty(element, 'clientWidth', { value: width, configurable: true });
  for (const w of chipWidths) {
    const chip = document.createElement('span');
    Object.defineProperty(chip, 'offsetWidth', { value: w });
    element.appendChild(chip);
  }
  document.body.appendChild(element);
  return element;
}

const hidden = (element: HTMLElement) => Array.from(element.children).map((chip) => chip.classList.contains(TAG_HIDDEN_CLASS));

describe('tag chips that do not fit', () => {
  it.each([
    ['all fit', 100, [30, 30, 30], [false, false, false]],
    ['exactly the width with gaps', 98, [30, 30, 30], [false, false, false]],
    ['within half a pixel', 97.5, [30, 30, 30], [false, false, false]],
    ['the third overflows', 97, [30, 30, 30], [false, false, true]],
    ['everything after the first overflow hides', 70, [30, 50, 5], [false, true, true]],
  ])('%s', (_name, width, widths, expected) => {
    const element = row(width, widths);
    fitTagChips(element);
    expect(hidden(element)).toEqual(expected);
  });

  it('shows chips again when the row grows', () => {
    const element = row(40, [30, 30]);
    fitTagChips(element);
    Object.defineProperty(element, 'clientWidth', { value: 100 });
    fitTagChips(element);
    expect(hidden(element)).toEqual([false, false]);
  });
});
