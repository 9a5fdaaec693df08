import { describe, expect, it } from 'vitest';
import { createTagsStore } from '../../../stores/tags-store';
import { insertNoteRow } from '../../../test/fixtures';
import { setUpSqlHost } from '../../../test/setUpSqlHost';
import { repositoryNoteSideServices } from '../meta/noteSideServices';
import { tagsStoreSideServices } from './tagsStoreSideServices';

const host = setUpSqlHost();

describe('the note panel over the tags store', () => {
  it("writes through the store, so the note's cards see the panel's tags", async () => {
    const main = host.adapter('main');
    const store = createTagsStore(main, 'device-a');
    const side = tagsStoreSideServices(store, repositoryNoteSideServices(main, 'device-a'));
    const note = await insertNoteRow(main, { title: 'Trip', body: 'Trip\n' });
    await store.loadNoteTagsForNotes([note]);

    const tag = await side.findOrCreateTag(' Travel ');
    expect((await side.findOrCreateTag('TRAVEL')).id).toBe(tag.id);
    expect((await side.listTags()).map((t) => t.name)).toEqual(['Travel']);
    await side.assignTag(note, tag.id);
    expect(
      store
        .getState()
        .noteTagsByNoteId.get(note)
        ?.map((t) => t.name),
    ).toEqual(['Travel']);
    expect(store.getState().noteTags.map((t) => t.name)).toEqual(['Travel']);
    await side.removeTag(note, tag.id);
    expect(await side.listNoteTags(note)).toEqual([]);
    expect(store.getState().noteTagsByNoteId.get(note)).toEqual([]);
  });
});
