// @vitest-environment jsdom
// The buttons of a confirmation are laid out once, as the row first renders: a column on a narrow
// window from the start, so the cancel button a dialog focuses as it opens is never replaced; the
// keyboard goes through them in the same order in both layouts.

import { cleanup, render } from '@testing-library/react';
import { Button, MantineProvider } from '@mantine/core';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fixedMediaQuery } from '../kit/mantineTestShims';
import { ModalActionRow } from './ModalActionRow';

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

/** A window `width` pixels wide, as far as media queries on the width go. */
function windowOfWidth(width: number) {
  vi.stubGlobal('matchMedia', (query: string) => {
    const max = /max-width: ([\d.]+)px/.exec(query);
    return fixedMediaQuery(query, max !== null && width <= Number(max[1]));
  });
}

describe('the buttons of a confirmation', () => {
  it.each([
    [480, 'stacked'],
    [839, 'stacked'],
    [840, 'row'],
    [1400, 'row'],
  ])('at %i px are a %s from the first render, the cancel button never replaced, in the keyboard order', (width, layout) => {
    windowOfWidth(width);
    // Every cancel button put on the page, from the first commit on.
    const cancels = new Set<HTMLButtonElement>();
    const keep = (element: HTMLButtonElement | null) => void (element && cancels.add(element));
    render(
      <MantineProvider>
        <ModalActionRow cancel={<Button ref={keep}>Cancel</Button>}>
          <Button>Copy</Button>
          <Button>Lose</Button>
        </ModalActionRow>
      </MantineProvider>,
    );
    expect(document.querySelector('[data-modal-action-row]')!.getAttribute('data-modal-action-row')).toBe(layout);
    expect(cancels.size).toBe(1);
    // Tab goes cancel first, then the actions in their order, whichever way they are laid out.
    expect([...document.querySelectorAll('[data-modal-action-row] button')].map((button) => button.textContent)).toEqual([
      'Cancel',
      'Copy',
      'Lose',
    ]);
  });
});
