import { describe, expect, it } from 'vitest';
import { SqlJsPlatformAdapter } from './sqlJs';
import { bindSqlParams, normaliseRow } from './sqlValues';

async function openAdapter(): Promise<SqlJsPlatformAdapter> {
  const adapter = new SqlJsPlatformAdapter();
  await adapter.openDatabase();
  return adapter;
}

describe('development adapter without a host', () => {
  const adapter = new SqlJsPlatformAdapter();

  it.each<[string, () => Promise<unknown>, string]>([
    ['captureMonitor', () => adapter.captureMonitor(), 'captureMonitor is not available in browser dev mode'],
    ['readFile', () => adapter.readFile('/a'), 'readFile is not available in browser dev mode'],
    ['pictureUrl', async () => adapter.pictureUrl('/a.png'), 'pictureUrl is not available in browser dev mode'],
    ['writeFile', () => adapter.writeFile('/a', new Uint8Array()), 'writeFile is not available in browser dev mode'],
    ['renameFile', () => adapter.renameFile('/a', '/b'), 'renameFile is not available in browser dev mode'],
    ['listDirectory', () => adapter.listDirectory('/a'), 'listDirectory is not available in browser dev mode'],
    ['createDirectory', () => adapter.createDirectory('/a'), 'createDirectory is not available in browser dev mode'],
    ['resolveDirectory', () => adapter.resolveDirectory('AppLocalData'), 'resolveDirectory is not available in browser dev mode'],
    ['openFolder', () => adapter.openFolder('/a'), 'openFolder is not available in browser dev mode'],
    ['select before openDatabase', () => adapter.select('SELECT 1'), 'SqlJsPlatformAdapter: call openDatabase() before issuing queries'],
    ['execute before openDatabase', () => adapter.execute('SELECT 1'), 'SqlJsPlatformAdapter: call openDatabase() before issuing queries'],
    [
      'beginTransaction before openDatabase',
      () => adapter.beginTransaction(),
      'SqlJsPlatformAdapter: call openDatabase() before issuing queries',
    ],
    ['openExternal mailto', () => adapter.openExternal('mailto:a@b.c'), 'openExternal: refusing non-http(s) URL: mailto:a@b.c'],
    [
      'openExternal javascript',
      () => adapter.openExternal('javascript:alert(1)'),
      'openExternal: refusing non-http(s) URL: javascript:alert(1)',
    ],
    [
      'writeImageToClipboard without the clipboard API',
      () => adapter.writeImageToClipboard(new Uint8Array([137, 80])),
      'writeImageToClipboard: Clipboard API (image write) is not available in this browser',
    ],
  ])('%s fails with its fixed text', async (_name, run, message) => {
    await expect(run()).rejects.toThrow(message);
  });

  it.each<[string, () => Promise<unknown> | unknown, unknown]>([
    ['fileExists', () => adapter.fileExists('/a'), false],
    ['deleteFile', () => adapter.deleteFile('/a'), undefined],
    ['pickDirectory', () => adapter.pickDirectory(), null],
    ['focusWindowIfExists', () => adapter.focusWindowIfExists('main'), false],
    ['emitEvent', () => adapter.emitEvent('notes-changed', {}), undefined],
    ['currentWindowLabel', () => adapter.currentWindowLabel(), 'single'],
    ['saveFileDialog with blanks', () => adapter.saveFileDialog('   '), 'drawing.png'],
    ['saveFileDialog without a path', () => adapter.saveFileDialog(), 'drawing.png'],
    ['saveFileDialog trims', () => adapter.saveFileDialog('  shot.png '), 'shot.png'],
  ])('%s answers a neutral value', async (_name, run, expected) => {
    expect(await run()).toEqual(expected);
  });

  it('onEvent hands back an unsubscribe that does nothing', () => {
    const unsubscribe = adapter.onEvent('quick-note', () => {
      throw new Error('never called');
    });
    expect(unsubscribe()).toBeUndefined();
  });
});

describe('development database', () => {
  it('runs statements with the host binding rules and converts rows', async () => {
    const adapter = await openAdapter();
    await adapter.openDatabase(); // a second call changes nothing
    await adapter.execute('CREATE TABLE t (id INTEGER PRIMARY KEY, flag INTEGER, big INTEGER, name TEXT)');
    expect(await adapter.execute('INSERT INTO t (flag, big, name) VALUES (?, ?, ?)', [true, 2 ** 53, 'a'])).toEqual({
      rowsAffected: 1,
      lastInsertId: 1,
    });
    await adapter.execute('INSERT INTO t (flag, name) VALUES (?, ?)', [false, null]);
    expect(await adapter.select('SELECT flag, big, name FROM t ORDER BY id')).toEqual([
      { flag: 1, big: 2 ** 53, name: 'a' },
      { flag: 0, big: null, name: null },
    ]);
    expect(await adapter.execute('UPDATE t SET name = ? WHERE flag = ?', ['b', 1])).toMatchObject({ rowsAffected: 1 });
  });

  it('has FTS5 with the trigram tokenizer and the JSON functions', async () => {
    const adapter = await openAdapter();
    await adapter.execute("CREATE VIRTUAL TABLE f USING fts5(body, tokenize = 'trigram')");
    await adapter.execute('INSERT INTO f (body) VALUES (?)', ['Заметка о погоде']);
    expect(await adapter.select("SELECT json_extract(json_object('b', body), '$.b') AS b FROM f WHERE f MATCH ?", ['огод'])).toEqual([
      { b: 'Заметка о погоде' },
    ]);
  });

  it('enforces foreign keys from the moment the database opens', async () => {
    const adapter = await openAdapter();
    expect(await adapter.select('PRAGMA foreign_keys')).toEqual([{ foreign_keys: 1 }]);
    await adapter.execute('CREATE TABLE parent (id TEXT PRIMARY KEY)');
    await adapter.execute('CREATE TABLE child (parent_id TEXT REFERENCES parent (id) ON DELETE CASCADE)');
    await expect(adapter.execute('INSERT INTO child VALUES (?)', ['missing'])).rejects.toThrow(/FOREIGN KEY constraint failed/);
    await adapter.execute('INSERT INTO parent VALUES (?)', ['p']);
    await adapter.execute('INSERT INTO child VALUES (?)', ['p']);
    await adapter.execute('DELETE FROM parent');
    expect(await adapter.select('SELECT count(*) AS n FROM child')).toEqual([{ n: 0 }]);
  });

  it('refuses values it cannot bind or return', async () => {
    const adapter = await openAdapter();
    await expect(adapter.select('SELECT ?', [{ a: 1 } as never])).rejects.toThrow('unsupported SQL parameter value: {"a":1}');
    await expect(adapter.select("SELECT x'00ff' AS blob")).rejects.toThrow('sqlJsAdapter: unsupported column value for "blob"');
  });

  it('queues a second transaction until the first commits or rolls back', async () => {
    const adapter = await openAdapter();
    await adapter.execute('CREATE TABLE log (entry TEXT)');
    const events: string[] = [];
    const first = await adapter.beginTransaction();
    const second = adapter.beginTransaction().then((handle) => {
      events.push(`second began (${handle})`);
      return handle;
    });
    const third = adapter.beginTransaction().then((handle) => {
      events.push(`third began (${handle})`);
      return handle;
    });
    await adapter.executeInTransaction(first, "INSERT INTO log VALUES ('first')");
    // The adapter waits on nothing but its own lock: one turn of the event loop runs whatever it could.
    await new Promise((resolve) => setTimeout(resolve, 0));
    events.push('first commits');
    await adapter.commitTransaction(first);

    const secondHandle = await second;
    await adapter.executeInTransaction(secondHandle, "INSERT INTO log VALUES ('second')");
    events.push('second rolls back');
    await adapter.rollbackTransaction(secondHandle);
    const thirdHandle = await third;
    expect(await adapter.selectInTransaction(thirdHandle, 'SELECT entry FROM log')).toEqual([{ entry: 'first' }]);
    await adapter.commitTransaction(thirdHandle);

    expect(events).toEqual(['first commits', 'second began (2)', 'second rolls back', 'third began (3)']);
    await expect(adapter.commitTransaction(first)).rejects.toThrow('SqlJsPlatformAdapter: unknown or already-closed transaction handle: 1');
    await expect(adapter.executeInTransaction(99, 'SELECT 1')).rejects.toThrow(
      'SqlJsPlatformAdapter: unknown or already-closed transaction handle: 99',
    );
  });

  it('does not hold statements outside a transaction back', async () => {
    const adapter = await openAdapter();
    const handle = await adapter.beginTransaction();
    expect(await adapter.select('SELECT 2 AS two')).toEqual([{ two: 2 }]);
    await adapter.rollbackTransaction(handle);
  });

  it('keeps a transaction whose COMMIT failed until its rollback, then frees the lock', async () => {
    const adapter = await openAdapter();
    await adapter.execute('CREATE TABLE parent (id INTEGER PRIMARY KEY)');
    await adapter.execute('CREATE TABLE child (p INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)');
    await adapter.execute('PRAGMA foreign_keys = ON');
    const handle = await adapter.beginTransaction();
    await adapter.executeInTransaction(handle, 'INSERT INTO child VALUES (42)');
    await expect(adapter.commitTransaction(handle)).rejects.toThrow(/FOREIGN KEY/);
    await adapter.rollbackTransaction(handle);
    const next = await adapter.beginTransaction();
    expect(await adapter.selectInTransaction(next, 'SELECT count(*) AS n FROM child')).toEqual([{ n: 0 }]);
    await adapter.commitTransaction(next);
  });

  it('releases the lock when BEGIN itself fails', async () => {
    const adapter = await openAdapter();
    await adapter.execute('BEGIN'); // a transaction opened behind the adapter's back
    await expect(adapter.beginTransaction()).rejects.toThrow(/within a transaction/);
    await adapter.execute('ROLLBACK');
    const handle = await adapter.beginTransaction();
    await adapter.rollbackTransaction(handle);
  });
});

describe('value conversion', () => {
  it.each<[unknown, unknown]>([
    [null, null],
    ['text', 'text'],
    [1.5, 1.5],
    [true, 1],
    [false, 0],
  ])('binds %j as %j', (value, bound) => {
    expect(bindSqlParams([value as never])).toEqual([bound]);
  });

  it.each<[unknown, string]>([
    [undefined, 'unsupported SQL parameter value: undefined'],
    [[1], 'unsupported SQL parameter value: [1]'],
  ])('refuses %j', (value, message) => {
    expect(() => bindSqlParams([value as never])).toThrow(message);
  });

  it('turns big integers into numbers and refuses blobs', () => {
    expect(normaliseRow({ a: 7n, b: null })).toEqual({ a: 7, b: null });
    expect(() => normaliseRow({ pic: new Uint8Array(2) })).toThrow('sqlJsAdapter: unsupported column value for "pic": Uint8Array(2)');
  });
});
