// The tags store on the real host: each action and the lists it leaves, and a tag change made in
// another window reaching the store.

import { beforeEach, describe, expect, it } from 'vitest';
import { createTask } from '../../feature/tasks-domain';
import { insertTag, setTagPinned, tagLinkChanges, updateTagName, writeEntityTagLinks, type Tag } from '../../feature/tags';
import { recordStatements } from '../../feature/notes-crud/testKit';
import { insertNoteRow } from '../../test/fixtures';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { createTagsStore } from './createTagsStore';
import type { TagsByEntityId, TagsState, TagsStore } from './types';

const DEVICE = 'device-a';
const host = setUpSqlHost({ each: true });

/** Tags Home and Work (pinned, in that order) and idea; note `tagged` carries Work and idea, `bare` none; a task. */
interface World {
  readonly main: HostAdapter;
  readonly store: TagsStore;
  readonly tags: Record<'home' | 'work' | 'idea', Tag>;
  readonly tagged: string;
  readonly bare: string;
  readonly task: string;
}

let world: World;

beforeEach(async () => {
  const main = host.adapter('main');
  const home = await insertTag(main, DEVICE, 'Home');
  const work = await insertTag(main, DEVICE, 'Work');
  const idea = await insertTag(main, DEVICE, 'idea');
  await setTagPinned(main, DEVICE, home.id, true);
  await setTagPinned(main, DEVICE, work.id, true);
  const tagged = await insertNoteRow(main, { title: 'Tagged', body: 'Tagged\n' });
  const bare = await insertNoteRow(main, { title: 'Bare', body: 'Bare\n' });
  const task = (await createTask(main, DEVICE, { text: 'call back' })).id;
  await writeEntityTagLinks(main, DEVICE, [...tagLinkChanges([tagged], work.id, true), ...tagLinkChanges([tagged], idea.id, true)]);
  world = { main, store: createTagsStore(main, DEVICE), tags: { home, work, idea }, tagged, bare, task };
});

const names = (tags: readonly Tag[]) => tags.map((tag) => tag.name);
const namesById = (map: TagsByEntityId) => Object.fromEntries([...map].map(([id, tags]) => [id, names(tags)]));

/** What a case checks of the state; ids of the world's notes and task read as their names. */
function picture(state: TagsState) {
  const label = (id: string) => ({ [world.tagged]: 'tagged', [world.bare]: 'bare', [world.task]: 'task' })[id] ?? id;
  const relabel = (map: TagsByEntityId) => Object.fromEntries(Object.entries(namesById(map)).map(([id, list]) => [label(id), list]));
  return {
    management: names(state.managementTags),
    pinned: names(state.pinnedTags),
    note: names(state.noteTags),
    notes: relabel(state.noteTagsByNoteId),
    tasks: relabel(state.taskTagsByTaskId),
    merge: state.pendingMerge === null ? null : `${state.pendingMerge.sourceName} -> ${state.pendingMerge.targetTag.name}`,
  };
}

type Picture = ReturnType<typeof picture>;

async function liveTagNames(main: HostAdapter): Promise<string[]> {
  const rows = await main.select('SELECT name FROM tags WHERE is_deleted = 0 ORDER BY name');
  return rows.map((row) => String(row['name']));
}

const EMPTY: Picture = { management: [], pinned: [], note: [], notes: {}, tasks: {}, merge: null };

const cases: readonly { name: string; act: (w: World) => Promise<unknown>; want: Partial<Picture>; live?: string[] }[] = [
  {
    name: 'loadManagementTags: pinned ones by position, then the others by name',
    act: (w) => w.store.loadManagementTags(),
    want: { management: ['Home', 'Work', 'idea'] },
  },
  { name: 'loadPinnedTags', act: (w) => w.store.loadPinnedTags(), want: { pinned: ['Home', 'Work'] } },
  { name: 'loadNoteTags fills the current note', act: (w) => w.store.loadNoteTags(w.tagged), want: { note: ['Work', 'idea'] } },
  {
    name: 'loadNoteTagsForNotes: a note without tags gets an empty list',
    act: (w) => w.store.loadNoteTagsForNotes([w.tagged, w.bare, w.tagged]),
    want: { notes: { tagged: ['Work', 'idea'], bare: [] } },
  },
  {
    name: 'assignTagToNote: the note is current and its lists are re-read',
    act: (w) => w.store.assignTagToNote(w.bare, w.tags.home.id),
    want: { note: ['Home'], notes: { bare: ['Home'] } },
  },
  {
    name: 'removeTagFromNote',
    act: async (w) => {
      await w.store.loadNoteTagsForNotes([w.tagged]);
      await w.store.removeTagFromNote(w.tagged, w.tags.idea.id);
    },
    want: { note: ['Work'], notes: { tagged: ['Work'] } },
  },
  {
    name: 'applyTagChanges: one batch over two notes re-reads both and the current note',
    act: async (w) => {
      await w.store.loadNoteTags(w.tagged);
      await w.store.applyTagChanges('note', [
        { entityId: w.tagged, tagId: w.tags.work.id, assigned: false },
        { entityId: w.bare, tagId: w.tags.home.id, assigned: true },
        { entityId: w.tagged, tagId: w.tags.home.id, assigned: true },
      ]);
    },
    want: { note: ['Home', 'idea'], notes: { tagged: ['Home', 'idea'], bare: ['Home'] } },
  },
  {
    name: 'applyTagChanges with no changes writes and reads nothing',
    act: (w) => w.store.applyTagChanges('task', []),
    want: {},
  },
  {
    name: 'assignTagToTask',
    act: (w) => w.store.assignTagToTask(w.task, w.tags.idea.id),
    want: { tasks: { task: ['idea'] } },
  },
  {
    name: 'findOrCreateTag answers a known tag in any case and with blanks around, writing nothing',
    act: async (w) => {
      await w.store.loadManagementTags();
      expect((await w.store.findOrCreateTag('  IDEA ')).id).toBe(w.tags.idea.id);
    },
    want: { management: ['Home', 'Work', 'idea'] },
    live: ['Home', 'Work', 'idea'],
  },
  {
    name: 'findOrCreateTag finds a tag the store has not read yet',
    act: async (w) => {
      await w.store.loadManagementTags();
      const elsewhere = await insertTag(w.main, DEVICE, 'Trip');
      expect((await w.store.findOrCreateTag('trip')).id).toBe(elsewhere.id);
    },
    want: { management: ['Home', 'Work', 'idea', 'Trip'] },
    live: ['Home', 'Trip', 'Work', 'idea'],
  },
  {
    name: 'createTag adds an unpinned tag',
    act: (w) => w.store.createTag(' Books '),
    want: { management: ['Home', 'Work', 'Books', 'idea'] },
  },
  {
    name: 'renameTag to its own name in another case writes the new case and re-reads held lists',
    act: async (w) => {
      await w.store.loadNoteTagsForNotes([w.tagged]);
      await w.store.renameTag(w.tags.idea.id, 'Idea');
    },
    want: { management: ['Home', 'Work', 'Idea'], pinned: ['Home', 'Work'], notes: { tagged: ['Work', 'Idea'] } },
  },
  {
    name: 'renameTag onto another tag waits for an answer; cancelMerge writes nothing',
    act: async (w) => {
      await w.store.renameTag(w.tags.idea.id, 'work');
      expect(w.store.getState().pendingMerge?.targetTag.id).toBe(w.tags.work.id);
      w.store.cancelMerge();
    },
    want: { merge: null },
    live: ['Home', 'Work', 'idea'],
  },
  {
    name: 'confirmMerge moves the links to the target and drops the source',
    act: async (w) => {
      await w.store.loadNoteTags(w.bare);
      await w.store.assignTagToNote(w.bare, w.tags.idea.id);
      await w.store.loadNoteTagsForNotes([w.tagged]);
      await w.store.renameTag(w.tags.idea.id, 'HOME');
      await w.store.confirmMerge();
    },
    want: {
      management: ['Home', 'Work'],
      pinned: ['Home', 'Work'],
      note: ['Home'],
      notes: { bare: ['Home'], tagged: ['Home', 'Work'] },
      merge: null,
    },
    live: ['Home', 'Work'],
  },
  {
    name: 'deleteTag drops the tag from every held list',
    act: async (w) => {
      await w.store.loadNoteTags(w.tagged);
      await w.store.loadNoteTagsForNotes([w.tagged]);
      await w.store.deleteTag(w.tags.work.id);
    },
    want: { management: ['Home', 'idea'], pinned: ['Home'], note: ['idea'], notes: { tagged: ['idea'] } },
    live: ['Home', 'idea'],
  },
  {
    name: 'pinTag puts the tag after the pinned ones; unpinTag takes it out',
    act: async (w) => {
      await w.store.pinTag(w.tags.idea.id);
      await w.store.unpinTag(w.tags.home.id);
    },
    want: { management: ['Work', 'idea', 'Home'], pinned: ['Work', 'idea'] },
  },
  {
    name: 'reorderPinnedTag',
    act: (w) => w.store.reorderPinnedTag(w.tags.work.id, null, w.tags.home.id),
    want: { management: ['Work', 'Home', 'idea'], pinned: ['Work', 'Home'] },
  },
];

describe('tags store actions', () => {
  it.each(cases)('$name', async ({ act, want, live }) => {
    await act(world);
    const state = world.store.getState();
    expect(picture(state)).toEqual({ ...EMPTY, ...want });
    expect(state.isLoading).toBe(false);
    expect(state.error).toBeNull();
    if (live !== undefined) expect(await liveTagNames(world.main)).toEqual(live);
  });

  it('a failed action keeps its message in `error`, rethrows it and ends loading', async () => {
    await expect(world.store.createTag('   ')).rejects.toThrow('name is required');
    expect(world.store.getState()).toMatchObject({ isLoading: false, error: 'feature/tags: name is required and cannot be empty' });
    await expect(world.store.createTag('work')).rejects.toThrow('already exists');
    await world.store.loadPinnedTags();
    expect(world.store.getState().error).toBeNull();
  });

  it('keeps unchanged lists and maps, and replaces only the entries that changed', async () => {
    const { store } = world;
    await store.loadNoteTagsForNotes([world.tagged, world.bare]);
    const first = store.getState().noteTagsByNoteId;
    await store.loadNoteTagsForNotes([world.tagged, world.bare]);
    await store.loadNoteTagsForNote(world.tagged);
    expect(store.getState().noteTagsByNoteId).toBe(first);

    const other = await insertNoteRow(world.main, { title: 'Other', body: 'Other\n' });
    await store.loadNoteTagsForNotes([other]);
    const second = store.getState().noteTagsByNoteId;
    // One shared empty list for every note read without tags.
    expect(second.get(other)).toBe(second.get(world.bare));

    await store.assignTagToNote(world.bare, world.tags.idea.id);
    const third = store.getState().noteTagsByNoteId;
    expect(third).not.toBe(second);
    expect(third.get(world.tagged)).toBe(first.get(world.tagged));
    expect(names(third.get(world.bare) ?? [])).toEqual(['idea']);
  });

  it('answers the usage counts of a tag', async () => {
    await world.store.assignTagToTask(world.task, world.tags.work.id);
    expect(await world.store.getActiveEntityCountsForTag(world.tags.work.id)).toEqual({ notes: 1, tasks: 1, drawings: 0, trash: 0 });
  });
});

describe('a tag change in another window', () => {
  it('re-reads the management list, the pinned tags, the current note and every held list', async () => {
    const { store, tags, tagged, bare, task } = world;
    await store.loadManagementTags();
    await store.loadPinnedTags();
    await store.loadNoteTags(tagged);
    await store.loadNoteTagsForNotes([tagged, bare]);
    await store.loadTagsForTasks([task]);

    const other = host.adapter('note-other');
    await updateTagName(other, 'device-b', tags.work.id, 'Job');
    await writeEntityTagLinks(other, 'device-b', [
      ...tagLinkChanges([bare, task], tags.home.id, true),
      ...tagLinkChanges([tagged], tags.idea.id, false),
    ]);

    await expect
      .poll(() => picture(store.getState()))
      .toEqual({
        ...EMPTY,
        management: ['Home', 'Job', 'idea'],
        pinned: ['Home', 'Job'],
        note: ['Job'],
        notes: { tagged: ['Job'], bare: ['Home'] },
        tasks: { task: ['Home'] },
      });
  });
});

describe('the tags of the cards on screen', () => {
  it('are read once for the notes asked within a task, only for those, and follow changes in another window', async () => {
    const { main, tags, tagged, bare } = world;
    const unseen = await insertNoteRow(main, { title: 'Unseen', body: 'Unseen\n' });
    await writeEntityTagLinks(main, DEVICE, tagLinkChanges([unseen], tags.home.id, true));
    const { adapter, statements } = recordStatements(main);
    const store = createTagsStore(adapter, DEVICE);
    const tagReads = () => statements.filter((statement) => statement.sql.includes('entity_tags'));

    store.showNoteTags([tagged]);
    store.showNoteTags([bare, tagged]);
    await expect.poll(() => picture(store.getState()).notes).toEqual({ tagged: ['Work', 'idea'], bare: [] });
    expect(tagReads()).toHaveLength(1);
    expect(tagReads()[0]?.params).not.toContain(unseen);

    store.showNoteTags([bare, tagged]);
    await host.settled();
    expect(tagReads()).toHaveLength(1);

    await writeEntityTagLinks(host.adapter('note-other'), 'device-b', tagLinkChanges([bare], tags.idea.id, true));
    await expect.poll(() => picture(store.getState()).notes).toEqual({ tagged: ['Work', 'idea'], bare: ['idea'] });
    expect(store.getState().noteTagsByNoteId.has(unseen)).toBe(false);
  });
});
