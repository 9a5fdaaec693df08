import { beforeEach, describe, expect, it } from 'vitest';
import { softDeleteTask } from '../../../feature/tasks-domain';
import { insertNoteRow } from '../../../test/fixtures';
import type { HostAdapter } from '../../../test/sqlhost';
import { setUpSqlHost } from '../../../test/setUpSqlHost';
import { repositoryNoteSideServices, type NoteSideServices } from './noteSideServices';

const host = setUpSqlHost({ each: true });
let main: HostAdapter;
let side: NoteSideServices;

beforeEach(() => {
  main = host.adapter('main');
  side = repositoryNoteSideServices(main, 'device-a');
});

describe('the note panel over the tags and tasks repositories', () => {
  it('finds a tag in any letter case before creating one, and assigns and removes it', async () => {
    const note = await insertNoteRow(main, { title: 'Trip', body: 'Trip\n' });
    const created = await side.findOrCreateTag('  Идеи ');
    expect(created.name).toBe('Идеи');
    expect(await side.findOrCreateTag('идеи')).toEqual(created);
    expect((await side.listTags()).map((tag) => tag.name)).toEqual(['Идеи']);

    let heard = 0;
    const off = side.onTagsChanged(() => (heard += 1));
    await side.assignTag(note, created.id);
    off();
    expect(heard).toBe(1);
    await side.assignTag(note, created.id);
    expect(await side.listNoteTags(note)).toEqual([created]);
    await side.removeTag(note, created.id);
    expect(await side.listNoteTags(note)).toEqual([]);
    await expect(side.findOrCreateTag('   ')).rejects.toThrow();
  });

  it('creates tasks attached to the note and lists those outside the trash', async () => {
    const note = await insertNoteRow(main, { title: 'Trip', body: 'Trip\n' });
    const other = await insertNoteRow(main, { title: 'Other', body: 'Other\n' });
    await side.createTask(note, 'book the train');
    await side.createTask(note, 'pack');
    await side.createTask(other, 'elsewhere');
    const tasks = await side.listNoteTasks(note);
    expect(tasks.map((task) => task.text).sort()).toEqual(['book the train', 'pack']);

    const pack = tasks.find((task) => task.text === 'pack');
    if (pack === undefined) throw new Error('task missing');
    await side.toggleTask(pack.id);
    expect((await side.listNoteTasks(note)).find((task) => task.id === pack.id)?.isDone).toBe(true);
    await softDeleteTask(main, 'device-a', pack.id);
    expect((await side.listNoteTasks(note)).map((task) => task.text)).toEqual(['book the train']);
  });
});
