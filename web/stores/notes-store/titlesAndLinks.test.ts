// Note titles for wiki links, and the editor's questions about a note's links. A read of every
// title gives way to typing in a note between its pages.

import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { TITLES_PAGE_SIZE } from '../../feature/notes-crud/noteTitles';
import { insertManyNotes } from '../../feature/notes-crud/testKit';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { withSelect } from '../../test/withSelect';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { holdable, testStore } from './testKit';
import { TYPING_PAUSE_MS } from './typing';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});

const unique = (name: string) => `${name} ${Math.random().toString(36).slice(2, 8)}`;

async function titlesLoaded(store: ReturnType<typeof testStore>['store']) {
  store.acquireNoteTitles();
  await expect.poll(() => store.getState().noteTitles.length).toBeGreaterThan(0);
}

describe('note titles', () => {
  it('an unmatched release warns and keeps the counter at 0', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { store } = testStore(host.adapter('main'));
    await store.createNote({ content: 'Counted\n', contentType: 'text' });
    store.releaseNoteTitles();
    expect(warn).toHaveBeenCalledWith('releaseNoteTitles: counter already at 0 — unmatched acquire/release');
    warn.mockRestore();
    await titlesLoaded(store);
    store.releaseNoteTitles();
  });

  it('moving a note to the trash raises the link graph version; an unchanged re-read does not', async () => {
    const { store } = testStore(host.adapter('main'));
    const note = await store.createNote({ content: `${unique('Trashed')}\n`, contentType: 'text' });
    await titlesLoaded(store);
    const titles = store.getState().noteTitles;
    const version = store.getState().linkGraphVersion;

    // Another window reports the note changed although nothing did: its title is re-read.
    const other = host.adapter('note-other');
    await other.emitEvent('notes-changed', { sourceWindowLabel: 'note-other', modified: [note.id] });
    await host.settled();
    expect(store.getState().noteTitles).toBe(titles);
    expect(store.getState().linkGraphVersion).toBe(version);

    await store.softDelete(note.id);
    expect(store.getState().noteTitles.map((t) => t.id)).not.toContain(note.id);
    expect(store.getState().linkGraphVersion).toBe(version + 1);
  });

  it('a renamed note raises the version and replaces only its entry', async () => {
    const { store } = testStore(host.adapter('main'));
    const note = await store.createNote({ content: `${unique('Before')}\n`, contentType: 'text' });
    await titlesLoaded(store);
    const version = store.getState().linkGraphVersion;
    const before = store.getState().noteTitles;
    const renamed = unique('After');
    store.queueContentUpdate(note.id, `${renamed}\n`);
    await store.flushContentUpdate(note.id);
    const after = store.getState().noteTitles;
    expect(after.find((t) => t.id === note.id)?.title).toBe(renamed);
    expect(store.getState().linkGraphVersion).toBe(version + 1);
    expect(after.map((t) => t.id)).toEqual(before.map((t) => t.id));
    expect(after.filter((t, i) => t !== before[i]).map((t) => t.id)).toEqual([note.id]);

    // A change of the text below the title leaves the link graph as it was.
    store.queueContentUpdate(note.id, `${renamed}\nbody`);
    await store.flushContentUpdate(note.id);
    expect(store.getState().noteTitles.find((t) => t.id === note.id)?.title).toBe(renamed);
    expect(store.getState().linkGraphVersion).toBe(version + 1);
  });

  it('changes while no view holds the titles are picked up by the next acquire', async () => {
    const { store } = testStore(host.adapter('main'));
    await titlesLoaded(store);
    store.releaseNoteTitles();
    const note = await store.createNote({ content: `${unique('Later')}\n`, contentType: 'text' });
    expect(store.getState().noteTitles.map((t) => t.id)).not.toContain(note.id);
    store.acquireNoteTitles();
    await expect.poll(() => store.getState().noteTitles.map((t) => t.id)).toContain(note.id);
  });
});

describe('links for the editor', () => {
  it('a note titled Plan linked by [[Plan]] and [[Old plan]] is linked as Plan', async () => {
    const { store } = testStore(host.adapter('main'));
    const title = unique('Plan');
    const plan = await store.createNote({ content: `${title}\n`, contentType: 'text' });
    const source = await store.createNote({ content: `${unique('Source')}\n[[${title}]] and [[Old plan]]\n`, contentType: 'text' });
    await store.pinWikiLinkTarget(source.id, 'Old plan', plan.id);
    await titlesLoaded(store);
    const backlinks = await store.getBacklinks(plan.id);
    expect(backlinks).toHaveLength(1);
    expect(backlinks[0]).toMatchObject({ id: source.id, linkedAs: title });
  });

  it('a source that uses only an old name is linked under it; trashed sources are skipped', async () => {
    const { store } = testStore(host.adapter('main'));
    const target = await store.createNote({ content: `${unique('Target')}\n`, contentType: 'text' });
    const olds = await store.createNote({ content: `${unique('Old user')}\n[[Zeta old]] [[Alpha old]]\n`, contentType: 'text' });
    const trashed = await store.createNote({ content: `${unique('Trashed user')}\n[[Gone old]]\n`, contentType: 'text' });
    for (const [source, text] of [
      [olds.id, 'Zeta old'],
      [olds.id, 'Alpha old'],
      [trashed.id, 'Gone old'],
    ] as const) {
      await store.pinWikiLinkTarget(source, text, target.id);
    }
    await store.softDelete(trashed.id);
    await titlesLoaded(store);
    expect((await store.getBacklinks(target.id)).map((b) => [b.id, b.linkedAs])).toEqual([[olds.id, 'Alpha old']]);
  });

  it('outgoing links list unresolved titles and each resolved target once; link targets map live targets', async () => {
    const { store } = testStore(host.adapter('main'));
    const title = unique('Known');
    const known = await store.createNote({ content: `${title}\n`, contentType: 'text' });
    const missing = unique('Missing');
    const source = await store.createNote({ content: `${unique('Out')}\n[[${title}]] [[${missing}]]\n`, contentType: 'text' });
    await titlesLoaded(store);
    const outgoing = await store.getOutgoingLinks(source.id);
    expect(outgoing).toContainEqual({ kind: 'unresolved', targetTitleRaw: missing });
    expect(outgoing).toContainEqual(expect.objectContaining({ kind: 'resolved', noteId: known.id, title }));
    expect(outgoing).toHaveLength(2);
    expect(await store.getLinkTargets(source.id)).toEqual(new Map([[title, known.id]]));

    // The target renamed by a save, then trashed: the panes follow each change of the titles.
    const renamed = unique('Renamed');
    store.queueContentUpdate(known.id, `${renamed}\n`);
    await store.flushContentUpdate(known.id);
    expect(await store.getOutgoingLinks(source.id)).toContainEqual(expect.objectContaining({ noteId: known.id, title: renamed }));
    expect((await store.getBacklinks(known.id)).map((entry) => entry.id)).toEqual([source.id]);
    await store.softDelete(source.id);
    expect(await store.getBacklinks(known.id)).toEqual([]);
  });
});

describe('the counts of a note’s links', () => {
  it.each([
    ['a source linking under two names', (t: string) => [`[[${t}]] [[Old ${t}]]`], 1, 0],
    ['a source in the trash', () => [], 0, 1],
    ['two sources', (t: string) => [`[[${t}]]`, `again [[${t}]]`], 2, 0],
  ] as const)('backlinks from %s: as many as the list holds', async (_name, texts, listed, trashed) => {
    const { store } = testStore(host.adapter('main'));
    const title = unique('Counted');
    const target = await store.createNote({ content: `${title}\n`, contentType: 'text' });
    for (const text of texts(title)) {
      const source = await store.createNote({ content: `${unique('Source')}\n${text}\n`, contentType: 'text' });
      if (text.includes('[[Old ')) await store.pinWikiLinkTarget(source.id, `Old ${title}`, target.id);
    }
    for (let i = 0; i < trashed; i += 1) {
      const source = await store.createNote({ content: `${unique('Trashed')}\n[[${title}]]\n`, contentType: 'text' });
      await store.softDelete(source.id);
    }
    await titlesLoaded(store);
    expect(await store.getBacklinks(target.id)).toHaveLength(listed);
    expect(await store.getBacklinkCount(target.id)).toBe(listed);
  });

  it('outgoing: each unresolved title and each target once, as the list holds them', async () => {
    const { store } = testStore(host.adapter('main'));
    const title = unique('Known');
    const known = await store.createNote({ content: `${title}\n`, contentType: 'text' });
    const source = await store.createNote({
      content: `${unique('Out')}\n[[${title}]] [[Other name]] [[${unique('Missing')}]] [[${unique('Missing')}]]\n`,
      contentType: 'text',
    });
    await store.pinWikiLinkTarget(source.id, 'Other name', known.id);
    await titlesLoaded(store);
    expect(await store.getOutgoingLinks(source.id)).toHaveLength(3);
    expect(await store.getOutgoingLinkCount(source.id)).toBe(3);
  });

  it('backlinks asked while the titles are read list their sources', async () => {
    const { store } = testStore(host.adapter('main'));
    const title = unique('Early');
    const target = await store.createNote({ content: `${title}\n`, contentType: 'text' });
    const source = await store.createNote({ content: `${unique('Source')}\n[[${title}]]\n`, contentType: 'text' });
    // A window whose read of every title answers after its read of the backlinks.
    const held = holdable(host.adapter('main'));
    let answered!: () => void;
    const backlinksRead = new Promise<void>((resolve) => (answered = resolve));
    const select: PlatformAdapter['select'] = async (sql, params, options) => {
      const rows = await held.adapter.select(sql, params, options);
      if (/WHERE target_note_id = \?/.test(sql)) answered();
      return rows;
    };
    const { store: fresh } = testStore(Object.assign(Object.create(held.adapter) as PlatformAdapter, { select }));
    const titles = held.holdNextRead();
    fresh.acquireNoteTitles();
    const asked = fresh.getBacklinks(target.id);
    await backlinksRead;
    titles.release();
    expect((await asked).map((entry) => entry.id)).toEqual([source.id]);
    fresh.releaseNoteTitles();
  });
});

describe('every title read while a note is typed in', () => {
  it('reads its pages after the first only in pauses of the typing', async () => {
    const base = host.adapter('main');
    await insertManyNotes(base, 2 * TITLES_PAGE_SIZE + 10, unique('titled'));
    // When each page of every title was asked for, and how many have come back.
    const pages: number[] = [];
    let answered = 0;
    const adapter = withSelect(base, async (call, sql, ...rest) => {
      const page = sql.startsWith('SELECT rowid AS page_row, id, title');
      if (page) pages.push(performance.now());
      const rows = await call(sql, ...rest);
      if (page) answered += 1;
      return rows;
    });
    const { store } = testStore(adapter);
    const note = await store.createNote({ content: `${unique('Typed')}\n`, contentType: 'text' });
    let text = 'Typed\n';
    const keys: number[] = [];
    const type = () => {
      text += 'x';
      keys.push(performance.now());
      store.queueContentUpdate(note.id, text);
    };
    type();
    store.acquireNoteTitles();
    // Keys at every turn of the page's tasks until the first page is in and for forty keys after.
    for (let after = 0; after < 40;) {
      await new Promise((resolve) => setTimeout(resolve, 0));
      type();
      if (answered > 0) after += 1;
    }
    await expect.poll(() => store.getState().noteTitles.length, { timeout: 10_000 }).toBeGreaterThan(2 * TITLES_PAGE_SIZE);
    expect(pages.length).toBeGreaterThan(2);
    // On a machine so busy that two keys come further apart than the pause, in that gap.
    const lastKeyBefore = (at: number) => keys.filter((key) => key < at).at(-1)!;
    for (const at of pages.slice(1)) expect(at - lastKeyBefore(at)).toBeGreaterThanOrEqual(TYPING_PAUSE_MS);
    await store.flushContentUpdate(note.id);
    store.releaseNoteTitles();
  });
});
