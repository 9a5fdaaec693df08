// What the user reads after a capture: the failure kinds and their notifications, and the
// "capture saved" notice the main window shows for the overlay's event.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n, initTextResource } from '../../locales';
import { classifyCaptureError, describeCaptureFailure, permissionNeededNotice } from './captureFailure';
import type { CaptureNotices, CaptureSavedNotice } from './notices';
import { captureSavedContent, onCaptureSaved, onDrawingHandoff, readCaptureSaved } from './savedEvents';

beforeEach(async () => {
  initTextResource();
  await i18n.changeLanguage('en');
});

describe('capture errors', () => {
  it.each([
    ['portal_permission_denied: refused ', 'portalDenied', 'refused'],
    ['portal_permission_denied:', 'portalDenied', ''],
    ['capture_local_failure:  disk full', 'localFailure', 'disk full'],
    ['capture: no screen', 'other', 'capture: no screen'],
    [' portal_permission_denied: x', 'other', ' portal_permission_denied: x'],
  ])('%j is %s with the detail %j', (text, kind, detail) => {
    expect(classifyCaptureError(new Error(text))).toEqual({ kind, detail });
    expect(classifyCaptureError(text)).toEqual({ kind, detail });
  });

  it('describes each kind', () => {
    expect(describeCaptureFailure(new Error('portal_permission_denied: nope'), { flatpak: true })).toEqual({
      kind: 'portalDenied',
      detail: 'nope',
      autoClose: false,
      title: 'Screenshot permission needed',
      message: 'GNOME asks about this once. Kelpa was hidden and could not show the question.',
      copyExtra: 'nope',
      command: 'flatpak permission-set screenshot screenshot com.kelpa.desktop yes',
    });
    expect(describeCaptureFailure('capture_local_failure: gone', { flatpak: false })).toMatchObject({
      kind: 'localFailure',
      title: 'Could not save the capture',
      message: 'The capture did not reach a file: gone',
      detail: 'gone',
      autoClose: undefined,
    });
    expect(describeCaptureFailure(new Error('capture: boom'), { flatpak: false })).toMatchObject({
      kind: 'other',
      message: 'capture: boom',
      detail: 'capture: boom',
    });
  });

  it('names the sandbox in the permission command only inside one, and leaves an empty detail out', () => {
    expect(permissionNeededNotice('', { flatpak: false })).toMatchObject({
      copyExtra: undefined,
      command: 'flatpak permission-set screenshot screenshot "" yes',
    });
    expect(permissionNeededNotice('why', { flatpak: true }).copyExtra).toBe('why');
  });
});

describe('"capture-saved"', () => {
  it.each([
    [{ path: '/d/x.png', clipboardCopied: true, exportFailed: false }, 'green', '/d/x.png'],
    [{ path: null, clipboardCopied: true, exportFailed: false }, 'green', 'Sketch saved without a backdrop'],
    [
      { path: '/d/x.png', clipboardCopied: false, exportFailed: true },
      'yellow',
      'The drawing is saved, but copying the flattened image to the clipboard failed. The drawing is saved, but writing the flattened PNG to the Screenshots folder failed.',
    ],
    [
      { path: '/d/x.png', clipboardCopied: true, exportFailed: true },
      'yellow',
      'The drawing is saved, but writing the flattened PNG to the Screenshots folder failed.',
    ],
  ])('%j shows %s', (saved, color, text) => {
    expect(captureSavedContent(saved)).toEqual({ color, text });
  });

  it.each([
    [
      { path: '/p.png', drawingId: 'd1', clipboardCopied: true, exportFailed: false },
      { path: '/p.png', drawingId: 'd1', clipboardCopied: true, exportFailed: false },
    ],
    // Missing or odd flags: the clipboard did not get it, the export did not fail.
    [{ drawingId: 'd1' }, { path: null, drawingId: 'd1', clipboardCopied: false, exportFailed: false }],
    [
      { drawingId: 'd1', clipboardCopied: 'yes', exportFailed: 1 },
      { path: null, drawingId: 'd1', clipboardCopied: false, exportFailed: false },
    ],
    [{ drawingId: '' }, null],
    [{ path: '/p.png' }, null],
    [null, null],
    ['d1', null],
  ])('reads %j', (payload, read) => {
    expect(readCaptureSaved(payload)).toEqual(read);
  });

  it('shows the notice whose action opens the drawing, and nothing for a payload without a drawing', async () => {
    const saved: CaptureSavedNotice[] = [];
    const notices = { captureSaved: (n: CaptureSavedNotice) => void saved.push(n) } as unknown as CaptureNotices;
    const opened: string[] = [];
    const open = async (id: string) => void opened.push(id);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    onCaptureSaved({ drawingId: '' }, open, notices);
    onCaptureSaved({ path: '/p.png', drawingId: 'd7', clipboardCopied: true, exportFailed: false }, open, notices);
    expect(saved).toHaveLength(1);
    saved[0]!.onOpen('d7');
    await Promise.resolve();
    expect(opened).toEqual(['d7']);
  });
});

describe('"drawing-handoff"', () => {
  it.each([
    [{ drawingId: 'd1' }, true, ['d1']],
    [{ drawingId: 'd1' }, false, []],
    [{ drawingId: '' }, true, []],
    [{}, true, []],
    [null, true, []],
  ])('%j with the section on: %s', async (payload, on, expected) => {
    const opened: string[] = [];
    onDrawingHandoff(payload, async (id) => void opened.push(id), on);
    await Promise.resolve();
    expect(opened).toEqual(expected);
  });
});
