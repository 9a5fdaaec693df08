// The pinned colours and colour names stores on the real host: each action and the lists it
// leaves, and a refused write keeping its message, passing the failure on and the last lists.

import { beforeEach, describe, expect, it } from 'vitest';
import { insertNoteRow } from '../../test/fixtures';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { createColorNamesStore } from './createColorNamesStore';
import { createPinnedColorsStore } from './createPinnedColorsStore';
import type { ColorNamesStore, PinnedColorsStore } from './types';

const DEVICE = 'device-a';
const host = setUpSqlHost({ each: true });

let main: HostAdapter;
let pinned: PinnedColorsStore;
let names: ColorNamesStore;

beforeEach(() => {
  main = host.adapter();
  pinned = createPinnedColorsStore(main, DEVICE);
  names = createColorNamesStore(main, DEVICE);
});

const pinnedKeys = () => pinned.getState().pinnedColors.map((row) => row.color);

describe('pinned colours store', () => {
  it.each<{ name: string; act: () => Promise<void>; want: string[] }>([
    { name: 'starts empty', act: () => pinned.loadPinnedColors(), want: [] },
    {
      name: 'pins at the end, in order',
      act: async () => {
        await pinned.pinColor('sky');
        await pinned.pinColor('moss');
      },
      want: ['sky', 'moss'],
    },
    {
      name: 'pinning a pinned colour moves it to the end',
      act: async () => {
        for (const key of ['sky', 'moss', 'plum', 'sky'] as const) await pinned.pinColor(key);
      },
      want: ['moss', 'plum', 'sky'],
    },
    {
      name: 'unpin takes it out; pinned again it comes back at the end',
      act: async () => {
        for (const key of ['sky', 'moss', 'plum'] as const) await pinned.pinColor(key);
        await pinned.unpinColor('sky');
        await pinned.unpinColor('gray');
        await pinned.pinColor('sky');
      },
      want: ['moss', 'plum', 'sky'],
    },
    {
      name: 'reorder between new neighbours',
      act: async () => {
        for (const key of ['sky', 'moss', 'plum'] as const) await pinned.pinColor(key);
        await pinned.reorderPinnedColor('plum', null, 'sky');
      },
      want: ['plum', 'sky', 'moss'],
    },
  ])('$name', async ({ act, want }) => {
    await act();
    expect(pinnedKeys()).toEqual(want);
    expect(pinned.getState()).toMatchObject({ isLoading: false, error: null });
  });

  it('lists the colours live notes carry', async () => {
    await insertNoteRow(main, { title: 'Plain' });
    const coloured = await insertNoteRow(main, { title: 'Coloured' });
    await main.execute("UPDATE entities SET color = 'teal' WHERE id = ?", [coloured]);
    await pinned.loadInUseColors();
    expect([...pinned.getState().inUseColors].sort()).toEqual(['default', 'teal']);
  });

  it('a refused write keeps its message, passes the failure on and keeps the last list', async () => {
    await pinned.pinColor('sky');
    await main.execute("CREATE TRIGGER refuse BEFORE INSERT ON pinned_colors BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    await expect(pinned.pinColor('moss')).rejects.toThrow(/disk is full/);
    expect(pinned.getState()).toMatchObject({ isLoading: false, error: expect.stringMatching(/disk is full/) });
    expect(pinnedKeys()).toEqual(['sky']);
    await pinned.loadPinnedColors();
    expect(pinned.getState().error).toBeNull();
  });
});

describe('colour names store', () => {
  it.each<{ name: string; act: () => Promise<void>; want: Record<string, string> }>([
    { name: 'starts with no names', act: () => names.loadColorNames(), want: {} },
    { name: 'a name is stored trimmed', act: () => names.setName('sky', '  Ocean '), want: { sky: 'Ocean' } },
    {
      name: 'a blank name brings the built-in one back',
      act: async () => {
        await names.setName('sky', 'Ocean');
        await names.setName('sky', '   ');
      },
      want: {},
    },
    {
      name: 'reset and rename again',
      act: async () => {
        await names.setName('sky', 'Ocean');
        await names.setName('moss', 'Forest');
        await names.resetName('sky');
        await names.setName('moss', 'Fern');
      },
      want: { moss: 'Fern' },
    },
  ])('$name', async ({ act, want }) => {
    await act();
    expect(names.getState().displayNames).toEqual(want);
    // What another store reads from the database is the same.
    const fresh = createColorNamesStore(main, DEVICE);
    await fresh.loadColorNames();
    expect(fresh.getState().displayNames).toEqual(want);
  });
});
