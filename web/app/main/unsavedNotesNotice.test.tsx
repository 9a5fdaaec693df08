// @vitest-environment jsdom
// The notice of notes' text an earlier exit kept in a folder: one per folder the host names, the
// path shown with its copy button, the folder opened on a click, and the host told once it is closed.
import { act, cleanup, render } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { notifications } from '@mantine/notifications';
import type { ReactElement } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTextResource } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import { installMantineTestShims } from '../../components/kit/mantineTestShims';
import { dismissUnsavedNotesNotice, unsavedNotesNotice } from '../../platform/commands';
import { showUnsavedNotesNotice } from './unsavedNotesNotice';

vi.mock('../../platform/commands', () => ({
  unsavedNotesNotice: vi.fn(),
  dismissUnsavedNotesNotice: vi.fn(async () => true),
}));

type Shown = Parameters<typeof notifications.show>[0];

let shown: Shown[];
let openFolder: ReturnType<typeof vi.fn<(path: string) => Promise<void>>>;

beforeAll(async () => {
  installMantineTestShims();
  await initTextResource({ getSetting: () => 'en' } as unknown as PlatformAdapter).changeLanguage('en');
});
beforeEach(() => {
  shown = [];
  vi.spyOn(notifications, 'show').mockImplementation((notice) => {
    shown.push(notice);
    return `n${shown.length}`;
  });
  vi.spyOn(console, 'error').mockImplementation(() => {});
  openFolder = vi.fn(async () => {});
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.mocked(dismissUnsavedNotesNotice).mockClear();
});

describe('the notice of notes kept in a folder', () => {
  it.each([
    { name: 'nothing kept: no notice', folders: [] as string[] },
    { name: 'one folder', folders: ['/home/u/.local/state/com.kelpa.desktop/unsaved-notes'] },
    { name: 'two folders: one notice each', folders: ['/home/u/.local/state/k/unsaved-notes', '/tmp/k-1000/unsaved-notes'] },
  ])('$name', async ({ folders }) => {
    vi.mocked(unsavedNotesNotice).mockResolvedValue({ folders });
    await showUnsavedNotesNotice({ openFolder });
    expect(shown.map((n) => [n.autoClose, n.color])).toEqual(folders.map(() => [false, 'yellow']));
    // Each stays until closed; closing it tells the host of that folder alone.
    shown.forEach((notice, i) => {
      notice.onClose?.(notice as never);
      expect(dismissUnsavedNotesNotice).toHaveBeenLastCalledWith(folders[i]);
    });
  });

  it('shows nothing when the host cannot be asked', async () => {
    vi.mocked(unsavedNotesNotice).mockRejectedValue(new Error('Command unsaved_notes_notice not found'));
    await showUnsavedNotesNotice({ openFolder });
    expect(shown).toEqual([]);
  });

  it('shows the path to copy and opens the folder, saying so when it cannot', async () => {
    const folder = '/home/u/.local/state/com.kelpa.desktop/unsaved-notes';
    vi.mocked(unsavedNotesNotice).mockResolvedValue({ folders: [folder] });
    await showUnsavedNotesNotice({ openFolder });
    render(
      <MantineProvider>
        <div>{shown[0]!.title as ReactElement}</div>
        {shown[0]!.message as ReactElement}
      </MantineProvider>,
    );
    expect(document.body.textContent).toContain("Notes' text kept in a folder");
    expect(document.querySelector('[data-command-block] code, [data-command-block] pre')?.textContent).toBe(folder);
    const open = document.querySelector<HTMLButtonElement>('[data-unsaved-notes-open]')!;
    expect(open.textContent).toBe('Open the folder');
    act(() => open.click());
    expect(openFolder).toHaveBeenCalledWith(folder);
    openFolder.mockRejectedValueOnce(new Error('no handler'));
    act(() => open.click());
    await vi.waitFor(() => expect(document.body.textContent).toContain('The folder could not be opened'));
  });
});
