// @vitest-environment jsdom
// The text an editor panel is given, against the real host: a listed record carries no text, so the
// panel reads the whole note by id whatever its length in characters or UTF-16 units; only a
// record that says its content is whole (an empty note) is taken as it is.
import { cleanup, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { createNote } from '../../feature/notes-crud';
import { PlatformAdapterProvider } from '../../platform/adapter';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { cachedNote } from '../../stores/notes-store';
import { DEVICE, testStore } from '../../stores/notes-store/testKit';
import { useNoteCopies } from './useNoteCopies';

const host = setUpSqlHost({ each: true });

afterEach(() => {
  cleanup();
});

/** The adapter, counting the reads of one whole note. */
function counting(adapter: HostAdapter): { adapter: HostAdapter; wholeReads: () => number } {
  let reads = 0;
  const select: HostAdapter['select'] = (sql, params, options) => {
    if (/body AS content, 1 AS content_is_whole FROM entities WHERE kind = 'note' AND id = \?/.test(sql)) reads += 1;
    return adapter.select(sql, params, options);
  };
  return { adapter: Object.assign(Object.create(adapter) as HostAdapter, { select }), wholeReads: () => reads };
}

/** The panel's copies of a note as the notes place lists it. */
async function listedCopies(body: string) {
  const { adapter, wholeReads } = counting(host.adapter());
  const note = await createNote(adapter, DEVICE, body, 'text');
  // Changed once, so that an empty note is listed too.
  await adapter.execute('UPDATE entities SET updated_at = created_at + 1 WHERE id = ?', [note.id]);
  const { store } = testStore(adapter);
  await store.setView('notes');
  const storeCopy = cachedNote(store.getState(), note.id);
  const wrapper = ({ children }: { children: ReactNode }) => (
    <PlatformAdapterProvider adapter={adapter}>{children}</PlatformAdapterProvider>
  );
  const hook = renderHook(() => useNoteCopies(note.id, storeCopy, () => undefined), { wrapper });
  return { hook, storeCopy, wholeReads };
}

describe('the text an editor panel is given', () => {
  it.each([
    ['a short note', 'Plan\nmilk'],
    ['astral characters, fewer than 600 of them', `Moon\n${'🌕'.repeat(400)}`],
    ['astral characters, more than 600 of them', `Faces\n${'😀'.repeat(700)}`],
    ['a first line over 600 characters', `${'long first line '.repeat(50)}\nsecond\n${'y'.repeat(50)}`],
    ['exactly 600 characters', 'a'.repeat(600)],
    ['600 characters and a line feed', `${'b'.repeat(600)}\n`],
  ])('is the whole body of a listed note: %s', async (_name, body) => {
    const { hook, storeCopy } = await listedCopies(body);
    expect(storeCopy?.contentIsWhole).toBe(false);
    await waitFor(() => expect(hook.result.current.editorContent).toBe(body));
  });

  it('is the listed record of an empty note at once, without a read', async () => {
    const { hook, wholeReads } = await listedCopies('\n');
    expect(hook.result.current.editorContent).toBe('\n');
    await host.settled();
    expect(wholeReads()).toBe(0);
  });
});
