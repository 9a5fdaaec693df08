import { beforeAll, describe, expect, it, vi } from 'vitest';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { onEntitiesChanged, type EntitiesChangedPayload } from '../db/changeEvents';
import type { ColorKey } from '../colors/colorKeys';
import { defaultDrawingTitle } from './records';
import { renameDrawing, setDrawingColor, setDrawingsArchived, setDrawingsColor, setDrawingsPinned } from './properties';
import { searchDrawings } from './query';
import { readDrawing } from './repository';
import { softDeleteDrawings } from './trashCascade';
import { DEVICE, createCapture, newId, titleFts } from './testSupport';

const host = setUpSqlHost();
let main: HostAdapter;

beforeAll(() => {
  main = host.adapter('main');
});

async function flags(id: string) {
  const rows = await main.select('SELECT is_pinned, is_archived, archived_at, local_seq FROM entities WHERE id = ?', [id]);
  return rows[0];
}

describe('pin and archive', () => {
  it.each([
    ['pinning a live drawing', { pinned: false, archived: false }, 'pin', true, { is_pinned: 1, is_archived: 0 }],
    [
      'pinning an archived drawing unarchives it',
      { pinned: false, archived: true },
      'pin',
      true,
      { is_pinned: 1, is_archived: 0, archived_at: null },
    ],
    ['unpinning', { pinned: true, archived: false }, 'pin', false, { is_pinned: 0, is_archived: 0 }],
    ['archiving a pinned drawing unpins it', { pinned: true, archived: false }, 'archive', true, { is_pinned: 0, is_archived: 1 }],
    ['unarchiving', { pinned: false, archived: true }, 'archive', false, { is_pinned: 0, is_archived: 0, archived_at: null }],
  ] as const)('%s', async (_name, start, action, on, expected) => {
    const { id } = await createCapture(main);
    if (start.pinned) await setDrawingsPinned(main, DEVICE, [id], true);
    if (start.archived) await setDrawingsArchived(main, DEVICE, [id], true);
    const changed =
      action === 'pin' ? await setDrawingsPinned(main, DEVICE, [id, id], on) : await setDrawingsArchived(main, DEVICE, [id], on);
    expect(changed).toEqual([id]);
    expect(await flags(id)).toMatchObject(expected);
  });

  it('keeps the archive time of a drawing archived twice', async () => {
    const { id } = await createCapture(main);
    await setDrawingsArchived(main, DEVICE, [id], true);
    const first = (await flags(id))?.['archived_at'];
    expect(typeof first).toBe('number');
    // The clock moves on, so a second archive time would differ from the first.
    await vi.waitFor(() => expect(Date.now()).toBeGreaterThan(first as number));
    await setDrawingsArchived(main, DEVICE, [id], true);
    expect((await flags(id))?.['archived_at']).toBe(first);
  });

  it('leaves trashed and unknown drawings alone', async () => {
    const { id } = await createCapture(main);
    await softDeleteDrawings(main, DEVICE, [id]);
    const before = await flags(id);
    expect(await setDrawingsPinned(main, DEVICE, [id, newId()], true)).toEqual([]);
    expect(await setDrawingsArchived(main, DEVICE, [id], true)).toEqual([]);
    expect(await flags(id)).toEqual(before);
    expect(await setDrawingsPinned(main, DEVICE, [], true)).toEqual([]);
  });
});

describe('colour', () => {
  it('colours live drawings only and refuses an unknown colour', async () => {
    const a = await createCapture(main);
    const b = await createCapture(main);
    await softDeleteDrawings(main, DEVICE, [b.id]);
    expect(await setDrawingsColor(main, DEVICE, [a.id, b.id], 'moss')).toEqual([a.id]);
    expect((await readDrawing(main, a.id))?.color).toBe('moss');
    expect((await readDrawing(main, b.id))?.color).toBe('default');
    expect(await setDrawingColor(main, DEVICE, a.id, 'sky')).toBe(true);
    expect(await setDrawingColor(main, DEVICE, b.id, 'sky')).toBe(false);
    await expect(setDrawingsColor(main, DEVICE, [a.id], 'ultraviolet' as ColorKey)).rejects.toThrow(
      'domain/drawingProperties: unknown colour "ultraviolet"',
    );
    expect((await readDrawing(main, a.id))?.color).toBe('sky');
  });
});

describe('rename', () => {
  it('writes a trimmed title and keeps the title index in step', async () => {
    const drawing = await createCapture(main);
    expect(await renameDrawing(main, DEVICE, drawing.id, '  Harbour plan  ')).toBe(true);
    const renamed = await readDrawing(main, drawing.id);
    expect(renamed?.title).toBe('Harbour plan');
    expect(await titleFts(main, drawing.id)).toEqual(['Harbour plan']);
    const found = await searchDrawings(main, { view: 'drawings', queryText: 'harbour', titleOnly: true });
    expect(found.map((d) => d.id)).toContain(drawing.id);

    // The same text again writes nothing.
    expect(await renameDrawing(main, DEVICE, drawing.id, 'Harbour plan ')).toBe(false);
    expect((await readDrawing(main, drawing.id))?.localSeq).toBe(renamed?.localSeq);
  });

  it('gives a blank title back the default title of the creation time', async () => {
    const drawing = await createCapture(main);
    await renameDrawing(main, DEVICE, drawing.id, 'Temporary');
    expect(await renameDrawing(main, DEVICE, drawing.id, ' \t ')).toBe(true);
    expect((await readDrawing(main, drawing.id))?.title).toBe(defaultDrawingTitle(drawing.createdAt));
    expect(await titleFts(main, drawing.id)).toEqual([defaultDrawingTitle(drawing.createdAt)]);
  });

  it('does not rename a drawing in the trash, and refuses a title that is not text', async () => {
    const drawing = await createCapture(main);
    await softDeleteDrawings(main, DEVICE, [drawing.id]);
    expect(await renameDrawing(main, DEVICE, drawing.id, 'New')).toBe(false);
    expect((await readDrawing(main, drawing.id))?.title).toBe(drawing.title);
    await expect(renameDrawing(main, DEVICE, drawing.id, null as unknown as string)).rejects.toThrow(/^domain\/drawingProperties: /);
  });
});

it('reports pin and archive as membership, colour and rename as modified', async () => {
  const other = host.adapter(`drawing-${newId()}`);
  const received: EntitiesChangedPayload[] = [];
  const stop = onEntitiesChanged(other, (payload) => received.push(payload));
  try {
    const { id } = await createCapture(main);
    received.length = 0;
    await setDrawingsPinned(main, DEVICE, [id], true);
    await setDrawingsArchived(main, DEVICE, [id], true);
    await setDrawingsColor(main, DEVICE, [id], 'teal');
    await renameDrawing(main, DEVICE, id, 'Renamed');
    await renameDrawing(main, DEVICE, id, 'Renamed');
    expect(received.map((p) => p.changes)).toEqual([
      [{ kind: 'drawing', id, change: 'membership' }],
      [{ kind: 'drawing', id, change: 'membership' }],
      [{ kind: 'drawing', id, change: 'modified' }],
      [{ kind: 'drawing', id, change: 'modified' }],
    ]);
  } finally {
    stop();
  }
});
