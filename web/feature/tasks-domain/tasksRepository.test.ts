import { beforeEach, describe, expect, it } from 'vitest';
import { onTasksChanged, TASKS_CHANGED_EVENT } from '../../domain/db/changeEvents';
import type { PlatformAdapter, Row } from '../../platform/adapter/types';
import { insertNoteRow, recordEvents } from '../../test/fixtures';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { TASK_TEXT_REQUIRED } from './taskChecks';
import {
  clearDoneTasks,
  countDoneTasks,
  countListedTasks,
  createTask,
  listTasks,
  moveTask,
  pinTask,
  pinTasks,
  restoreTasks,
  setTaskNote,
  setTasksColor,
  setTasksDone,
  setTasksNotes,
  softDeleteTask,
  softDeleteTasks,
  toggleTask,
  unpinTask,
  updateTaskText,
  type ListTasksOptions,
} from './tasksRepository';

const DEVICE = 'device-a';

const host = setUpSqlHost({ each: true });
let main: HostAdapter;
/** What a second window of the program hears. */
let otherHeard: { name: string; payload: unknown }[];
/** "tasks-changed" events that the writing window's own listener let through. */
let ownHeard: unknown[];

beforeEach(() => {
  main = host.adapter('main');
  otherHeard = recordEvents(host.adapter('note-other'), [TASKS_CHANGED_EVENT, 'tags-changed', 'notes-changed']);
  ownHeard = [];
  onTasksChanged(main, (payload) => ownHeard.push(payload));
});

async function taskRow(adapter: PlatformAdapter, id: string): Promise<Row> {
  const rows = await adapter.select(
    'SELECT body, parent_id, t_is_done, done_at, is_pinned, position, is_deleted, deleted_at, updated_at, local_seq, color FROM entities WHERE id = ?',
    [id],
  );
  if (rows[0] === undefined) throw new Error(`no row ${id}`);
  return rows[0];
}

async function ftsBody(adapter: PlatformAdapter, id: string): Promise<unknown> {
  const rows = await adapter.select(
    "SELECT f.body FROM entities_task_fts f JOIN entities e ON e.rowid = f.rowid WHERE e.kind = 'task' AND e.id = ?",
    [id],
  );
  return rows[0]?.['body'];
}

async function taskCount(adapter: PlatformAdapter): Promise<number> {
  const rows = await adapter.select("SELECT COUNT(*) AS n FROM entities WHERE kind = 'task'");
  return Number(rows[0]?.['n']);
}

function tasksEvents(): unknown[] {
  return otherHeard.filter((e) => e.name === TASKS_CHANGED_EVENT).map((e) => e.payload);
}

async function texts(options: ListTasksOptions = {}): Promise<string[]> {
  return (await listTasks(main, options)).map((t) => t.text);
}

async function makeTasks(...textsToCreate: string[]): Promise<string[]> {
  const ids: string[] = [];
  for (const text of textsToCreate) ids.push((await createTask(main, DEVICE, { text })).id);
  return ids;
}

describe('createTask', () => {
  it('creates a live task after every other live task, with its search row, and tells the other windows', async () => {
    const [first] = await makeTasks('first');
    const trashed = (await createTask(main, DEVICE, { text: 'to trash' })).id;
    await main.execute('UPDATE entities SET position = 9000 WHERE id = ?', [trashed]);
    await softDeleteTask(main, DEVICE, trashed);
    otherHeard.length = 0;

    const note = await insertNoteRow(main);
    const task = await createTask(main, DEVICE, { text: '  buy milk ', noteId: note, isPinned: true });

    expect(task).toMatchObject({
      noteId: note,
      text: '  buy milk ',
      isDone: false,
      isPinned: true,
      isDeleted: false,
      color: 'default',
      deviceId: DEVICE,
    });
    expect(task.createdAt).toBe(task.updatedAt);
    // 1000 above the largest live position; the trashed task's 9000 does not count.
    const firstRow = await taskRow(main, first as string);
    expect(task.position).toBe(Number(firstRow['position']) + 1000);
    const row = await taskRow(main, task.id);
    expect(row).toMatchObject({
      body: '  buy milk ',
      parent_id: note,
      t_is_done: 0,
      done_at: null,
      is_pinned: 1,
      local_seq: task.localSeq,
    });
    expect(await ftsBody(main, task.id)).toBe('  buy milk ');
    expect(tasksEvents()).toEqual([{ sourceWindowLabel: 'main' }]);
    // The writing window ignores its own event; only "tasks-changed" is sent.
    expect(ownHeard).toEqual([]);
    expect(otherHeard.map((e) => e.name)).toEqual([TASKS_CHANGED_EVENT]);
  });

  it.each([
    ['an empty text', ''],
    ['a blank text', ' \t\n '],
    ['a number', 42],
    ['null', null],
  ])('refuses %s before writing anything', async (_label, text) => {
    await expect(createTask(main, DEVICE, { text: text as string })).rejects.toThrow(TASK_TEXT_REQUIRED);
    expect(await taskCount(main)).toBe(0);
    expect(tasksEvents()).toEqual([]);
  });

  it.each([
    ['a trashed note', true],
    ['a missing note', false],
  ])('refuses to attach to %s and creates nothing', async (_label, exists) => {
    let noteId = 'no-such-note';
    if (exists) {
      noteId = await insertNoteRow(main);
      await main.execute('UPDATE entities SET is_deleted = 1, deleted_at = 1 WHERE id = ?', [noteId]);
    }
    await expect(createTask(main, DEVICE, { text: 'x', noteId })).rejects.toThrow(
      `feature/tasks-domain: cannot attach a task to missing or soft-deleted note "${noteId}"`,
    );
    expect(await taskCount(main)).toBe(0);
  });
});

describe('updateTaskText', () => {
  it('writes a changed text and its search row; an equal text writes and reports nothing', async () => {
    const [id] = (await makeTasks('old words')) as [string];
    otherHeard.length = 0;
    const before = await taskRow(main, id);

    await updateTaskText(main, DEVICE, id, 'old words');
    expect(await taskRow(main, id)).toEqual(before);
    expect(tasksEvents()).toEqual([]);

    await updateTaskText(main, DEVICE, id, 'fresh bread');
    const after = await taskRow(main, id);
    expect(after['body']).toBe('fresh bread');
    expect(Number(after['local_seq'])).toBeGreaterThan(Number(before['local_seq']));
    expect(await ftsBody(main, id)).toBe('fresh bread');
    expect(await texts({ queryText: 'bread' })).toEqual(['fresh bread']);
    expect(await texts({ queryText: 'words' })).toEqual([]);
    expect(tasksEvents()).toEqual([{ sourceWindowLabel: 'main' }]);
  });

  it.each([
    ['an empty text', ''],
    ['a blank text', '   \n'],
    ['a number', 7],
    ['undefined', undefined],
  ])('refuses to rename to %s with the same error as creating, keeping the text', async (_label, text) => {
    const [id] = (await makeTasks('keep me')) as [string];
    otherHeard.length = 0;
    const before = await taskRow(main, id);
    await expect(updateTaskText(main, DEVICE, id, text as string)).rejects.toThrow(TASK_TEXT_REQUIRED);
    expect(await taskRow(main, id)).toEqual(before);
    expect(await ftsBody(main, id)).toBe('keep me');
    expect(tasksEvents()).toEqual([]);
  });

  it('leaves a trashed task alone', async () => {
    const [id] = (await makeTasks('in trash')) as [string];
    await softDeleteTask(main, DEVICE, id);
    otherHeard.length = 0;
    await updateTaskText(main, DEVICE, id, 'changed');
    expect((await taskRow(main, id))['body']).toBe('in trash');
    expect(tasksEvents()).toEqual([]);
  });
});

describe('done and pin', () => {
  it('completing a pinned task unpins it and stamps done_at; repeating touches nothing; reopening clears done_at', async () => {
    const task = await createTask(main, DEVICE, { text: 'pinned', isPinned: true });
    await setTasksDone(main, DEVICE, [task.id], true);
    const done = await taskRow(main, task.id);
    expect(done).toMatchObject({ t_is_done: 1, is_pinned: 0 });
    expect(typeof done['done_at']).toBe('number');

    otherHeard.length = 0;
    await setTasksDone(main, DEVICE, [task.id, task.id], true);
    expect(await taskRow(main, task.id)).toEqual(done);
    // A bulk write always reports.
    expect(tasksEvents()).toHaveLength(1);

    await setTasksDone(main, DEVICE, [task.id], false);
    expect(await taskRow(main, task.id)).toMatchObject({ t_is_done: 0, done_at: null, is_pinned: 0 });
    expect(await countDoneTasks(main)).toBe(0);
  });

  it('toggles done and back, keeping done_at while done; a trashed task is not toggled and nothing is reported', async () => {
    const [id, trashed] = (await makeTasks('a', 'b')) as [string, string];
    await toggleTask(main, DEVICE, id);
    expect(await taskRow(main, id)).toMatchObject({ t_is_done: 1 });
    expect(await countDoneTasks(main)).toBe(1);
    await toggleTask(main, DEVICE, id);
    expect(await taskRow(main, id)).toMatchObject({ t_is_done: 0, done_at: null });

    await softDeleteTask(main, DEVICE, trashed);
    otherHeard.length = 0;
    await toggleTask(main, DEVICE, trashed);
    expect(await taskRow(main, trashed)).toMatchObject({ t_is_done: 0 });
    expect(tasksEvents()).toEqual([]);
  });

  it('pins only live tasks that are not done; pinning keeps the position; unpin reports only when written', async () => {
    const [open, done, other] = (await makeTasks('open', 'done', 'other')) as [string, string, string];
    await setTasksDone(main, DEVICE, [done], true);
    const openBefore = await taskRow(main, open);
    otherHeard.length = 0;

    await pinTask(main, DEVICE, done);
    expect(await taskRow(main, done)).toMatchObject({ is_pinned: 0 });
    expect(tasksEvents()).toEqual([]);

    await pinTask(main, DEVICE, open);
    expect(await taskRow(main, open)).toMatchObject({ is_pinned: 1, position: openBefore['position'] });
    expect(tasksEvents()).toHaveLength(1);
    await pinTask(main, DEVICE, open);
    expect(tasksEvents()).toHaveLength(1);

    await pinTasks(main, DEVICE, [done, other]);
    expect(await taskRow(main, done)).toMatchObject({ is_pinned: 0 });
    expect(await taskRow(main, other)).toMatchObject({ is_pinned: 1 });

    await unpinTask(main, DEVICE, open);
    await unpinTask(main, DEVICE, open);
    expect(await taskRow(main, open)).toMatchObject({ is_pinned: 0 });
    expect(tasksEvents()).toHaveLength(3);
  });
});

describe('order and trash', () => {
  it('lists pinned tasks first by position, then the others by the sort; moveTask reorders the pinned ones', async () => {
    const [a, b, c] = (await makeTasks('a', 'b', 'c', 'd')) as [string, string, string];
    await pinTasks(main, DEVICE, [a, b, c]);
    expect(await texts()).toEqual(['a', 'b', 'c', 'd']);

    otherHeard.length = 0;
    await moveTask(main, DEVICE, c, null, a);
    expect(await texts()).toEqual(['c', 'a', 'b', 'd']);
    await moveTask(main, DEVICE, c, a, b);
    expect(await texts()).toEqual(['a', 'c', 'b', 'd']);
    expect(tasksEvents()).toHaveLength(2);

    // No neighbours: nothing moves, nothing is reported.
    await moveTask(main, DEVICE, c, null, null);
    expect(tasksEvents()).toHaveLength(2);
  });

  it.each<[string, ListTasksOptions, string[]]>([
    ['the default order: newest created first', {}, ['c-beta', 'b-gamma', 'a-alpha']],
    ['title ascending', { sortBy: 'title', sortDirection: 'asc' }, ['a-alpha', 'b-gamma', 'c-beta']],
    ['title without a direction: descending', { sortBy: 'title' }, ['c-beta', 'b-gamma', 'a-alpha']],
    ['updated_at ascending', { sortBy: 'updated_at', sortDirection: 'asc' }, ['b-gamma', 'a-alpha', 'c-beta']],
    ['an unknown field: the default', { sortBy: 'rank', sortDirection: 'asc' }, ['c-beta', 'b-gamma', 'a-alpha']],
    ['an unknown direction: the default', { sortBy: 'title', sortDirection: 'sideways' }, ['c-beta', 'b-gamma', 'a-alpha']],
  ])('sorts the unpinned live tasks: %s', async (_label, options, expected) => {
    const [a, b, c] = (await makeTasks('a-alpha', 'b-gamma', 'c-beta')) as [string, string, string];
    await main.execute('UPDATE entities SET created_at = ?, updated_at = ? WHERE id = ?', [100, 200, a]);
    await main.execute('UPDATE entities SET created_at = ?, updated_at = ? WHERE id = ?', [200, 100, b]);
    await main.execute('UPDATE entities SET created_at = ?, updated_at = ? WHERE id = ?', [300, 300, c]);
    expect(await texts(options)).toEqual(expected);
  });

  it('trashes and restores; with includeDeleted the trashed tasks follow the live ones, latest deleted first', async () => {
    const [a, b, c] = (await makeTasks('a', 'b', 'c')) as [string, string, string];
    otherHeard.length = 0;
    await softDeleteTasks(main, DEVICE, [a]);
    await softDeleteTasks(main, DEVICE, [c]);
    await main.execute('UPDATE entities SET deleted_at = 10 WHERE id = ?', [a]);
    await main.execute('UPDATE entities SET deleted_at = 20 WHERE id = ?', [c]);
    expect(await texts()).toEqual(['b']);
    const all = await listTasks(main, { includeDeleted: true });
    expect(all.map((t) => [t.text, t.isDeleted])).toEqual([
      ['b', false],
      ['c', true],
      ['a', true],
    ]);
    expect(await texts({ includeDeleted: true, trashSortBy: 'title', trashSortDirection: 'asc' })).toEqual(['b', 'a', 'c']);

    await restoreTasks(main, DEVICE, [a, b]);
    expect(await taskRow(main, a)).toMatchObject({ is_deleted: 0, deleted_at: null });
    expect(await texts()).toEqual(['b', 'a']);
    expect(tasksEvents()).toHaveLength(3);

    // Nothing to do for an empty list: no transaction, no event.
    await softDeleteTasks(main, DEVICE, []);
    expect(tasksEvents()).toHaveLength(3);
  });

  it('clearDoneTasks trashes the live done tasks of one note, or all; none gives 0 and no event', async () => {
    const note = await insertNoteRow(main);
    const mine = await createTask(main, DEVICE, { text: 'mine', noteId: note });
    const [loose] = (await makeTasks('loose')) as [string];
    await setTasksDone(main, DEVICE, [mine.id, loose], true);
    otherHeard.length = 0;

    const otherNote = await insertNoteRow(main);
    expect(await clearDoneTasks(main, DEVICE, otherNote)).toBe(0);
    expect(tasksEvents()).toEqual([]);

    expect(await clearDoneTasks(main, DEVICE, note)).toBe(1);
    expect(await taskRow(main, mine.id)).toMatchObject({ is_deleted: 1 });
    expect(await taskRow(main, loose)).toMatchObject({ is_deleted: 0 });
    expect(await clearDoneTasks(main, DEVICE)).toBe(1);
    expect(await countDoneTasks(main)).toBe(0);
    expect(tasksEvents()).toHaveLength(2);
  });
});

describe('notes and colours', () => {
  it('attaches to a live note and detaches; a trashed note is refused and nothing changes', async () => {
    const [a, b] = (await makeTasks('a', 'b')) as [string, string];
    const note = await insertNoteRow(main);
    const trashedNote = await insertNoteRow(main);
    await main.execute('UPDATE entities SET is_deleted = 1, deleted_at = 1 WHERE id = ?', [trashedNote]);
    otherHeard.length = 0;

    await setTaskNote(main, DEVICE, a, note);
    await setTaskNote(main, DEVICE, a, note);
    expect(tasksEvents()).toHaveLength(1);
    expect((await listTasks(main, { noteId: note })).map((t) => t.id)).toEqual([a]);

    await expect(setTasksNotes(main, DEVICE, [a, b], trashedNote)).rejects.toThrow('cannot attach a task to missing or soft-deleted note');
    expect(await taskRow(main, a)).toMatchObject({ parent_id: note });
    await setTasksNotes(main, DEVICE, [a, b], note);
    expect((await listTasks(main, { noteId: note })).map((t) => t.id)).toEqual([b, a]);
    await setTaskNote(main, DEVICE, a, null);
    expect(await taskRow(main, a)).toMatchObject({ parent_id: null });
  });

  it('colours live tasks only and reports only when one changed', async () => {
    const [a, b] = (await makeTasks('a', 'b')) as [string, string];
    await softDeleteTask(main, DEVICE, b);
    otherHeard.length = 0;
    await setTasksColor(main, DEVICE, [b], 'mint');
    expect(tasksEvents()).toEqual([]);
    await setTasksColor(main, DEVICE, [a, b], 'mint');
    expect(await taskRow(main, a)).toMatchObject({ color: 'mint' });
    expect(await taskRow(main, b)).toMatchObject({ color: 'default' });
    expect(tasksEvents()).toHaveLength(1);
    expect((await listTasks(main, { chips: { colorKeys: ['mint'] } })).map((t) => t.id)).toEqual([a]);
  });
});

describe('task search', () => {
  it.each<[string, string, string[]]>([
    ['a short word in every case', 'ок', ['Ок', 'кОК', 'рОк', '100% сок']],
    ['a short word with ё for е', 'ёк', ['бЕКон']],
    ['a short Latin word', 'AB', ['cab']],
    ['a long word through the index, е/ё alike', 'ёлка', ['елка зелёная', 'ёлка в лесу']],
    ['long and short words together', 'лесу в', ['ёлка в лесу']],
    ['a LIKE word with "%" matches it literally', '%', ['100% сок']],
    ['a word with a double quote', 'say"hi', ['say"hi there']],
  ])('finds %s', async (_label, query, expected) => {
    await makeTasks('Ок', 'кОК', 'рОк', 'бЕКон', 'cab', 'елка зелёная', 'ёлка в лесу', '100% сок', 'say"hi there', 'просто');
    expect((await texts({ queryText: query })).sort()).toEqual([...expected].sort());
  });

  it('long words use the task full-text index for every word; short words scan the text', async () => {
    const [indexed] = (await makeTasks('купить хлеб')) as [string];
    // A task row without its search row is found by LIKE words but not by index words.
    await main.execute(
      "INSERT INTO entities (id, kind, body, t_is_done, created_at, updated_at, device_id, local_seq) VALUES ('unindexed', 'task', 'купить хлеб да', 0, 1, 1, 'x', 0)",
    );
    expect((await listTasks(main, { queryText: '  купить хлеб ' })).map((t) => t.id)).toEqual([indexed]);
    expect((await listTasks(main, { queryText: 'да' })).map((t) => t.id)).toEqual(['unindexed']);
  });

  it('narrows by note, text and tag chips together', async () => {
    const note = await insertNoteRow(main);
    const inNote = await createTask(main, DEVICE, { text: 'call mom', noteId: note });
    await createTask(main, DEVICE, { text: 'call dad' });
    await main.execute("INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES ('t1', 'home', 1, 1, 'x', 0)");
    await main.execute(
      "INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq) VALUES (?, 't1', 1, 1, 'x', 0)",
      [inNote.id],
    );
    expect(await texts({ queryText: 'call', noteId: note })).toEqual(['call mom']);
    expect(await texts({ queryText: 'call', chips: { tagIds: ['t1'] } })).toEqual(['call mom']);
    expect((await texts({ queryText: 'call' })).sort()).toEqual(['call dad', 'call mom']);
  });
});

describe('first screen of the list', () => {
  /** Pinned, open, done and trashed tasks with clashing dates, so that every order has ties to break. */
  async function mixedTasks(): Promise<void> {
    const ids = await makeTasks('mix 1', 'mix 2', 'mix 3', 'mix 4', 'mix 5', 'mix 6', 'mix 7', 'mix 8', 'other 9', 'other 10');
    for (const [index, id] of ids.entries())
      await main.execute('UPDATE entities SET created_at = ?, updated_at = ? WHERE id = ?', [100 + (index % 3), 200 - (index % 2), id]);
    await pinTasks(main, DEVICE, [ids[5]!, ids[1]!]);
    await setTasksDone(main, DEVICE, [ids[2]!, ids[7]!, ids[9]!], true);
    await softDeleteTasks(main, DEVICE, [ids[3]!, ids[8]!]);
  }

  it.each<[string, ListTasksOptions]>([
    ['the default order', {}],
    ['title ascending', { sortBy: 'title', sortDirection: 'asc' }],
    ['updated_at descending', { sortBy: 'updated_at', sortDirection: 'desc' }],
    [
      'created_at ascending with the trash by title',
      { sortBy: 'created_at', sortDirection: 'asc', trashSortBy: 'title', trashSortDirection: 'asc' },
    ],
    ['a search term', { queryText: 'mix' }],
  ])('%s: the first n tasks are the start of the whole list, and the counts are those of the whole list', async (_label, order) => {
    await mixedTasks();
    const options: ListTasksOptions = { ...order, includeDeleted: true };
    const whole = await listTasks(main, options);
    for (const limit of [0, 1, 3, whole.length, whole.length + 5]) {
      expect((await listTasks(main, { ...options, limit })).map((t) => t.id)).toEqual(whole.slice(0, limit).map((t) => t.id));
    }
    const live = whole.filter((t) => !t.isDeleted);
    expect(await countListedTasks(main, options)).toEqual({
      active: live.filter((t) => !t.isDone).length,
      done: live.filter((t) => t.isDone).length,
    });
  });

  it('counts nothing in an empty list, and refuses a limit that is not a whole number of tasks', async () => {
    expect(await countListedTasks(main, { queryText: 'nothing here' })).toEqual({ active: 0, done: 0 });
    for (const limit of [-1, 1.5, Number.NaN]) await expect(listTasks(main, { limit })).rejects.toThrow('invalid task list limit');
  });
});
