// @vitest-environment jsdom
// The close dialog: its buttons per kind (save only when offered), the names with the in-window
// mark, the lines about drawings that cannot be saved, and "cancel" for any other way out.

import { act, cleanup, render } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import i18next from 'i18next';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { closeDialogLines, type DialogNameSources, type DrawingPrompt } from '../../domain/drawing-close';
import { translationResources } from '../../locales';
import { installMantineTestShims } from '../kit/mantineTestShims';
import { DrawingCloseDialog } from './DrawingCloseDialog';

const i18n = i18next.createInstance();

beforeAll(async () => {
  installMantineTestShims();
  await i18n.init({ ...translationResources, lng: 'en' });
});

afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
});

/** "a" Harbour (here), "w" in a window titled Sketch, "t" trashed here, "m" deleted for good, "u" untitled. */
const sources: DialogNameSources = {
  localTitle: (id) => ({ a: 'Harbour', t: 'Old plan', m: 'Gone' })[id] ?? null,
  isForeign: (id) => id === 'w',
  foreignTitle: (id) => (id === 'w' ? 'Sketch' : null),
  unsaveableReason: (id) => (id === 't' ? 'trashed' : id === 'm' ? 'missing' : null),
  listUnsaveable: (ids) => ids.filter((id) => id === 't' || id === 'm'),
};
const texts = { untitled: 'Drawing', inWindowMark: '(in a window)' };

function show(prompt: DrawingPrompt, onAnswer = vi.fn()) {
  render(
    <I18nextProvider i18n={i18n}>
      <MantineProvider>
        <DrawingCloseDialog prompt={prompt} lines={closeDialogLines(prompt, sources, texts)} onAnswer={onAnswer} />
      </MantineProvider>
    </I18nextProvider>,
  );
  return onAnswer;
}

const answers = () => [...document.querySelectorAll('[data-drawing-close-answer]')].map((b) => b.getAttribute('data-drawing-close-answer'));
const line = (kind: string) => document.querySelector(`[data-drawing-close-line="${kind}"]`)?.textContent ?? null;

describe('the close dialog', () => {
  it.each<[string, Omit<DrawingPrompt, 'id'>, string[]]>([
    ['close, saving offered', { kind: 'close', drawingIds: ['a'], saveOffered: true, unsaveableIds: [] }, ['cancel', 'discard', 'save']],
    ['close, saving not offered', { kind: 'close', drawingIds: ['m'], saveOffered: false, unsaveableIds: [] }, ['cancel', 'discard']],
    ['exit', { kind: 'exit', drawingIds: ['a', 'w'], saveOffered: true, unsaveableIds: [] }, ['cancel', 'discard-all', 'save-all']],
    [
      'replace, saving offered',
      { kind: 'replace', drawingIds: ['a'], saveOffered: true, unsaveableIds: [] },
      ['cancel', 'discard-and-open', 'beside', 'save-and-open'],
    ],
    [
      'replace, saving not offered',
      { kind: 'replace', drawingIds: ['t'], saveOffered: false, unsaveableIds: [] },
      ['cancel', 'discard-and-open', 'beside'],
    ],
  ])('%s', (_name, prompt, expected) => {
    show({ id: 1, ...prompt });
    expect(answers()).toEqual(expected);
  });

  it('names every drawing, marks the one in a window, and lists those that cannot be saved', () => {
    show({ id: 3, kind: 'exit', drawingIds: ['a', 'w', 'u', 't', 'm'], saveOffered: true, unsaveableIds: ['t', 'm'] });
    const body = document.querySelector('[data-drawing-close-dialog="exit"]')!.textContent!;
    expect(body).toContain('Drawings: Harbour, Sketch (in a window), Drawing, Old plan, Gone.');
    expect(line('trashed')).toContain('will come back if you restore the drawing: Old plan.');
    expect(line('missing')).toBe('These drawings were deleted permanently, and “Save all” will not save them: Gone.');
  });

  it('a close prompt shows the missing line and hides saving for a drawing deleted for good', () => {
    show({ id: 4, kind: 'close', drawingIds: ['m'], saveOffered: false, unsaveableIds: [] });
    expect(line('missing')).toBe('These drawings were deleted permanently and can no longer be saved: Gone.');
    expect(line('trashed')).toBeNull();
    expect(answers()).not.toContain('save');
  });

  it('answers with the prompt id, and closing it otherwise answers "cancel"', () => {
    const onAnswer = show({ id: 9, kind: 'close', drawingIds: ['a'], saveOffered: true, unsaveableIds: [] });
    act(() => document.querySelector<HTMLButtonElement>('[data-drawing-close-answer="save"]')!.click());
    expect(onAnswer).toHaveBeenLastCalledWith(9, 'save');
    act(() => document.querySelector('[role="dialog"]')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    expect(onAnswer).toHaveBeenLastCalledWith(9, 'cancel');
  });
});
