// @vitest-environment jsdom
// The notice of a failed save of the editor's text, as the page shows it, for the errors the host
// answers when the disk under the notes stops taking writes.
import { MantineProvider } from '@mantine/core';
import { Notifications, notifications } from '@mantine/notifications';
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { i18n, initTextResource } from '../../locales';
import { failureCopyText, type FailureRequest } from '../../platform/notifications/copyText';
import { notifySaveFailed } from '../../stores/notes-store/saveFailureNotice';
import { installMantineTestShims } from '../kit/mantineTestShims';

const IO_ERROR = 'error returned from database: (code: 778) disk I/O error';
const READ_AFTER_IO_ERROR = `${IO_ERROR}; what was read after it did not match: (code: 11) database disk image is malformed`;
const FULL = 'error returned from database: (code: 13) database or disk is full';
const READ_ONLY = 'error returned from database: (code: 8) attempt to write a readonly database';
const DAMAGED = 'error returned from database: (code: 11) database disk image is malformed';
const NOT_READ_AGAIN = `error returned from database: (code: 266) disk I/O error: opening /home/u/.local/share/com.kelpa.desktop/notes.db again: Input/output error; what was read did not match: ${DAMAGED}`;
const READ_WHOLE_AGAIN = `error returned from database: (code: 266) disk I/O error: /home/u/.local/share/com.kelpa.desktop/notes.db reads whole again, its folder takes writes and the engine's check finds no damage in it; what was read did not match: ${DAMAGED}`;

beforeAll(() => {
  installMantineTestShims();
  initTextResource();
});
afterEach(() => {
  vi.restoreAllMocks();
  act(() => notifications.clean());
  cleanup();
});

function shownRequest(show: ReturnType<typeof vi.spyOn>): FailureRequest {
  const shown = show.mock.calls[0]?.[0] as { title: { props: { request: FailureRequest } } };
  return shown.title.props.request;
}

describe('the notice of a failed save', () => {
  it.each([
    ['a write the disk refused', IO_ERROR],
    ['a full disk', FULL],
    ['a file that became read-only', READ_ONLY],
    ['pages read wrong after the disk refused a write', READ_AFTER_IO_ERROR],
    ['pages read wrong from a file that cannot be read again', NOT_READ_AGAIN],
    ['pages read wrong from a file that reads whole again', READ_WHOLE_AGAIN],
  ])('names the disk for %s, never damage, and copies the engine text with it', async (_what, error) => {
    await i18n.changeLanguage('en');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const show = vi.spyOn(notifications, 'show');
    render(
      <MantineProvider>
        <Notifications />
      </MantineProvider>,
    );
    act(() => notifySaveFailed('n1', new Error(error)));
    const notice = await screen.findByText(/stopped taking writes/);
    const root = notice.closest('.mantine-Notification-root')!;
    expect(root.textContent).toContain('Could not save the note');
    expect(root.textContent).toContain('Check the disk and its free space');
    expect(root.textContent).not.toMatch(/malformed|damaged/i);
    expect(failureCopyText(shownRequest(show))).toContain(error);
  });

  it('says it in Russian by default', async () => {
    await i18n.changeLanguage('ru');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const show = vi.spyOn(notifications, 'show').mockReturnValue('n');
    notifySaveFailed('n1', new Error(IO_ERROR));
    expect(shownRequest(show).message).toMatch(/^Диск или папка, где лежат заметки, перестали принимать запись\. Проверьте диск/);
  });

  it('says damage the host found with writes landing in plain words, the engine text under them', async () => {
    await i18n.changeLanguage('en');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const show = vi.spyOn(notifications, 'show').mockReturnValue('n');
    notifySaveFailed('n1', new Error(DAMAGED));
    expect(shownRequest(show)).toEqual({
      title: 'Could not save the note',
      message: expect.stringMatching(/^The notes database is damaged: .* Daily backups are in .*To restore: quit the app/),
      detail: DAMAGED,
      autoClose: false,
    });
  });
});
