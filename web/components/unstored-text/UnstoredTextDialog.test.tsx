// @vitest-environment jsdom
// The question before a close over texts not stored: what it says per kind, reason and language,
// the focus on keeping as it opens, "keep" for any way out but the buttons, and the copy of the
// texts (said when the clipboard refuses).

import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import i18next from 'i18next';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { translationResources } from '../../locales';
import type { UnstoredNote, UnstoredQuestion } from '../../stores/notes-store';
import { installMantineTestShims } from '../kit/mantineTestShims';
import { UnstoredTextDialog } from './UnstoredTextDialog';

const i18n = { ru: i18next.createInstance(), en: i18next.createInstance() };

beforeAll(async () => {
  installMantineTestShims();
  await Promise.all(Object.entries(i18n).map(([lng, instance]) => instance.init({ ...translationResources, lng })));
});

afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
});

const note = (id: string, title: string, reason: UnstoredNote['reason'] = 'diskRefused'): UnstoredNote => ({
  id,
  title,
  reason,
  detail: reason === 'other' ? '' : 'error returned from database: (code: 13) database or disk is full',
});

function show(
  question: UnstoredQuestion,
  { language = 'en' as 'en' | 'ru', writeClipboard = vi.fn(async (_text: string) => undefined) } = {},
) {
  const onAnswer = vi.fn();
  const textsOf = (ids: readonly string[]) => ids.map((id) => `text of ${id}`);
  render(
    <I18nextProvider i18n={i18n[language]}>
      <MantineProvider>
        <UnstoredTextDialog question={question} onAnswer={onAnswer} textsOf={textsOf} writeClipboard={writeClipboard} />
      </MantineProvider>
    </I18nextProvider>,
  );
  return { onAnswer, writeClipboard };
}

const dialog = () => document.querySelector('[data-unstored-question]')!;
const button = (answer: string) => document.querySelector<HTMLButtonElement>(`[data-unstored-answer="${answer}"]`)!;

describe('the question about texts not stored', () => {
  it.each<[string, 'en' | 'ru', UnstoredQuestion, RegExp, string[]]>([
    [
      'a window, the disk full',
      'en',
      { id: 1, kind: 'window', notes: [note('a', 'Shopping list'), note('b', '')] },
      /^Kelpa could not store the text of 2 notes: the disk refused the writes \(it may be full or failing\)\. If you close the window now/,
      ['Shopping list', 'Untitled note'],
    ],
    [
      'a panel, one note, a folder taking no writes',
      'en',
      { id: 2, kind: 'panel', notes: [note('a', 'Plan', 'notWritable')] },
      /^Kelpa could not store the text of 1 note: the data folder does not take writes\. If you close it now/,
      ['Plan'],
    ],
    [
      'a panel, two notes, a damaged file',
      'en',
      { id: 3, kind: 'panel', notes: [note('a', 'Plan', 'damaged'), note('b', 'Letter', 'damaged')] },
      /^Kelpa could not store the text of 2 notes: the database file is damaged\. If you close them now/,
      ['Plan', 'Letter'],
    ],
    [
      'a window in Russian',
      'ru',
      { id: 4, kind: 'window', notes: [note('a', 'Список')] },
      /^Kelpa не удалось записать текст 1 заметки: диск отказал в записи .*Если закрыть окно сейчас/,
      ['Список'],
    ],
    [
      'a panel in Russian, another failure',
      'ru',
      { id: 5, kind: 'panel', notes: [note('a', '', 'other')] },
      /^Kelpa не удалось записать текст 1 заметки: запись не удалась\. Если закрыть сейчас/,
      ['Заметка без названия'],
    ],
  ])('%s', (_name, language, question, body, titles) => {
    show(question, { language });
    expect(dialog().getAttribute('data-unstored-question')).toBe(question.kind);
    expect(dialog().querySelector('p')!.textContent).toMatch(body);
    expect([...document.querySelectorAll('[data-unstored-note]')].map((item) => item.textContent)).toEqual(titles);
    expect(document.querySelector('[data-unstored-detail]') !== null).toBe(question.notes[0]!.reason !== 'other');
    // The choice that keeps the text is where the focus starts.
    expect(button('keep').hasAttribute('data-autofocus')).toBe(true);
  });

  // The count in each plural form of both languages (Russian: 1 and 21 one, 3 few, 5 and 11 many).
  it.each<['en' | 'ru', UnstoredQuestion['kind'], number, string]>([
    ['en', 'window', 1, 'Kelpa could not store the text of 1 note: writing it failed. If you close the window now'],
    ['en', 'window', 3, 'Kelpa could not store the text of 3 notes: writing it failed. If you close the window now'],
    ['en', 'panel', 1, 'Kelpa could not store the text of 1 note: writing it failed. If you close it now'],
    ['en', 'panel', 21, 'Kelpa could not store the text of 21 notes: writing it failed. If you close them now'],
    ['ru', 'window', 1, 'Kelpa не удалось записать текст 1 заметки: запись не удалась. Если закрыть окно сейчас'],
    ['ru', 'window', 3, 'Kelpa не удалось записать текст 3 заметок: запись не удалась. Если закрыть окно сейчас'],
    ['ru', 'window', 5, 'Kelpa не удалось записать текст 5 заметок: запись не удалась. Если закрыть окно сейчас'],
    ['ru', 'window', 21, 'Kelpa не удалось записать текст 21 заметки: запись не удалась. Если закрыть окно сейчас'],
    ['ru', 'panel', 1, 'Kelpa не удалось записать текст 1 заметки: запись не удалась. Если закрыть сейчас'],
    ['ru', 'panel', 11, 'Kelpa не удалось записать текст 11 заметок: запись не удалась. Если закрыть их сейчас'],
    ['ru', 'panel', 21, 'Kelpa не удалось записать текст 21 заметки: запись не удалась. Если закрыть сейчас'],
  ])('%s, a %s, %i notes: the body counts them', (language, kind, count, body) => {
    const notes = Array.from({ length: count }, (_, index) => note(`n${index}`, `Note ${index}`, 'other'));
    show({ id: 6, kind, notes }, { language });
    expect(dialog().querySelector('p')!.textContent!.startsWith(body)).toBe(true);
  });

  it.each([
    ['its keep button', () => fireEvent.click(button('keep')), 'keep'],
    ['Escape', () => fireEvent.keyDown(dialog(), { key: 'Escape' }), 'keep'],
    ['its close and lose button', () => fireEvent.click(button('discard')), 'discard'],
  ])('answers through %s', (_name, press, answer) => {
    const { onAnswer } = show({ id: 7, kind: 'window', notes: [note('a', 'A')] });
    press();
    expect(onAnswer).toHaveBeenCalledWith(7, answer);
  });

  it('copies every text asked about and says so; a refused copy is said too', async () => {
    const { writeClipboard, onAnswer } = show({ id: 8, kind: 'window', notes: [note('a', 'A'), note('b', 'B')] });
    await act(async () => fireEvent.click(button('copy')));
    expect(writeClipboard).toHaveBeenCalledWith('text of a\n\ntext of b');
    expect(button('copy').textContent).toBe('Copied');
    expect(onAnswer).not.toHaveBeenCalled();
    cleanup();

    show({ id: 9, kind: 'window', notes: [note('a', 'A')] }, { writeClipboard: vi.fn(async () => Promise.reject(new Error('denied'))) });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await act(async () => fireEvent.click(button('copy')));
    expect(document.querySelector('[data-unstored-copy-failed]')?.textContent).toBe('Could not copy the text to the clipboard.');
  });
});
