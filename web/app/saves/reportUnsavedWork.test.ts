// The host hears whether the page holds text it could not store: on each change of that (never
// twice the same), with the question in the page's language, again after a language change, and
// again after a report that failed.

import { describe, expect, it, vi } from 'vitest';
import type { UnsavedWorkQuestion } from '../../platform/host/window';
import { installUnsavedWorkReport } from './reportUnsavedWork';

const WORDS: Record<string, Record<string, string>> = {
  ru: { busyTitle: 'Окно не отвечает', busyBody: 'Занято', busyWait: 'Подождать', busyCloseAnyway: 'Закрыть всё равно' },
  en: { busyTitle: 'The window is not responding', busyBody: 'Busy', busyWait: 'Wait', busyCloseAnyway: 'Close anyway' },
};

function page() {
  let unstored = new Set<string>();
  const listeners = new Set<() => void>();
  const store = {
    getState: () => ({ unstoredNoteIds: unstored }) as never,
    subscribe: (listener: () => void) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
  };
  const languageListeners = new Set<() => void>();
  const i18n = {
    language: 'ru',
    t(key: string) {
      return WORDS[this.language]![key.replace('unstoredClose.', '')]!;
    },
    on: (_: string, listener: () => void) => void languageListeners.add(listener),
    off: (_: string, listener: () => void) => void languageListeners.delete(listener),
  };
  const told: (string | null)[] = [];
  let failNext = false;
  const host = {
    setUnsavedWork: async (question: UnsavedWorkQuestion | null) => {
      told.push(question === null ? null : `${question.title} / ${question.wait} / ${question.closeAnyway}`);
      if (failNext) {
        failNext = false;
        throw new Error('no host');
      }
    },
  };
  const stop = installUnsavedWorkReport(store, i18n as never, host);
  return {
    told,
    stop,
    set(ids: string[]) {
      unstored = new Set(ids);
      listeners.forEach((listener) => listener());
    },
    speak(language: string) {
      i18n.language = language;
      languageListeners.forEach((listener) => listener());
    },
    failNextReport: () => (failNext = true),
    listening: () => listeners.size + languageListeners.size,
  };
}

const RU = 'Окно не отвечает / Подождать / Закрыть всё равно';
const EN = 'The window is not responding / Wait / Close anyway';

describe('the report of unsaved work to the host', () => {
  it.each<{ name: string; steps: (p: ReturnType<typeof page>) => void; told: (string | null)[] }>([
    { name: 'nothing unstored: nothing to tell', steps: () => undefined, told: [] },
    { name: 'a text not stored, then stored', steps: (p) => (p.set(['a']), p.set(['a', 'b']), p.set([])), told: [RU, null] },
    { name: 'a change of language while text waits', steps: (p) => (p.set(['a']), p.speak('en'), p.speak('en')), told: [RU, EN] },
    { name: 'a change of language with nothing unstored', steps: (p) => p.speak('en'), told: [] },
    { name: 'store changes that change nothing', steps: (p) => (p.set([]), p.set(['a']), p.set(['b'])), told: [RU] },
  ])('$name', ({ steps, told }) => {
    const p = page();
    steps(p);
    expect(p.told).toEqual(told);
  });

  it('tells again after a report that failed', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const p = page();
    p.failNextReport();
    p.set(['a']);
    await Promise.resolve();
    await Promise.resolve();
    p.set(['a', 'b']);
    expect(p.told).toEqual([RU, RU]);
    vi.restoreAllMocks();
  });

  it('stops following when removed', () => {
    const p = page();
    p.stop();
    expect(p.listening()).toBe(0);
    p.set(['a']);
    expect(p.told).toEqual([]);
  });
});
