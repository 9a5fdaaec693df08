// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeHost, HostFailure, settle } from '../host/testing/fakeHost';
import { pageTransport } from '../host/transport';
import { DesktopPlatformAdapter } from './desktop';
import { DB_LOAD_FAILURE_EXPLANATION } from './loadFailure';

const URL = 'sqlite:/home/u/.local/share/com.kelpa.desktop/notes.db';
let host: FakeHost;

beforeEach(() => {
  host = new FakeHost('main')
    .on('get_db_url', () => URL)
    .on('get_db_load_failure', () => null)
    .on('sql.load', () => URL)
    .on('sql.execute', () => ({ rowsAffected: 1, lastInsertId: 7 }))
    .on('sql.select', () => [{ id: 1 }]);
});

afterEach(() => {
  host.uninstall();
  vi.restoreAllMocks();
});

describe('database load', () => {
  it('shares one load between calls issued together', async () => {
    const adapter = new DesktopPlatformAdapter(pageTransport);
    const results = await Promise.all([adapter.execute('INSERT 1'), adapter.execute('INSERT 2', ['x']), adapter.select('SELECT')]);
    expect(results).toEqual([{ rowsAffected: 1, lastInsertId: 7 }, { rowsAffected: 1, lastInsertId: 7 }, [{ id: 1 }]]);
    expect(host.log()).toEqual(['get_db_url', 'get_db_load_failure', 'sql.load', 'sql.execute', 'sql.execute', 'sql.select']);
    expect(host.requests[4]?.args).toEqual({ db: URL, query: 'INSERT 2', values: ['x'] });
    expect(adapter.dbUrl).toBe(URL);
  });

  it('stays failed after a failed load, with the first recorded text, and never loads again', async () => {
    host.on('sql.load', () => {
      throw new HostFailure('migration 3 failed: no such table');
    });
    host.on('record_db_load_failure', (args) => `first: ${String(args['message'])}`);
    const adapter = new DesktopPlatformAdapter(pageTransport);
    await expect(adapter.openDatabase()).rejects.toThrow('first: migration 3 failed: no such table');
    await expect(adapter.select('SELECT 1')).rejects.toThrow('first: migration 3 failed: no such table');
    await expect(adapter.beginTransaction()).rejects.toThrow('first: migration 3 failed: no such table');
    expect(host.log()).toEqual(['get_db_url', 'get_db_load_failure', 'sql.load', 'record_db_load_failure']);
  });

  it('refuses to load after a failure recorded earlier in this run', async () => {
    host.on('get_db_load_failure', () => 'disk I/O error');
    const adapter = new DesktopPlatformAdapter(pageTransport);
    await expect(adapter.openDatabase()).rejects.toThrow(`disk I/O error\n\n${DB_LOAD_FAILURE_EXPLANATION}`);
    expect(host.log()).not.toContain('sql.load');
  });

  it('fails with its own message when the failure cannot be recorded', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    host.on('sql.load', () => {
      throw new HostFailure('database is locked');
    });
    host.on('record_db_load_failure', () => {
      throw new HostFailure('state missing');
    });
    await expect(new DesktopPlatformAdapter(pageTransport).openDatabase()).rejects.toThrow('database is locked');
    expect(logged).toHaveBeenCalledOnce();
  });

  it('speaks the transaction commands with the database URL and ids', async () => {
    host
      .on('begin_transaction', () => 3)
      .on('execute_in_transaction', () => ({ rowsAffected: 2 }))
      .on('select_in_transaction', () => [{ n: 1 }])
      .on('commit_transaction', () => null);
    const adapter = new DesktopPlatformAdapter(pageTransport);
    const id = await adapter.beginTransaction();
    expect(await adapter.executeInTransaction(id, 'UPDATE t SET a = ?', [1])).toEqual({ rowsAffected: 2, lastInsertId: null });
    expect(await adapter.selectInTransaction(id, 'SELECT n')).toEqual([{ n: 1 }]);
    await adapter.commitTransaction(id);
    expect(host.requests.slice(3).map((r) => [r.cmd, r.args])).toEqual([
      ['begin_transaction', { db: URL }],
      ['execute_in_transaction', { id: 3, sql: 'UPDATE t SET a = ?', values: [1] }],
      ['select_in_transaction', { id: 3, sql: 'SELECT n', values: [] }],
      ['commit_transaction', { id: 3 }],
    ]);
  });
});

describe('files', () => {
  it.each<[string, boolean | 'fails', string | null]>([
    ['gone afterwards', false, null],
    ['still there', true, 'remove /d/a.png: Permission denied'],
    ['existence unknown', 'fails', 'remove /d/a.png: Permission denied'],
  ])('a failed removal with the file %s', async (_name, exists, error) => {
    host.on('fs.remove', () => {
      throw new HostFailure('remove /d/a.png: Permission denied');
    });
    host.on('fs.exists', () => {
      if (exists === 'fails') throw new HostFailure('stat failed');
      return exists;
    });
    const done = new DesktopPlatformAdapter(pageTransport).deleteFile('/d/a.png');
    if (error === null) await expect(done).resolves.toBeUndefined();
    else await expect(done).rejects.toThrow(error);
  });

  it('lists only the plain files of a folder', async () => {
    host.on('fs.read_dir', () => [
      { name: 'a.png', isFile: true, isDirectory: false, isSymlink: false },
      { name: '.trash', isFile: false, isDirectory: true, isSymlink: false },
      { name: 'link', isFile: false, isDirectory: false, isSymlink: true },
      { name: 'b.png', isFile: true, isDirectory: false, isSymlink: false },
    ]);
    expect(await new DesktopPlatformAdapter(pageTransport).listDirectory('/d')).toEqual(['a.png', 'b.png']);
  });

  it.each([
    ['/home/ann/.local/share/kelpa/capture-tmp/frame 1.png', '/__file/home/ann/.local/share/kelpa/capture-tmp/frame%201.png'],
    ['/tmp/a#b?c%d.png', '/__file/tmp/a%23b%3Fc%25d.png'],
    ['/tmp/ёж.png', '/__file/tmp/%D1%91%D0%B6.png'],
  ])('names the picture %s by a URL of its own origin', (path, url) => {
    expect(new DesktopPlatformAdapter(pageTransport).pictureUrl(path)).toBe(url);
  });

  it('refuses a picture URL for a relative path', () => {
    expect(() => new DesktopPlatformAdapter(pageTransport).pictureUrl('capture-tmp/a.png')).toThrow('not an absolute path');
  });

  it('moves bytes as base64 both ways and creates folders without parents by default', async () => {
    const bytes = new Uint8Array([0, 137, 80, 78, 71, 255]);
    host
      .on('fs.write_file', () => null)
      .on('fs.read_file', () => 'AIlQTkf/')
      .on('fs.mkdir', () => null);
    const adapter = new DesktopPlatformAdapter(pageTransport);
    await adapter.writeFile('/d/a.png', bytes);
    expect(await adapter.readFile('/d/a.png')).toEqual(bytes);
    await adapter.createDirectory('/d/x');
    await adapter.createDirectory('/d/y/z', { recursive: true });
    expect(host.requests.map((r) => r.args)).toEqual([
      { path: '/d/a.png', data: 'AIlQTkf/' },
      { path: '/d/a.png' },
      { path: '/d/x', options: { recursive: false } },
      { path: '/d/y/z', options: { recursive: true } },
    ]);
  });
});

describe('events, windows and dialogs', () => {
  it('never calls a handler unsubscribed before the host confirmed it', async () => {
    host.hold('event.listen');
    const handler = vi.fn();
    const unsubscribe = new DesktopPlatformAdapter(pageTransport).onEvent('notes-changed', handler);
    unsubscribe();
    host.release('event.listen');
    await settle();
    host.deliver('notes-changed', { ids: [1] });
    expect(handler).not.toHaveBeenCalled();
  });

  it('focuses an open window and answers false for one that is not open', async () => {
    host
      .on('window.get_all_windows', () => ['main', 'note-1'])
      .on('window.unminimize', () => null)
      .on('window.set_focus', () => null);
    const adapter = new DesktopPlatformAdapter(pageTransport);
    expect(await adapter.focusWindowIfExists('note-2')).toBe(false);
    expect(await adapter.focusWindowIfExists('note-1')).toBe(true);
    expect(host.log()).toEqual(['window.get_all_windows', 'window.get_all_windows', 'window.unminimize', 'window.set_focus']);
  });

  it.each<[unknown, string | null]>([
    ['/home/u/Pictures', '/home/u/Pictures'],
    [null, null],
    [['/a', '/b'], null],
  ])('pickDirectory with the answer %j gives %j', async (answer, picked) => {
    host.on('dialog.open', () => answer);
    expect(await new DesktopPlatformAdapter(pageTransport).pickDirectory()).toBe(picked);
    expect(host.requests[0]?.args).toEqual({ options: { directory: true } });
  });

  it("resolves the program's folders and shows a folder through the host", async () => {
    host.on('path.resolve_directory', (args) => `/data/${String(args['path'] ?? '')}`).on('open_folder', () => null);
    const adapter = new DesktopPlatformAdapter(pageTransport);
    expect(adapter.runtime).toBe('desktop');
    expect(await adapter.resolveDirectory('AppLocalData', 'backups')).toBe('/data/backups');
    await adapter.openFolder('/data/backups');
    expect(host.requests.map((r) => [r.cmd, r.args])).toEqual([
      ['path.resolve_directory', { directory: 'AppLocalData', path: 'backups' }],
      ['open_folder', { path: '/data/backups' }],
    ]);
  });

  it('sends capture and link commands with their arguments', async () => {
    host.on('capture_monitor', () => ({ path: '/p.png', width: 10, height: 5 })).on('open_external', () => null);
    const adapter = new DesktopPlatformAdapter(pageTransport);
    expect(await adapter.captureMonitor()).toEqual({ path: '/p.png', width: 10, height: 5 });
    await adapter.openExternal('https://example.org');
    expect(host.requests.map((r) => [r.cmd, r.args])).toEqual([
      ['capture_monitor', { monitorId: null, outputDir: null }],
      ['open_external', { url: 'https://example.org' }],
    ]);
    expect(adapter.currentWindowLabel()).toBe('main');
  });
});
