// @vitest-environment jsdom
// The main window's exit asks every other window to close and waits for each one's answer: a
// window whose page asks the user is waited for however long the answer takes, and a window the
// user keeps stops the exit (the main window stays). Only a window that says nothing and stays is
// given up on after the time limit, as before.

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { closeOtherWindows } from './hostWindows';
import { installTestDesktop, type TestDesktop } from './testDesktop';

/** What a window's page does with the close request; the user answers a question after 60 s. */
type Page = 'goes' | 'asksThenGoes' | 'asksThenKeeps' | 'keepsAtOnce' | 'silentStays';

const ANSWER_MS = 60_000;

let desktop: TestDesktop | null = null;

function desktopOf(pages: Record<string, Page>): TestDesktop {
  const installed = installTestDesktop('main', Object.keys(pages));
  desktop = installed;
  const gone = (label: string) => installed.labels.splice(installed.labels.indexOf(label), 1);
  const outcome = (label: string, what: 'asking' | 'kept') => installed.host.deliver('window-close-outcome', { label, outcome: what });
  installed.host.on('window.close', (args) => {
    const label = String(args['label']);
    installed.closeRequests.push(label);
    const page = pages[label]!;
    setTimeout(() => {
      if (page === 'goes') gone(label);
      if (page === 'keepsAtOnce') outcome(label, 'kept');
      if (page === 'asksThenGoes' || page === 'asksThenKeeps') {
        outcome(label, 'asking');
        setTimeout(() => (page === 'asksThenGoes' ? gone(label) : outcome(label, 'kept')), ANSWER_MS);
      }
    }, 50);
    return null;
  });
  return installed;
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});
afterEach(() => {
  desktop?.host.uninstall();
  desktop = null;
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('closeOtherWindows waits for the answers', () => {
  it.each<{ name: string; pages: Record<string, Page>; allGone: boolean; remaining: string[]; waitsForAnswer: boolean }>([
    {
      name: 'every window goes',
      pages: { 'note-a': 'goes', 'drawing-b': 'goes' },
      allGone: true,
      remaining: ['main'],
      waitsForAnswer: false,
    },
    {
      name: 'a question answered by closing, after the time limit',
      pages: { 'note-a': 'asksThenGoes' },
      allGone: true,
      remaining: ['main'],
      waitsForAnswer: true,
    },
    {
      name: 'a question answered Keep: the exit stops',
      pages: { 'note-a': 'asksThenKeeps', 'note-b': 'goes' },
      allGone: false,
      remaining: ['main', 'note-a'],
      waitsForAnswer: true,
    },
    {
      name: 'a window kept at once',
      pages: { 'note-a': 'keepsAtOnce' },
      allGone: false,
      remaining: ['main', 'note-a'],
      waitsForAnswer: false,
    },
    {
      name: 'a window that says nothing is given up on at the limit',
      pages: { 'note-a': 'silentStays' },
      allGone: true,
      remaining: ['main', 'note-a'],
      waitsForAnswer: false,
    },
  ])('$name', async ({ pages, allGone, remaining, waitsForAnswer }) => {
    const desktop = desktopOf(pages);
    let answer: boolean | undefined;
    const closing = closeOtherWindows().then((all) => (answer = all));
    // Well past the time limit the close still waits for a window whose page is asking.
    await vi.advanceTimersByTimeAsync(ANSWER_MS / 2);
    expect(answer).toBe(waitsForAnswer ? undefined : allGone);
    await vi.advanceTimersByTimeAsync(ANSWER_MS);
    await closing;
    expect(answer).toBe(allGone);
    expect(desktop.closeRequests.sort()).toEqual(Object.keys(pages).sort());
    expect(desktop.labels).toEqual(remaining);
  });
});
