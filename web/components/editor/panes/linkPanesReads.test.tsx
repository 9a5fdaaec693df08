// @vitest-environment jsdom
// What the link panes read again, against the real host: a save of the note's text alone reads its
// backlinks and tasks, not its own link rows (they change only with the link graph, which the
// rows' own write raises); a change of the graph, a reload asked for, or a pick of a homonym not
// yet shown reads everything.
import { cleanup, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { HostAdapter } from '../../../test/sqlhost';
import { setUpSqlHost } from '../../../test/setUpSqlHost';
import { testStore } from '../../../stores/notes-store/testKit';
import { useLinkPanes, type LinkPanesInput } from './useLinkPanes';

const host = setUpSqlHost({ each: true });

afterEach(() => {
  cleanup();
});

/**
 * The adapter, counting the reads of a note's own link rows (or their count) and of its backlinks
 * (or their count), and the reads of the rows of either list.
 */
function counting(adapter: HostAdapter) {
  const reads = { own: 0, backlinks: 0, backlinkRows: 0, outgoingRows: 0, targets: 0 };
  const select: HostAdapter['select'] = (sql, params, options) => {
    if (/FROM note_links(?: nl)?\b.*WHERE (?:nl\.)?source_note_id = \?/s.test(sql)) reads.own += 1;
    if (/WHERE (?:nl\.)?target_note_id = \?/.test(sql)) reads.backlinks += 1;
    if (/^SELECT source_note_id, target_title_raw FROM note_links WHERE target_note_id = \?/.test(sql)) reads.backlinkRows += 1;
    if (/^SELECT source_note_id, target_note_id, target_title_raw/.test(sql)) reads.outgoingRows += 1;
    if (/^SELECT nl\.target_title_raw, nl\.target_note_id/.test(sql)) reads.targets += 1;
    return adapter.select(sql, params, options);
  };
  return { adapter: Object.assign(Object.create(adapter) as HostAdapter, { select }), reads };
}

async function opened() {
  const { adapter, reads } = counting(host.adapter());
  const { store } = testStore(adapter);
  const target = await store.createNote({ content: 'Target\n', contentType: 'text' });
  const other = await store.createNote({ content: 'Other\n', contentType: 'text' });
  const note = await store.createNote({ content: 'Source\n[[Target]]\n', contentType: 'text' });
  const side = { listNoteTasks: async () => [] };
  const input: LinkPanesInput = { noteId: note.id, segment: 'outgoing', updatedAt: 1, linkGraphVersion: 1, store, side };
  const hook = renderHook((props: LinkPanesInput) => useLinkPanes(props), { initialProps: input });
  await waitFor(() => expect(hook.result.current.outgoing).toHaveLength(1));
  return { store, adapter, reads, hook, input, note, target, other };
}

describe('the link panes after a change', () => {
  it('read only the backlinks and tasks again for a save of the text alone', async () => {
    const { reads, hook, input } = await opened();
    const shown = hook.result.current.outgoing;
    const own = reads.own;
    const backlinks = reads.backlinks;
    hook.rerender({ ...input, updatedAt: 2 });
    await waitFor(() => expect(reads.backlinks).toBe(backlinks + 1));
    hook.rerender({ ...input, updatedAt: 3 });
    await waitFor(() => expect(reads.backlinks).toBe(backlinks + 2));
    expect(reads.own).toBe(own);
    expect(hook.result.current.outgoing).toBe(shown);
  });

  it.each([
    ['the link graph changed', (input: LinkPanesInput) => ({ ...input, linkGraphVersion: 2 }), false],
    ['a reload asked for', (input: LinkPanesInput) => input, true],
  ])('read the note’s own links again when %s', async (_, change, reload) => {
    const { adapter, reads, hook, input, note, other } = await opened();
    // The note's rows as its next save writes them.
    await adapter.execute('INSERT INTO note_links (source_note_id, target_note_id, target_title_raw, created_at) VALUES (?, ?, ?, 1)', [
      note.id,
      other.id,
      'Other',
    ]);
    const own = reads.own;
    if (reload) hook.result.current.reload();
    else hook.rerender(change(input));
    await waitFor(() => expect(hook.result.current.outgoing).toHaveLength(2));
    expect(hook.result.current.linkTargets.get('Other')).toBe(other.id);
    expect(reads.own).toBeGreaterThan(own);
  });

  it('read everything while a picked homonym is not yet shown by a reload', async () => {
    const { reads, hook, input, other } = await opened();
    hook.result.current.pinHomonym('Target', other.id);
    const own = reads.own;
    hook.rerender({ ...input, updatedAt: 2 });
    await waitFor(() => expect(reads.own).toBeGreaterThan(own));
    await waitFor(() => expect(hook.result.current.linkTargets.get('Target')).toBe(other.id));
    // Once a reload has shown it (its pin written by then), a save reads no own link again.
    let updatedAt = 3;
    await waitFor(async () => {
      const own = reads.own;
      const backlinks = reads.backlinks;
      hook.rerender({ ...input, updatedAt: updatedAt++ });
      await waitFor(() => expect(reads.backlinks).toBe(backlinks + 1));
      expect(reads.own).toBe(own);
    });
  });
});

describe('the link panes as their views change', () => {
  it('read the rows of the links when their view is shown, and the link targets only once', async () => {
    const { reads, hook, input } = await opened();
    const targets = reads.targets;
    const rows = reads.outgoingRows;
    hook.rerender({ ...input, segment: 'editor' });
    await waitFor(() => expect(hook.result.current.outgoing).toBeNull());
    expect(hook.result.current.outgoingCount).toBe(1);
    hook.rerender({ ...input, segment: 'outgoing' });
    await waitFor(() => expect(hook.result.current.outgoing).toHaveLength(1));
    expect([reads.outgoingRows, reads.targets]).toEqual([rows + 1, targets]);
  });
});

describe('the link panes of a note linked from many notes and linking to many', () => {
  /** A note "Hub" linked from `count` notes, and a note "Index" linking to each of them. */
  async function linkedMany(count: number) {
    const { adapter, reads } = counting(host.adapter());
    const { store } = testStore(adapter);
    store.acquireNoteTitles();
    const hub = await store.createNote({ content: 'Hub\n', contentType: 'text' });
    const sources: string[] = [];
    for (let i = 0; i < count; i += 1)
      sources.push((await store.createNote({ content: `Source ${i}\n[[Hub]]\n`, contentType: 'text' })).id);
    const index = await store.createNote({
      content: ['Index', ...Array.from({ length: count }, (_, i) => `[[Source ${i}]]`), '[[Nowhere]]'].join('\n'),
      contentType: 'text',
    });
    await waitFor(() => expect(store.getState().noteTitles).toHaveLength(count + 2));
    return { store, reads, hub: hub.id, index: index.id, sources };
  }

  it.each([
    ['the note’s text', 'editor', { backlinks: false, outgoing: false }],
    ['its tasks', 'tasks', { backlinks: false, outgoing: false }],
    ['its backlinks', 'backlinks', { backlinks: true, outgoing: false }],
    ['its links', 'outgoing', { backlinks: false, outgoing: true }],
  ] as const)('shown %s: the rows of the lists shown alone are read, the others counted', async (_name, segment, listed) => {
    const count = 12;
    const { store, reads, hub, index } = await linkedMany(count);
    const side = { listNoteTasks: async () => [] };
    for (const [id, backlinks, outgoing] of [
      [hub, count, 0],
      [index, 0, count + 1],
    ] as const) {
      const before = { ...reads };
      const input: LinkPanesInput = { noteId: id, segment, updatedAt: 1, linkGraphVersion: 1, store, side };
      const hook = renderHook((props: LinkPanesInput) => useLinkPanes(props), { initialProps: input });
      await waitFor(() => expect([hook.result.current.backlinkCount, hook.result.current.outgoingCount]).toEqual([backlinks, outgoing]));
      expect(hook.result.current.backlinks?.length ?? null).toBe(listed.backlinks ? backlinks : null);
      expect(hook.result.current.outgoing?.length ?? null).toBe(listed.outgoing ? outgoing : null);
      expect([reads.backlinkRows > before.backlinkRows, reads.outgoingRows > before.outgoingRows]).toEqual([
        listed.backlinks,
        listed.outgoing,
      ]);
      // The editor's links resolve whatever is shown.
      expect(hook.result.current.linkTargets.size).toBe(id === index ? count : 0);
      hook.unmount();
    }
  });
});
