// @vitest-environment jsdom
import { pageTransport } from '../../platform/host/transport';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DesktopPlatformAdapter } from '../../platform/adapter';
import { settle } from '../../platform/host/testing/fakeHost';
import { closeOtherWindows } from './hostWindows';
import { inFlightWindowLabels } from './inFlight';
import { openQuickNoteWindow } from './openQuickNoteWindow';
import { installTestDesktop, type TestDesktop } from './testDesktop';
import { confirmWindowCount, type WindowCountDeps } from './windowCount';

// The confirmation of the modal manager, answered by the "user" of each test.
const user = vi.hoisted(() => ({ answer: true, asked: 0 }));
vi.mock('./confirmDialog', () => ({
  askConfirmation: async () => {
    user.asked += 1;
    return user.answer;
  },
}));

const texts = { title: 'Many', body: (n: number) => `${n} windows`, confirm: 'Open', cancel: 'Cancel' };

/** The host's once-per-run mark and a user who answers `answers` in turn. */
function fakeDeps(open: number, answers: boolean[]) {
  let warned = false;
  const asked: string[] = [];
  const deps: WindowCountDeps = {
    hasWarned: async () => warned,
    markWarned: async () => {
      warned = true;
    },
    countOpen: async () => open,
    confirm: async (question) => {
      asked.push(question.body);
      return answers.shift() ?? true;
    },
  };
  return { deps, asked };
}

describe('confirmWindowCount', () => {
  it('does not ask below 15 windows', async () => {
    const { deps, asked } = fakeDeps(13, []);
    expect(await confirmWindowCount(1, texts, deps)).toBe(true);
    expect(asked).toEqual([]);
  });

  it('asks once per run at 15, and a cancel does not make it ask again', async () => {
    const { deps, asked } = fakeDeps(14, [false]);
    expect(await confirmWindowCount(1, texts, deps)).toBe(false);
    expect(await confirmWindowCount(1, texts, deps)).toBe(true);
    expect(await confirmWindowCount(5, texts, deps)).toBe(true);
    expect(asked).toEqual(['15 windows']);
  });
});

describe('with the host', () => {
  let desktop: TestDesktop;
  beforeEach(() => {
    localStorage.clear();
    inFlightWindowLabels.clear();
  });
  afterEach(() => {
    desktop.host.uninstall();
    vi.restoreAllMocks();
  });

  it('a quick note opens one note window titled with the untitled text', async () => {
    desktop = installTestDesktop('main');
    desktop.host.on('has_warned_window_count', () => false);
    const createNote = vi.fn(async () => ({ id: 'q1' }));
    await openQuickNoteWindow({
      adapter: new DesktopPlatformAdapter(pageTransport),
      createNote,
      title: 'Заметка',
      isEvictable: () => true,
    });
    await settle();
    expect(createNote).toHaveBeenCalledTimes(1);
    expect(desktop.created.map((o) => [o['label'], o['title']])).toEqual([['note-q1', 'Kelpa — Заметка']]);
    expect(desktop.focused).toEqual([]);
  });

  it('a declined quick note creates no note', async () => {
    const others = Array.from({ length: 14 }, (_, i) => `note-n${i}`);
    desktop = installTestDesktop('main', others);
    desktop.host.on('has_warned_window_count', () => false).on('mark_warned_window_count', () => null);
    user.answer = false;
    const createNote = vi.fn(async () => ({ id: 'q1' }));
    await openQuickNoteWindow({ adapter: new DesktopPlatformAdapter(pageTransport), createNote, title: 'Note', isEvictable: () => true });
    expect(user.asked).toBe(1);
    expect(createNote).not.toHaveBeenCalled();
    expect(desktop.host.log()).toContain('mark_warned_window_count');
  });

  it('closeOtherWindows asks every other window to close and waits until they are gone', async () => {
    desktop = installTestDesktop('main', ['note-a', 'drawing-b', 'capture']);
    await closeOtherWindows();
    expect(desktop.closeRequests.sort()).toEqual(['capture', 'drawing-b', 'note-a']);
    expect(desktop.labels).toEqual(['main']);
  });
});
