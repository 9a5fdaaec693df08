// @vitest-environment jsdom
// How a page's close goes, as the other windows hear it: a question over unstored text brings the
// window up first and says "asking"; a close that ends with the window kept says "kept"; a close
// that goes says nothing. A main window whose exit finds another window kept stays too.

import { afterEach, describe, expect, it, vi } from 'vitest';
import type { EventCallback } from '../../platform/adapter/types';
import { FakeHost, settle } from '../../platform/host/testing/fakeHost';
import type { UnstoredAnswer } from '../../stores/notes-store';
import { installCloseHandler } from './installCloseHandler';

let host: FakeHost | null = null;
afterEach(() => {
  host?.uninstall();
  host = null;
  vi.restoreAllMocks();
});

function page(scene: { unstored: boolean; answer?: UnstoredAnswer; othersGo?: boolean }) {
  host = new FakeHost('note-1');
  const calls: string[] = [];
  host.on('window.destroy', () => void calls.push('destroy')).on('window.hide', () => void calls.push('hide'));
  let unstored = scene.unstored;
  const listeners = new Map<string, EventCallback>();
  const adapter = {
    onEvent: (name: string, callback: EventCallback) => {
      listeners.set(name, callback);
      return () => void listeners.delete(name);
    },
  };
  const notesStore = {
    flushOpenNote: async () => {
      if (unstored) throw new Error('disk full');
    },
    getState: () => ({ unstoredNoteIds: new Set(unstored ? ['n1'] : []) }),
    askAboutUnstoredText: async () => {
      calls.push('ask');
      return scene.answer ?? 'keep';
    },
    // A text the user chose to lose is dropped only as the close goes on.
    dropUnstoredTexts: () => {
      unstored = false;
    },
  };
  installCloseHandler({
    adapter: adapter as never,
    notesStore: notesStore as never,
    showWindow: async () => void calls.push('raise'),
    reportOutcome: (outcome) => void calls.push(`tell ${outcome}`),
    ...(scene.othersGo === undefined ? {} : { closeOtherWindows: async () => scene.othersGo! }),
  });
  return { calls, closeRequested: () => listeners.get('window:close-requested')!(null) };
}

describe('the outcome of a close, told to the other windows', () => {
  it.each<{ name: string; scene: Parameters<typeof page>[0]; calls: string[] }>([
    { name: 'nothing unstored: the window goes, nothing told', scene: { unstored: false }, calls: ['destroy'] },
    {
      name: 'unstored, kept: raised and asking, then kept',
      scene: { unstored: true, answer: 'keep' },
      calls: ['tell asking', 'raise', 'ask', 'tell kept'],
    },
    {
      name: 'unstored, lost knowingly: the window goes',
      scene: { unstored: true, answer: 'discard' },
      calls: ['tell asking', 'raise', 'ask', 'destroy'],
    },
    { name: 'another window kept: this one stays too', scene: { unstored: false, othersGo: false }, calls: ['tell kept'] },
    { name: 'every other window went: this one goes', scene: { unstored: false, othersGo: true }, calls: ['destroy'] },
  ])('$name', async ({ scene, calls }) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const p = page(scene);
    p.closeRequested();
    await vi.waitFor(async () => {
      await settle();
      expect(p.calls).toEqual(calls);
    });
  });
});
