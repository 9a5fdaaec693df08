import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Row } from '../../platform/adapter/types';
import { freshId, insertNoteRow, recordEvents } from '../../test/fixtures';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { onCommittedChanges, type CommittedChanges } from '../db/transaction';
import { listColorNames, tombstoneColorName, writeColorName } from './colorNamesRepository';
import { listNoteColorsInUse, listPinnedColors, movePinnedColor, pinColorAtEnd, tombstonePinnedColor } from './pinnedColorsRepository';

const DEVICE = 'device-colors';
const EVENTS = ['notes-changed', 'tags-changed', 'tasks-changed', 'entities-changed'];

const host = setUpSqlHost();
let main: HostAdapter;
let otherWindowHeard: { name: string; payload: unknown }[];
const committed: CommittedChanges[] = [];

beforeAll(() => {
  main = host.adapter('main');
  otherWindowHeard = recordEvents(host.adapter('drawing-other'), EVENTS);
  onCommittedChanges(main, (changes) => committed.push(changes));
});
beforeEach(async () => {
  await main.execute('DELETE FROM pinned_colors');
  await main.execute('DELETE FROM color_names');
});

// Colour writes report nothing: no window is told, and the page's own listeners hear only empty
// change sets.
afterEach(() => {
  expect(main.sentEvents).toEqual([]);
  expect(otherWindowHeard).toEqual([]);
  for (const changes of committed) expect(changes).toEqual({});
  committed.length = 0;
});

async function rowOf(table: 'pinned_colors' | 'color_names', color: string): Promise<Row | undefined> {
  const rows = await main.select(`SELECT * FROM ${table} WHERE color = ?`, [color]);
  expect(rows.length).toBeLessThanOrEqual(1);
  return rows[0];
}

const pinnedOrder = async () => (await listPinnedColors(main)).map((p) => [p.color, p.position]);

describe('pinned colours', () => {
  it('pinning an already pinned colour moves it to the end', async () => {
    await pinColorAtEnd(main, DEVICE, 'sky');
    await pinColorAtEnd(main, DEVICE, 'moss');
    await pinColorAtEnd(main, DEVICE, 'sky');
    expect(await pinnedOrder()).toEqual([
      ['moss', 2000],
      ['sky', 3000],
    ]);
    expect(await listPinnedColors(main)).toEqual([
      expect.objectContaining({ color: 'moss', deviceId: DEVICE, isDeleted: false }),
      expect.objectContaining({ color: 'sky', deviceId: DEVICE, isDeleted: false }),
    ]);
  });

  it('unpinning tombstones the row; pinning again revives the same row at the end', async () => {
    await pinColorAtEnd(main, DEVICE, 'sky');
    await pinColorAtEnd(main, DEVICE, 'moss');
    const first = await rowOf('pinned_colors', 'sky');

    await tombstonePinnedColor(main, DEVICE, 'sky');
    const tombstone = await rowOf('pinned_colors', 'sky');
    expect(tombstone).toMatchObject({ is_deleted: 1, position: 1000 });
    expect(typeof tombstone?.['deleted_at']).toBe('number');
    expect(tombstone?.['local_seq']).toBeGreaterThan(first?.['local_seq'] as number);
    expect(await pinnedOrder()).toEqual([['moss', 2000]]);

    // Unpinning again, or unpinning a colour never pinned, writes nothing.
    await tombstonePinnedColor(main, DEVICE, 'sky');
    await tombstonePinnedColor(main, DEVICE, 'plum');
    expect(await rowOf('pinned_colors', 'sky')).toEqual(tombstone);
    expect(await rowOf('pinned_colors', 'plum')).toBeUndefined();

    await pinColorAtEnd(main, 'device-2', 'sky');
    const revived = await rowOf('pinned_colors', 'sky');
    expect(revived).toMatchObject({
      is_deleted: 0,
      deleted_at: null,
      position: 3000,
      created_at: first?.['created_at'],
      device_id: 'device-2',
    });
    expect(revived?.['local_seq']).toBeGreaterThan(tombstone?.['local_seq'] as number);
  });

  it('a new pin goes after the largest live position, ignoring tombstones', async () => {
    for (const color of ['sky', 'moss', 'plum'] as const) await pinColorAtEnd(main, DEVICE, color);
    await tombstonePinnedColor(main, DEVICE, 'plum');
    await pinColorAtEnd(main, DEVICE, 'coral');
    expect(await pinnedOrder()).toEqual([
      ['sky', 1000],
      ['moss', 2000],
      ['coral', 3000],
    ]);
  });

  it('moves a colour between, before and after its pinned neighbours', async () => {
    for (const color of ['sky', 'moss', 'plum', 'coral'] as const) await pinColorAtEnd(main, DEVICE, color);
    await movePinnedColor(main, DEVICE, 'coral', 'sky', 'moss');
    expect((await listPinnedColors(main)).map((p) => p.color)).toEqual(['sky', 'coral', 'moss', 'plum']);
    await movePinnedColor(main, DEVICE, 'plum', null, 'sky');
    expect((await listPinnedColors(main)).map((p) => p.color)).toEqual(['plum', 'sky', 'coral', 'moss']);
    await movePinnedColor(main, DEVICE, 'plum', 'moss', null);
    expect((await listPinnedColors(main)).map((p) => p.color)).toEqual(['sky', 'coral', 'moss', 'plum']);
    // No neighbours: nothing moves.
    const before = await pinnedOrder();
    await movePinnedColor(main, DEVICE, 'sky', null, null);
    expect(await pinnedOrder()).toEqual(before);
  });

  it('neighbours with no room between them renumber the pinned colours first', async () => {
    for (const color of ['sky', 'moss', 'plum'] as const) await pinColorAtEnd(main, DEVICE, color);
    await main.execute("UPDATE pinned_colors SET position = 1001 WHERE color = 'moss'");
    await movePinnedColor(main, DEVICE, 'plum', 'sky', 'moss');
    expect(await pinnedOrder()).toEqual([
      ['sky', 1000],
      ['plum', 1500],
      ['moss', 2000],
    ]);
  });
});

describe('colours in use', () => {
  it('counts notes outside the trash only, archived notes and conflict copies included', async () => {
    const note = async (color: string, fields: { archived?: boolean; trashed?: boolean; conflictCopy?: boolean } = {}) => {
      const id = await insertNoteRow(main, { archived: fields.archived });
      await main.execute('UPDATE entities SET color = ?, is_deleted = ?, deleted_at = ?, is_conflict_copy = ? WHERE id = ?', [
        color,
        fields.trashed ? 1 : 0,
        fields.trashed ? 1 : null,
        fields.conflictCopy ? 1 : 0,
        id,
      ]);
    };
    await note('sky');
    await note('sky');
    await note('coral', { archived: true });
    await note('teal', { conflictCopy: true });
    await note('default');
    await note('plum', { trashed: true });
    await main.execute(
      "INSERT INTO entities (id, kind, body, color, t_is_done, created_at, updated_at, device_id, local_seq) VALUES (?, 'task', 'task', 'mint', 0, 1, 1, 'x', 0)",
      [freshId('task')],
    );
    await main.execute(
      "INSERT INTO entities (id, kind, title, color, d_has_backdrop, d_background, d_width, d_height, d_origin, created_at, updated_at, device_id, local_seq) VALUES (?, 'drawing', 'd', 'lilac', 0, 'plain', 10, 10, 'blank', 1, 1, 'x', 0)",
      [freshId('drawing')],
    );
    expect((await listNoteColorsInUse(main)).sort()).toEqual(['coral', 'default', 'sky', 'teal']);
  });
});

describe('colour names', () => {
  it('stores the trimmed name, and the same name again still takes new stamps', async () => {
    await writeColorName(main, DEVICE, 'sky', '  Ocean  ');
    const first = await rowOf('color_names', 'sky');
    expect(first).toMatchObject({ display_name: 'Ocean', is_deleted: 0, device_id: DEVICE });
    expect(first?.['created_at']).toBe(first?.['updated_at']);

    await writeColorName(main, 'device-2', 'sky', 'Ocean');
    const again = await rowOf('color_names', 'sky');
    expect(again).toMatchObject({ display_name: 'Ocean', created_at: first?.['created_at'], device_id: 'device-2' });
    expect(again?.['local_seq']).toBeGreaterThan(first?.['local_seq'] as number);
  });

  it.each([[''], ['   '], ['\t\n']])('the blank name %j resets to the built-in name; a new name revives the row', async (blank) => {
    await writeColorName(main, DEVICE, 'moss', 'Forest');
    const named = await rowOf('color_names', 'moss');
    await writeColorName(main, DEVICE, 'moss', blank);
    const reset = await rowOf('color_names', 'moss');
    expect(reset).toMatchObject({ is_deleted: 1, display_name: 'Forest' });
    expect(typeof reset?.['deleted_at']).toBe('number');
    expect(await listColorNames(main)).toEqual([]);

    await writeColorName(main, DEVICE, 'moss', 'Fern');
    expect(await rowOf('color_names', 'moss')).toMatchObject({
      is_deleted: 0,
      deleted_at: null,
      display_name: 'Fern',
      created_at: named?.['created_at'],
    });
    expect(await listColorNames(main)).toEqual([expect.objectContaining({ color: 'moss', displayName: 'Fern', isDeleted: false })]);
  });

  it('resetting a colour without a name writes nothing', async () => {
    await tombstoneColorName(main, DEVICE, 'gray');
    await writeColorName(main, DEVICE, 'gray', '  ');
    expect(await rowOf('color_names', 'gray')).toBeUndefined();
    await writeColorName(main, DEVICE, 'gray', 'Stone');
    await tombstoneColorName(main, DEVICE, 'gray');
    const tombstone = await rowOf('color_names', 'gray');
    await tombstoneColorName(main, DEVICE, 'gray');
    expect(await rowOf('color_names', 'gray')).toEqual(tombstone);
  });

  it('lists live names by key, not in the colour order', async () => {
    await writeColorName(main, DEVICE, 'gray', 'Stone');
    await writeColorName(main, DEVICE, 'default', 'Paper');
    await writeColorName(main, DEVICE, 'coral', 'Reef');
    await writeColorName(main, DEVICE, 'sky', 'Gone');
    await tombstoneColorName(main, DEVICE, 'sky');
    expect((await listColorNames(main)).map((n) => [n.color, n.displayName])).toEqual([
      ['coral', 'Reef'],
      ['default', 'Paper'],
      ['gray', 'Stone'],
    ]);
  });

  it('a name is a bound value: quotes and SQL text are stored as written', async () => {
    const name = "Sky'); DROP TABLE color_names; --";
    await writeColorName(main, DEVICE, 'sky', name);
    expect((await listColorNames(main)).map((n) => n.displayName)).toEqual([name]);
  });
});
