// Saving long notes, whose link titles are found off the page's main thread after the text is
// stored: the stored text, title, search row and links are those of the text, for a table of edits
// and for edits that arrive while the links of an earlier save still wait for their scan.

import { beforeAll, describe, expect, it, vi } from 'vitest';
import type * as LinkTitleScan from '../../feature/notes-crud/linkTitleScan';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { bodyWrites, recording, testStore } from './testKit';

/** While `holding`, every scan waits until the test lets the held ones go. */
const scans = vi.hoisted(() => ({ holding: false, held: [] as (() => void)[] }));

vi.mock('../../feature/notes-crud/linkTitleScan', async (importOriginal) => {
  const original = await importOriginal<typeof LinkTitleScan>();
  return {
    ...original,
    scanLinkTitles: async (body: string) => {
      if (scans.holding) await new Promise<void>((resolve) => scans.held.push(resolve));
      return original.scanLinkTitles(body);
    },
  };
});

const host = setUpSqlHost();
let db: PlatformAdapter;
beforeAll(() => {
  db = host.adapter('main');
});

const filler = `${'Words of a long note, ёжик and all. '.repeat(700)}\n\n`;

/** The stored note: its body and title, its search row, and its link titles with their targets. */
async function stored(id: string) {
  const [entity] = await db.select('SELECT rowid, title, body FROM entities WHERE id = ?', [id]);
  const [fts] = await db.select('SELECT title, body FROM entities_note_fts WHERE rowid = ?', [entity?.['rowid'] ?? null]);
  const links = await db.select(
    'SELECT l.target_title_raw AS title, n.title AS target FROM note_links l LEFT JOIN entities n ON n.id = l.target_note_id ' +
      'WHERE l.source_note_id = ? ORDER BY l.target_title_raw',
    [id],
  );
  return {
    title: entity?.['title'],
    body: entity?.['body'],
    search: { title: fts?.['title'], body: fts?.['body'] },
    links: Object.fromEntries(links.map((row) => [row['title'], row['target'] ?? null])),
  };
}

async function searchFinds(id: string, term: string): Promise<boolean> {
  const rows = await db.select(
    'SELECT e.id FROM entities_note_fts f JOIN entities e ON e.rowid = f.rowid WHERE entities_note_fts MATCH ? AND e.id = ?',
    [`"${term}"`, id],
  );
  return rows.length === 1;
}

describe('saving a long note', () => {
  it('stores the text, its title, its search row and its links for each edit', async () => {
    const { store } = testStore(db);
    const target = await store.createNote({ content: 'Harbour plan', contentType: 'text' });
    const note = await store.createNote({ content: `Long start\n\n${filler}`, contentType: 'text' });
    const edits: { text: string; title: string; links: Record<string, string | null>; finds: string }[] = [
      {
        text: `Long start\n\n${filler}[[Harbour plan]] and [[Nowhere]]`,
        title: 'Long start',
        links: { 'Harbour plan': 'Harbour plan', Nowhere: null },
        finds: 'Nowhere',
      },
      {
        text: `  [Renamed]   long\n\n${filler}[[Harbour plan]]`,
        title: 'Renamed long',
        links: { 'Harbour plan': 'Harbour plan' },
        finds: 'Renamed',
      },
      {
        text: `Renamed long\n\n${filler}\`\`\`\n[[Harbour plan]]\n\`\`\`\n\`[[Nowhere]]\` [[ spaced   title ]]`,
        title: 'Renamed long',
        links: { 'spaced title': null },
        finds: 'spaced',
      },
      { text: `Renamed long\n\n${filler}ёж without links`, title: 'Renamed long', links: {}, finds: 'ёж without' },
    ];
    for (const edit of edits) {
      store.queueContentUpdate(note.id, edit.text);
      await store.flushContentUpdate(note.id);
      // The links follow the stored text.
      await vi.waitFor(async () =>
        expect(await stored(note.id)).toEqual({
          title: edit.title,
          body: edit.text,
          search: { title: edit.title, body: edit.text },
          links: edit.links,
        }),
      );
      expect(await searchFinds(note.id, edit.finds)).toBe(true);
    }
    expect(target.id).not.toBe(note.id);
  });

  it('writes edits made while the links of a save wait for their scan in their order, ending with the last text', async () => {
    const recorder = recording(db);
    const { store, saveFailures } = testStore(recorder.adapter);
    const note = await store.createNote({ content: `Queued\n\n${filler}`, contentType: 'text' });
    const texts = [`Queued\n\n${filler}[[First]]`, `Queued\n\n${filler}[[Second]]`, `Queued again\n\n${filler}[[Third]] [[Second]]`];
    const before = bodyWrites(recorder.statements).length;
    scans.holding = true;
    try {
      store.queueContentUpdate(note.id, texts[0]!);
      const first = store.flushContentUpdate(note.id);
      await vi.waitFor(() => expect(scans.held).toHaveLength(1));
      store.queueContentUpdate(note.id, texts[1]!);
      const second = store.flushContentUpdate(note.id);
      store.queueContentUpdate(note.id, texts[2]!);
      const all = store.flushAllContentUpdates();
      // The texts are stored while the links of the first are still being found.
      await Promise.all([first, second, all]);
      expect(scans.held).toHaveLength(1);
      expect(await stored(note.id)).toMatchObject({ body: texts[2], links: {} });
      scans.holding = false;
      for (const release of scans.held.splice(0)) release();
    } finally {
      scans.holding = false;
      for (const release of scans.held.splice(0)) release();
    }
    const written = bodyWrites(recorder.statements)
      .slice(before)
      .map((statement) => statement.params.find((value) => typeof value === 'string' && value.startsWith('Queued')));
    expect(written).toEqual(texts);
    await vi.waitFor(async () =>
      expect(await stored(note.id)).toEqual({
        title: 'Queued again',
        body: texts[2],
        search: { title: 'Queued again', body: texts[2] },
        links: { Second: null, Third: null },
      }),
    );
    expect(saveFailures).toEqual([]);
  });

  it('turns only the newest of the queued documents into a string, once, when it is written', async () => {
    const { store } = testStore(db);
    const note = await store.createNote({ content: `Lazy\n\n${filler}`, contentType: 'text' });
    const documents = [1, 2, 3].map((n) => {
      const text = `Lazy ${n}\n\n${filler}[[Link ${n}]]`;
      return { text, toString: vi.fn(() => text) };
    });
    for (const document of documents) store.queueContentUpdate(note.id, document);
    expect(documents.map((document) => document.toString.mock.calls.length)).toEqual([0, 0, 0]);
    await store.flushContentUpdate(note.id);
    expect(documents.map((document) => document.toString.mock.calls.length)).toEqual([0, 0, 1]);
    await vi.waitFor(async () =>
      expect(await stored(note.id)).toMatchObject({ title: 'Lazy 3', body: documents[2]!.text, links: { 'Link 3': null } }),
    );
  });

  it('sends a long body to the host once per save, its links included', async () => {
    const recorder = recording(db);
    const { store } = testStore(recorder.adapter);
    const note = await store.createNote({ content: `Once\n\n${filler}`, contentType: 'text' });
    const text = `Once more\n\n${filler}[[Somewhere]]`;
    const before = recorder.statements.length;
    store.queueContentUpdate(note.id, text);
    await store.flushContentUpdate(note.id);
    await vi.waitFor(async () => expect((await stored(note.id)).links).toEqual({ Somewhere: null }));
    const carrying = recorder.statements.slice(before).filter((statement) => statement.params.includes(text));
    expect(carrying).toHaveLength(1);
  });
});

describe('readying the first save', () => {
  it('reads the note as its save does and writes nothing, once per store', async () => {
    const recorder = recording(db);
    const { store } = testStore(recorder.adapter);
    const note = await store.createNote({ content: `Ready\n\n${filler}[[Harbour plan]]`, contentType: 'text' });
    const before = await stored(note.id);
    const from = recorder.statements.length;
    await store.warmSaves(note.id);
    await store.warmSaves(note.id);
    const during = recorder.statements.slice(from).map((statement) => statement.sql);
    expect(during.filter((sql) => sql.startsWith('SELECT rowid, title FROM entities'))).toHaveLength(1);
    expect(during.filter((sql) => /^\s*(INSERT|UPDATE|DELETE|REPLACE)\b/i.test(sql))).toEqual([]);
    expect(await stored(note.id)).toEqual(before);
    // The save after it writes as ever.
    store.queueContentUpdate(note.id, `Ready\n\n${filler}[[Nowhere]]`);
    await store.flushContentUpdate(note.id);
    // Its link rows follow the text in a write of their own.
    await vi.waitFor(async () => expect((await stored(note.id)).links).toEqual({ Nowhere: null }));
  });
});
