import { afterEach, describe, expect, it, vi } from 'vitest';
import type { PlatformAdapter } from '../../../platform/adapter/types';
import {
  backdropPathOf,
  backdropStatusOf,
  bytesEqual,
  drawingFilePath,
  formatDrawingTimestamp,
  isBackdropMissing,
  isBackdropPathFor,
  isPlainDrawingId,
  openDrawingsFolder,
  probeBackdropFile,
  probeToPresence,
  resolveDrawingsDir,
} from './index';

afterEach(() => {
  vi.restoreAllMocks();
});

describe('drawing ids in file names', () => {
  it.each([
    ['a UUID', '3f2a9c1e-8b7d-4e6f-a5c4-0123456789ab', true],
    ['letters, digits and "-"', 'd-42-X', true],
    ['64 characters', 'a'.repeat(64), true],
    ['65 characters', 'a'.repeat(65), false],
    ['empty', '', false],
    ['a parent folder', '..', false],
    ['a path', '../notes', false],
    ['a backslash', 'a\\b', false],
    ['a dot', 'a.b', false],
    ['a blank', 'a b', false],
    ['a NUL', 'a\0b', false],
    ['a non-ASCII letter', 'рисунок', false],
    ['not a text', 42, false],
  ])('%s: %j', (_label, id, plain) => {
    expect(isPlainDrawingId(id)).toBe(plain);
  });

  it('builds a path only from a plain id and logs the others as missing drawings', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(drawingFilePath('/data/drawings//', 'd-1', '.png', 'ctx')).toBe('/data/drawings/d-1.png');
    expect(drawingFilePath('C:\\data\\drawings\\', 'd-1', '.json', 'ctx')).toBe('C:\\data\\drawings/d-1.json');
    expect(warn).not.toHaveBeenCalled();
    expect(drawingFilePath('/data/drawings', '../../etc/passwd', '.png', 'ctx')).toBeNull();
    expect(warn).toHaveBeenCalledWith('ctx: drawing id "../../etc/passwd" is not a plain file name — treated as a missing drawing');
  });
});

describe('backdrop files', () => {
  it('recognises a reported backdrop path by its ending, with either separator', () => {
    expect(isBackdropPathFor('C:\\Users\\u\\drawings\\d-1.png', 'd-1')).toBe(true);
    expect(isBackdropPathFor('/home/u/drawings/d-1.png', 'd-1')).toBe(true);
    expect(isBackdropPathFor('/home/u/drawings/xd-1.png', 'd-1')).toBe(false);
  });

  it('derives the status and the missing badge from the row and the probe', () => {
    expect([backdropStatusOf(null), backdropStatusOf({ hasBackdrop: true }), backdropStatusOf({ hasBackdrop: false })]).toEqual([
      'no-row',
      'claimed',
      'released',
    ]);
    expect([probeToPresence('present'), probeToPresence('absent'), probeToPresence('unknown')]).toEqual([true, false, null]);
    expect([isBackdropMissing({ hasBackdrop: true }, 'absent'), isBackdropMissing({ hasBackdrop: true }, 'unknown')]).toEqual([
      true,
      false,
    ]);
    expect(isBackdropMissing({ hasBackdrop: false }, 'absent')).toBe(false);
  });

  it('probes a file and answers unknown when the check fails', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const adapter = { fileExists: vi.fn(async (p: string) => p === '/d/a.png') };
    expect(await probeBackdropFile(adapter, '/d/a.png')).toBe('present');
    expect(await probeBackdropFile(adapter, '/d/b.png')).toBe('absent');
    expect(await probeBackdropFile(adapter, null)).toBe('unknown');
    adapter.fileExists.mockRejectedValueOnce(new Error('stat: EACCES'));
    expect(await probeBackdropFile(adapter, '/d/a.png')).toBe('unknown');
    expect(error.mock.calls[0]?.[0]).toBe('[drawings] failed to probe the backdrop file /d/a.png');
  });

  it('has no drawings folder outside the desktop build', async () => {
    const browser = { runtime: 'browser', resolveDirectory: vi.fn() } as unknown as PlatformAdapter;
    expect(await resolveDrawingsDir(browser)).toBeNull();
    expect(await backdropPathOf(browser, { id: 'd-1', hasBackdrop: true })).toBeNull();
    expect(browser.resolveDirectory).not.toHaveBeenCalled();
    const desktop = { runtime: 'desktop', resolveDirectory: async () => '/data/drawings' } as unknown as PlatformAdapter;
    expect(await backdropPathOf(desktop, { id: 'd-1', hasBackdrop: true })).toBe('/data/drawings/d-1.png');
    expect(await backdropPathOf(desktop, { id: 'd-1', hasBackdrop: false })).toBeNull();
  });

  it('creates the drawings folder before it asks the host to show it, and does nothing in the browser', async () => {
    const calls: string[] = [];
    const desktop = {
      runtime: 'desktop',
      resolveDirectory: async () => '/data/drawings',
      createDirectory: async (dir: string, options: { recursive?: boolean }) =>
        void calls.push(`mkdir ${dir} ${String(options.recursive)}`),
      openFolder: async (dir: string) => void calls.push(`open ${dir}`),
    } as unknown as PlatformAdapter;
    await openDrawingsFolder(desktop);
    expect(calls).toEqual(['mkdir /data/drawings true', 'open /data/drawings']);
    const browser = { runtime: 'browser', openFolder: vi.fn() } as unknown as PlatformAdapter;
    await openDrawingsFolder(browser);
    expect(browser.openFolder).not.toHaveBeenCalled();
  });

  it('compares bytes', () => {
    expect(bytesEqual(new Uint8Array([1, 2]), new Uint8Array([1, 2]))).toBe(true);
    expect(bytesEqual(new Uint8Array([1, 2]), new Uint8Array([1, 3]))).toBe(false);
    expect(bytesEqual(new Uint8Array([1]), new Uint8Array([1, 0]))).toBe(false);
  });
});

describe('the drawing timestamp', () => {
  it('writes the local time with leading zeros', () => {
    expect(formatDrawingTimestamp(new Date(2025, 0, 5, 9, 3, 7))).toBe('2025-01-05_09-03-07');
  });
});
