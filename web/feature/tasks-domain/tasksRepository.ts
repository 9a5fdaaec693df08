// Tasks: rows of `entities` of kind "task". `body` is the task's one-line text, `parent_id` the note
// it is attached to, `t_is_done`/`done_at` its completion, `is_pinned`/`position` its place among
// the pinned tasks. Every write runs in a transaction of its own and reports a tasks change when
// it changed something, so other windows receive "tasks-changed" and re-read.

import type { Row, SelectOptions, SqlStatements, SqlValue, TransactionAccess } from '../../platform/adapter/types';
import { distinctIds } from '../../domain/db/ids';
import { chipConditions, dateRangeCondition, type Chips } from '../../domain/db/listPredicates';
import { toCamelRow, writeSyncedRow, writeSyncedRows, type SyncPayload, type TrashMode } from '../../domain/db/syncedRows';
import { runInTransaction, type TransactionContext } from '../../domain/db/transaction';
import { moveBetween, nextPosition, type OrderingScope } from '../../domain/ordering';
import { searchableText } from '../../domain/search/text';
import { taskTextCondition, upsertTaskFts } from '../../domain/tasks/taskSearch';
import type { ColorKey } from '../../domain/colors/colorKeys';
import { setEntitiesColor } from '../../domain/colors/entityColor';
import { assertNoteAttachable, assertTaskId, assertTaskIds, assertTaskText } from './taskChecks';

export interface TaskRecord {
  readonly id: string;
  readonly noteId: string | null;
  readonly text: string;
  readonly isDone: boolean;
  readonly isPinned: boolean;
  readonly isDeleted: boolean;
  readonly createdAt: number;
  readonly updatedAt: number;
  readonly deviceId: string;
  readonly localSeq: number;
  readonly position: number;
  readonly color: ColorKey;
}

const TASK_COLUMNS =
  'id, parent_id AS note_id, body AS text, t_is_done AS is_done, is_pinned, is_deleted, created_at, updated_at, device_id, local_seq, position, color';

const TASK_KEY = "kind = 'task' AND id = ?";

/** Every live task: a new task goes after all of them. */
export const ALL_TASKS_SCOPE: OrderingScope = {
  table: 'entities',
  idColumn: 'id',
  scopeSql: "kind = 'task' AND is_deleted = 0",
  direction: 'ascending',
};

/** The pinned tasks, in the order the user sets by hand. */
const PINNED_TASKS_SCOPE: OrderingScope = {
  table: 'entities',
  idColumn: 'id',
  scopeSql: "kind = 'task' AND is_pinned = 1 AND is_deleted = 0",
  direction: 'ascending',
};

/** Completing unpins (a done task is never pinned) and stamps `done_at`; reopening clears it. */
function donePayload(done: boolean): SyncPayload {
  return done ? { sql: 'is_pinned = 0', params: [], lifecycle: { done: true } } : { sql: '', params: [], lifecycle: { done: false } };
}

function flag(value: Row[string] | undefined): boolean {
  return value === 1;
}

function toTaskRecord(row: Row): TaskRecord {
  const r = toCamelRow(row);
  return {
    id: String(r['id']),
    noteId: typeof r['noteId'] === 'string' ? r['noteId'] : null,
    text: typeof r['text'] === 'string' ? r['text'] : '',
    isDone: flag(r['isDone']),
    isPinned: flag(r['isPinned']),
    isDeleted: flag(r['isDeleted']),
    createdAt: Number(r['createdAt']),
    updatedAt: Number(r['updatedAt']),
    deviceId: String(r['deviceId']),
    localSeq: Number(r['localSeq']),
    position: Number(r['position']),
    color: (typeof r['color'] === 'string' ? r['color'] : 'default') as ColorKey,
  };
}

/** The ids without repeats, first occurrence kept. */
function uniqueIds(ids: readonly string[]): string[] {
  assertTaskIds(ids);
  return distinctIds(ids);
}

function taskTarget(id: string, extra = '', extraParams: readonly SqlValue[] = []) {
  assertTaskId(id);
  return { table: 'entities', where: extra === '' ? TASK_KEY : `${TASK_KEY} AND ${extra}`, params: [id, ...extraParams] };
}

// --- reads ------------------------------------------------------------------------------------

type TaskSortBy = 'updated_at' | 'created_at' | 'title';

export interface ListTasksOptions {
  /** Only the tasks of this note. */
  readonly noteId?: string | null;
  /** Also the trashed tasks (after every live one). */
  readonly includeDeleted?: boolean;
  readonly queryText?: string | null;
  readonly chips?: Chips | null;
  /** Order of the live unpinned tasks. */
  readonly sortBy?: string | null;
  readonly sortDirection?: string | null;
  /** Order of the trashed tasks. */
  readonly trashSortBy?: string | null;
  readonly trashSortDirection?: string | null;
  /** Only the first this many tasks of the order (the first screen of a long list); absent: all of them. */
  readonly limit?: number;
  /** A newer listing of this page under the same key supersedes this one (`SelectOptions`). */
  readonly supersede?: string;
}

const SORT_COLUMNS: Readonly<Record<TaskSortBy, string>> = {
  updated_at: 'updated_at',
  created_at: 'created_at',
  title: 'body',
};

interface ResolvedSort {
  readonly column: string;
  readonly direction: 'ASC' | 'DESC';
}

/**
 * A known field without a direction sorts descending; an unknown field, or a direction other
 * than "asc" and "desc", gives the fallback column descending.
 */
function resolveSort(field: string | null | undefined, direction: string | null | undefined, fallback: string): ResolvedSort {
  if (typeof field !== 'string' || !Object.hasOwn(SORT_COLUMNS, field)) return { column: fallback, direction: 'DESC' };
  const column = SORT_COLUMNS[field as TaskSortBy];
  if (direction === undefined || direction === null) return { column, direction: 'DESC' };
  if (direction === 'asc') return { column, direction: 'ASC' };
  if (direction === 'desc') return { column, direction: 'DESC' };
  return { column: fallback, direction: 'DESC' };
}

function selectOptions(supersede: string | undefined): SelectOptions {
  return supersede === undefined ? {} : { supersede };
}

interface TaskListWhere {
  readonly where: string;
  readonly params: readonly SqlValue[];
}

/** The conditions a task listing and its counts share: the note, the trash, the text and the chips. */
function taskListWhere(options: ListTasksOptions): TaskListWhere {
  const conditions: string[] = ["kind = 'task' AND is_conflict_copy = 0"];
  const params: SqlValue[] = [];
  if (options.noteId !== undefined && options.noteId !== null) {
    conditions.push('parent_id = ?');
    params.push(options.noteId);
  }
  if (options.includeDeleted !== true) conditions.push('is_deleted = 0');
  const query = typeof options.queryText === 'string' ? searchableText(options.queryText).trim() : '';
  if (query !== '') {
    const text = taskTextCondition(query);
    if (text.sql !== '') {
      conditions.push(text.sql);
      params.push(...text.params);
    }
  }
  if (options.chips) {
    for (const part of [chipConditions('entities', options.chips), dateRangeCondition('entities', options.chips)]) {
      conditions.push(...part.conditions);
      params.push(...part.params);
    }
  }
  return { where: conditions.join(' AND '), params };
}

/** Live tasks first (pinned by position, then the rest by the sort), trashed tasks last. */
export async function listTasks(adapter: SqlStatements, options: ListTasksOptions = {}): Promise<TaskRecord[]> {
  const { where, params } = taskListWhere(options);
  const live = resolveSort(options.sortBy, options.sortDirection, 'created_at');
  const trash = resolveSort(options.trashSortBy, options.trashSortDirection, 'deleted_at');
  const order =
    'ORDER BY is_deleted ASC, ' +
    'CASE WHEN is_deleted = 0 THEN is_pinned END DESC, ' +
    'CASE WHEN is_pinned = 1 AND is_deleted = 0 THEN position END ASC, ' +
    `CASE WHEN is_pinned = 0 AND is_deleted = 0 THEN ${live.column} END ${live.direction}, ` +
    `CASE WHEN is_pinned = 0 AND is_deleted = 0 THEN rowid END ${live.direction}, ` +
    `CASE WHEN is_deleted = 1 THEN ${trash.column} END ${trash.direction}, ` +
    `CASE WHEN is_deleted = 1 THEN rowid END ${trash.direction}, ` +
    'rowid ASC';
  const limit = options.limit;
  if (limit !== undefined && (!Number.isSafeInteger(limit) || limit < 0)) throw new Error(`invalid task list limit: ${String(limit)}`);
  const rows = await adapter.select(
    `SELECT ${TASK_COLUMNS} FROM entities WHERE ${where} ${order}${limit === undefined ? '' : ' LIMIT ?'}`,
    limit === undefined ? params : [...params, limit],
    selectOptions(options.supersede),
  );
  return rows.map(toTaskRecord);
}

export interface ListedTaskCounts {
  /** Live tasks not done. */
  readonly active: number;
  /** Live tasks done. */
  readonly done: number;
}

/** How many live tasks a listing with the same options holds, open and done apart (the order and limit play no part). */
export async function countListedTasks(adapter: SqlStatements, options: ListTasksOptions = {}): Promise<ListedTaskCounts> {
  const { where, params } = taskListWhere(options);
  const rows = await adapter.select(
    `SELECT COALESCE(SUM(t_is_done = 0), 0) AS active, COALESCE(SUM(t_is_done = 1), 0) AS done FROM entities WHERE ${where} AND is_deleted = 0`,
    params,
    selectOptions(options.supersede),
  );
  return { active: Number(rows[0]?.['active'] ?? 0), done: Number(rows[0]?.['done'] ?? 0) };
}

/** How many live tasks are done. */
export async function countDoneTasks(adapter: SqlStatements): Promise<number> {
  const rows = await adapter.select("SELECT COUNT(*) AS n FROM entities WHERE kind = 'task' AND t_is_done = 1 AND is_deleted = 0");
  const n = rows[0]?.['n'];
  return typeof n === 'number' ? n : 0;
}

// --- create and rename ------------------------------------------------------------------------

export interface NewTask {
  readonly text: string;
  readonly noteId?: string | null;
  readonly isPinned?: boolean;
}

/** Creates a live, not done task after every other live task. The text is stored untrimmed. */
export async function createTask(adapter: TransactionAccess, deviceId: string, input: NewTask): Promise<TaskRecord> {
  const text: unknown = input.text;
  assertTaskText(text);
  const noteId = input.noteId ?? null;
  const isPinned = input.isPinned === true;
  const { result } = await runInTransaction(adapter, async (tx) => {
    if (noteId !== null) await assertNoteAttachable(tx, noteId);
    const id = crypto.randomUUID();
    const now = Date.now();
    const localSeq = await tx.nextLocalSeq();
    const position = await nextPosition(tx, ALL_TASKS_SCOPE);
    await tx.execute(
      'INSERT INTO entities (id, kind, parent_id, body, t_is_done, is_pinned, is_deleted, created_at, updated_at, device_id, local_seq, position) ' +
        "VALUES (?, 'task', ?, ?, 0, ?, 0, ?, ?, ?, ?, ?)",
      [id, noteId, text, isPinned ? 1 : 0, now, now, deviceId, localSeq, position],
    );
    await upsertTaskFts(tx, id, text);
    tx.reportTasksChanged();
    const record: TaskRecord = {
      id,
      noteId,
      text,
      isDone: false,
      isPinned,
      isDeleted: false,
      createdAt: now,
      updatedAt: now,
      deviceId,
      localSeq,
      position,
      color: 'default',
    };
    return record;
  });
  return result;
}

/**
 * Sets a live task's text when it differs from the stored one. A blank text is refused like a
 * blank new task, before anything is written: a task never loses its text by a rename.
 */
export async function updateTaskText(adapter: TransactionAccess, deviceId: string, id: string, text: string): Promise<void> {
  assertTaskId(id);
  const value: unknown = text;
  assertTaskText(value);
  await runInTransaction(adapter, async (tx) => {
    const written = await writeSyncedRow(tx, deviceId, taskTarget(id), {
      form: 'read-first',
      columns: ['body AS text'],
      set: (row) => (row['text'] === value ? null : { sql: 'body = ?', params: [value] }),
    });
    if (written === null) return;
    await upsertTaskFts(tx, id, value);
    tx.reportTasksChanged();
  });
}

// --- single-task flags ------------------------------------------------------------------------

async function writeOneTask(
  adapter: TransactionAccess,
  deviceId: string,
  id: string,
  columns: readonly string[],
  decide: (row: Row) => SyncPayload | null,
): Promise<void> {
  assertTaskId(id);
  await runInTransaction(adapter, async (tx) => {
    const written = await writeSyncedRow(tx, deviceId, taskTarget(id), { form: 'read-first', columns, set: decide });
    if (written !== null) tx.reportTasksChanged();
  });
}

/** Done becomes not done and back; a trashed or missing task is left alone. */
export function toggleTask(adapter: TransactionAccess, deviceId: string, id: string): Promise<void> {
  return writeOneTask(adapter, deviceId, id, ['t_is_done AS is_done'], (row) => donePayload(row['is_done'] !== 1));
}

/** Pins a live task that is neither done nor pinned; its position stays as it was. */
export function pinTask(adapter: TransactionAccess, deviceId: string, id: string): Promise<void> {
  return writeOneTask(adapter, deviceId, id, ['is_pinned', 't_is_done AS is_done'], (row) =>
    row['is_done'] === 1 || row['is_pinned'] === 1 ? null : { sql: 'is_pinned = 1', params: [] },
  );
}

export function unpinTask(adapter: TransactionAccess, deviceId: string, id: string): Promise<void> {
  return writeOneTask(adapter, deviceId, id, ['is_pinned'], (row) =>
    row['is_pinned'] === 1 ? { sql: 'is_pinned = 0', params: [] } : null,
  );
}

/** Attaches a live task to a live note, or detaches it with null. */
export async function setTaskNote(adapter: TransactionAccess, deviceId: string, id: string, noteId: string | null): Promise<void> {
  assertTaskId(id);
  await runInTransaction(adapter, async (tx) => {
    if (noteId !== null) await assertNoteAttachable(tx, noteId);
    const written = await writeSyncedRow(tx, deviceId, taskTarget(id), {
      form: 'read-first',
      columns: ['parent_id AS note_id'],
      set: (row) => ((row['note_id'] ?? null) === noteId ? null : { sql: 'parent_id = ?', params: [noteId] }),
    });
    if (written !== null) tx.reportTasksChanged();
  });
}

/** Moves a pinned task between two pinned neighbours (either may be null). */
export async function moveTask(
  adapter: TransactionAccess,
  deviceId: string,
  id: string,
  beforeId: string | null,
  afterId: string | null,
): Promise<void> {
  assertTaskId(id);
  await moveBetween(adapter, PINNED_TASKS_SCOPE, deviceId, id, beforeId, afterId, (tx) => tx.reportTasksChanged());
}

// --- several tasks ----------------------------------------------------------------------------

interface BulkWrite {
  /** Conditions added to the task's key, with their parameters. */
  readonly extra?: string;
  readonly extraParams?: readonly SqlValue[];
  readonly payload?: SyncPayload;
  readonly trash?: TrashMode;
}

/** Writes each live (or, for "restore", trashed) task with one time of the write; answers the ids written. */
async function writeTasks(tx: TransactionContext, deviceId: string, ids: readonly string[], write: BulkWrite): Promise<string[]> {
  for (const id of ids) assertTaskId(id);
  const extra = write.extra ?? '';
  return writeSyncedRows(
    tx,
    deviceId,
    { table: 'entities', where: extra === '' ? "kind = 'task'" : `kind = 'task' AND ${extra}`, params: write.extraParams ?? [], ids },
    { trash: write.trash ?? 'none', ...(write.payload === undefined ? {} : { set: write.payload }) },
  );
}

/** One transaction over the deduplicated ids that always reports a tasks change; nothing for no ids. */
async function bulkTasks(
  adapter: TransactionAccess,
  deviceId: string,
  ids: readonly string[],
  write: BulkWrite,
  before?: (tx: TransactionContext) => Promise<void>,
): Promise<void> {
  const unique = uniqueIds(ids);
  if (unique.length === 0) return;
  await runInTransaction(adapter, async (tx) => {
    if (before) await before(tx);
    await writeTasks(tx, deviceId, unique, write);
    tx.reportTasksChanged();
  });
}

/** Completes (unpinning) or reopens live tasks; tasks already in that state are not touched. */
export function setTasksDone(adapter: TransactionAccess, deviceId: string, ids: readonly string[], done: boolean): Promise<void> {
  return bulkTasks(adapter, deviceId, ids, { extra: 't_is_done <> ?', extraParams: [done ? 1 : 0], payload: donePayload(done) });
}

/** Pins the live tasks that are neither done nor pinned. */
export function pinTasks(adapter: TransactionAccess, deviceId: string, ids: readonly string[]): Promise<void> {
  return bulkTasks(adapter, deviceId, ids, { extra: 't_is_done = 0 AND is_pinned = 0', payload: { sql: 'is_pinned = 1', params: [] } });
}

export function unpinTasks(adapter: TransactionAccess, deviceId: string, ids: readonly string[]): Promise<void> {
  return bulkTasks(adapter, deviceId, ids, { extra: 'is_pinned = 1', payload: { sql: 'is_pinned = 0', params: [] } });
}

/** Attaches live tasks to a live note, or detaches them with null. */
export function setTasksNotes(adapter: TransactionAccess, deviceId: string, ids: readonly string[], noteId: string | null): Promise<void> {
  return bulkTasks(adapter, deviceId, ids, { payload: { sql: 'parent_id = ?', params: [noteId] } }, async (tx) => {
    if (noteId !== null) await assertNoteAttachable(tx, noteId);
  });
}

export function softDeleteTasks(adapter: TransactionAccess, deviceId: string, ids: readonly string[]): Promise<void> {
  return bulkTasks(adapter, deviceId, ids, { trash: 'delete' });
}

export function softDeleteTask(adapter: TransactionAccess, deviceId: string, id: string): Promise<void> {
  return softDeleteTasks(adapter, deviceId, [id]);
}

export function restoreTasks(adapter: TransactionAccess, deviceId: string, ids: readonly string[]): Promise<void> {
  return bulkTasks(adapter, deviceId, ids, { trash: 'restore' });
}

export function restoreTask(adapter: TransactionAccess, deviceId: string, id: string): Promise<void> {
  return restoreTasks(adapter, deviceId, [id]);
}

/** Colours live tasks; a tasks change is reported when any row changed. */
export async function setTasksColor(
  adapter: TransactionAccess,
  deviceId: string,
  ids: readonly string[],
  colorKey: ColorKey,
): Promise<void> {
  const unique = uniqueIds(ids);
  if (unique.length === 0) return;
  await runInTransaction(adapter, async (tx) => {
    const changed = await setEntitiesColor(tx, deviceId, 'task', unique, colorKey);
    if (changed.length > 0) tx.reportTasksChanged();
  });
}

/**
 * Moves every live done task (of one note, when given) to the trash; answers how many. Nothing is
 * reported when there was none.
 */
export async function clearDoneTasks(adapter: TransactionAccess, deviceId: string, noteId?: string | null): Promise<number> {
  const { result } = await runInTransaction(adapter, async (tx) => {
    const byNote = noteId !== undefined && noteId !== null;
    const rows = await tx.select(
      `SELECT id FROM entities WHERE kind = 'task' AND ${byNote ? 'parent_id = ? AND ' : ''}t_is_done = 1 AND is_deleted = 0`,
      byNote ? [noteId] : [],
    );
    const ids = rows.map((row) => row['id']).filter((id): id is string => typeof id === 'string');
    if (ids.length === 0) return 0;
    await writeTasks(tx, deviceId, ids, { trash: 'delete' });
    tx.reportTasksChanged();
    return ids.length;
  });
  return result;
}
