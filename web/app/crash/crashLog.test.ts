// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PlatformAdapter } from '../../platform/adapter';
import { crashLogContent, crashLogFileName, crashLogsToDelete } from './crashLogFiles';
import { installCrashLogHandlers, setCrashLogEnvironment, writeCrashLog } from './crashLog';
import { describeError } from './describeError';

/** The files of the data folder in memory, with the adapter operations crash logs use. */
class MemoryFiles {
  readonly files = new Map<string, string>();
  failDeletes = new Set<string>();
  failWrites = false;

  adapter(): PlatformAdapter {
    return {
      createDirectory: async () => {},
      writeFile: async (path: string, bytes: Uint8Array) => {
        if (this.failWrites) throw new Error('disk full');
        this.files.set(path, new TextDecoder().decode(bytes));
      },
      listDirectory: async (folder: string) =>
        [...this.files.keys()].filter((p) => p.startsWith(`${folder}/`)).map((p) => p.slice(folder.length + 1)),
      deleteFile: async (path: string) => {
        if (this.failDeletes.has(path)) throw new Error('busy');
        this.files.delete(path);
      },
    } as unknown as PlatformAdapter;
  }

  names(): string[] {
    return [...this.files.keys()].map((p) => p.slice('/data/crash-logs/'.length)).sort();
  }
}

let files: MemoryFiles;
let now: number;

beforeEach(() => {
  files = new MemoryFiles();
  now = Date.parse('2026-12-12T08:31:13.123Z');
  setCrashLogEnvironment({ desktop: () => true, localDataDir: async () => '/data', now: () => now });
  installCrashLogHandlers(files.adapter());
});

afterEach(() => {
  setCrashLogEnvironment(null);
  vi.restoreAllMocks();
});

/** Waits until the handlers have written a crash log. */
async function written(): Promise<void> {
  await vi.waitFor(() => expect(files.files.size).toBeGreaterThan(0));
}

describe('crash-log files', () => {
  it('are named after the time with every ":" and "." replaced', () => {
    expect(crashLogFileName(new Date('2026-12-12T08:31:13.123Z'))).toBe('crash-2026-12-12T08-31-13-123Z.log');
  });

  it('hold the version, the time and kind, the detail and the notice line', () => {
    const at = new Date('2026-12-12T08:31:13.123Z');
    expect(crashLogContent('0.2.0', at, 'error', 'Error: x', 0)).toBe('0.2.0\n[2026-12-12T08:31:13.123Z] error\nError: x\n');
    expect(crashLogContent('0.2.0', at, 'error', 'Error: x', 2)).toBe(
      '0.2.0\n[2026-12-12T08:31:13.123Z] error\nError: x\nResizeObserver loop notices this session: 2\n',
    );
  });

  it('rotation keeps the 7 largest crash names and never touches other files', () => {
    const crashes = Array.from({ length: 9 }, (_, i) => `crash-2026-01-0${i + 1}T00-00-00-000Z.log`);
    expect(crashLogsToDelete([...crashes, 'probe-2026-01-01T00-00-00-000Z.log', 'notes.txt', 'crash-x.txt'])).toEqual(crashes.slice(0, 2));
  });
});

describe('writeCrashLog', () => {
  it('after eight crashes the folder holds the 7 newest crash files and the probe files', async () => {
    files.files.set('/data/crash-logs/probe-2020-01-01T00-00-00-000Z.log', 'probe');
    for (let i = 0; i < 8; i++) {
      now += 1000;
      await writeCrashLog('error', `crash ${i}`);
    }
    const names = files.names();
    expect(names.filter((n) => n.startsWith('crash-'))).toHaveLength(7);
    expect(names).toContain('probe-2020-01-01T00-00-00-000Z.log');
    const contents = [...files.files.values()].filter((c) => c !== 'probe').map((c) => c.split('\n')[2]);
    expect(contents.sort()).toEqual(['crash 1', 'crash 2', 'crash 3', 'crash 4', 'crash 5', 'crash 6', 'crash 7']);
  });

  it('two crashes in one millisecond are two files', async () => {
    await writeCrashLog('error', 'first');
    await writeCrashLog('error', 'second');
    expect(files.names()).toHaveLength(2);
  });

  it('a deletion that fails is logged and the rotation goes on', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    for (let i = 0; i < 8; i++) files.files.set(`/data/crash-logs/crash-2020-01-0${i + 1}T00-00-00-000Z.log`, 'old');
    files.failDeletes.add('/data/crash-logs/crash-2020-01-01T00-00-00-000Z.log');
    await writeCrashLog('error', 'new');
    expect(error).toHaveBeenCalledWith(
      '[crash-log] rotation — failed to delete /data/crash-logs/crash-2020-01-01T00-00-00-000Z.log',
      expect.any(Error),
    );
    expect(files.names()).toEqual([
      'crash-2020-01-01T00-00-00-000Z.log',
      'crash-2020-01-03T00-00-00-000Z.log',
      'crash-2020-01-04T00-00-00-000Z.log',
      'crash-2020-01-05T00-00-00-000Z.log',
      'crash-2020-01-06T00-00-00-000Z.log',
      'crash-2020-01-07T00-00-00-000Z.log',
      'crash-2020-01-08T00-00-00-000Z.log',
      expect.stringMatching(/^crash-2026-12-12T08-31-.*Z\.log$/),
    ]);
  });

  it('a failed write is only logged', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    files.failWrites = true;
    await expect(writeCrashLog('error', 'x')).resolves.toBeUndefined();
    expect(error).toHaveBeenCalledWith('[crash-log] write failed', expect.any(Error));
  });

  it('writes nothing outside the desktop host', async () => {
    setCrashLogEnvironment({ desktop: () => false, localDataDir: async () => '/data', now: () => now });
    await writeCrashLog('error', 'x');
    expect(files.files.size).toBe(0);
  });
});

describe('the page handlers', () => {
  it('count ResizeObserver notices and report them in the next crash log', async () => {
    window.dispatchEvent(new ErrorEvent('error', { message: 'ResizeObserver loop completed with undelivered notifications.' }));
    expect(files.files.size).toBe(0);
    window.dispatchEvent(new ErrorEvent('error', { message: 'boom', error: new TypeError('boom') }));
    await written();
    const [content] = [...files.files.values()];
    expect(content!.split('\n')[2]).toBe('TypeError: boom');
    expect(content!.trimEnd().split('\n').at(-1)).toBe('ResizeObserver loop notices this session: 1');
  });

  it('write an event without an error object with its place', async () => {
    window.dispatchEvent(new ErrorEvent('error', { message: '', filename: '', lineno: 3, colno: 9 }));
    await written();
    const [content] = [...files.files.values()];
    expect(content).toContain('ErrorEvent (no error object): <no message>\n  at <unknown>:3:9\n');
  });

  it('write unhandled rejections', async () => {
    const event = new Event('unhandledrejection') as Event & { reason: unknown };
    Object.defineProperty(event, 'reason', { value: 42 });
    window.dispatchEvent(event);
    await written();
    const [content] = [...files.files.values()];
    expect(content!.split('\n')[1]).toMatch(/^\[2026-12-12T08:31:\d\d\.\d{3}Z\] unhandledrejection$/);
    expect(content!.split('\n')[2]).toBe('number: 42');
  });
});

describe('describeError', () => {
  it.each([
    ['an error without a stack', Object.assign(new RangeError('bad'), { stack: undefined }), 'RangeError: bad'],
    [
      'an error whose stack begins with its header',
      Object.assign(new Error('x'), { stack: 'Error: x\n    at f (a.js:1:2)' }),
      'Error: x\n    at f (a.js:1:2)',
    ],
    ['an error with a bare stack', Object.assign(new Error('x'), { stack: 'f@a.js:1:2' }), 'Error: x\nf@a.js:1:2'],
    ['a text', 'nope', 'string: nope'],
    ['null', null, 'null: null'],
    ['an object', { a: 1 }, 'object: [object Object]'],
  ])('%s', (_name, value, expected) => {
    expect(describeError(value)).toBe(expected);
  });
});
