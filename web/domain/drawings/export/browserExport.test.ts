// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { PlatformAdapter } from '../../../platform/adapter/types';
import { exportDrawingToFile } from './dialogExport';
import type { ExportDeps } from './exportDeps';
import { exportToScreenshotsFolder, hasScreenshotExport } from './screenshotsExport';

afterEach(() => {
  vi.restoreAllMocks();
});

const drawing = {
  id: 'd-1',
  title: 'Plan',
  createdAt: 0,
  origin: 'capture' as const,
  hasBackdrop: false,
  width: 100,
  height: 50,
  background: 'default',
};

function browserAdapter(chosen: string | null) {
  const saveFileDialog = vi.fn(async () => chosen);
  const setSetting = vi.fn();
  return {
    adapter: { runtime: 'browser', saveFileDialog, setSetting, getSetting: () => null } as unknown as PlatformAdapter,
    saveFileDialog,
    setSetting,
  };
}

const commands = new Proxy({}, { get: () => () => Promise.reject(new Error('no host in the browser')) });
const deps = { commands, canvas: {}, colorScheme: () => 'light' } as unknown as ExportDeps;

describe('exports in the browser development mode', () => {
  it('downloads a dialog export under the chosen name, asks the host nothing and remembers no folder', async () => {
    const { adapter, saveFileDialog, setSetting } = browserAdapter('Plan.svg');
    const blobs: Blob[] = [];
    Object.assign(URL, {
      createObjectURL: vi.fn((blob: Blob) => {
        blobs.push(blob);
        return 'blob:export';
      }),
      revokeObjectURL: vi.fn(),
    });
    const clicks: { href: string; download: string }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicks.push({ href: this.href, download: this.download });
    });

    const result = await exportDrawingToFile(
      adapter,
      { drawing, annotations: [], defaultInkToken: 'ink-dark' },
      { untitledTitle: 'x', filters: [], confirmDegraded: async () => true },
      deps,
    );

    expect(result).toBe('written');
    expect(saveFileDialog).toHaveBeenCalledWith('Plan.png', []);
    expect(clicks).toEqual([{ href: 'blob:export', download: 'Plan.svg' }]);
    expect(blobs[0]?.type).toBe('image/svg+xml');
    expect(await blobs[0]?.text()).toBe('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 50" width="100" height="50">\n</svg>');
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:export');
    expect(setSetting).not.toHaveBeenCalled();
  });

  it('skips the automatic export and finds no exported file', async () => {
    const { adapter } = browserAdapter(null);
    expect(await exportToScreenshotsFolder(adapter, drawing, new Uint8Array([1]), deps)).toEqual({
      kind: 'skipped',
      reason: 'not-desktop',
    });
    expect(await hasScreenshotExport(adapter, drawing, deps)).toBe(false);
  });
});
