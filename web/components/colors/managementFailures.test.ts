// Failed writes of the tags and colours pages on the real host: the database refuses them (a
// trigger), the page shows the red failure notification with its title, the lists show what is
// stored, and no rejection is left unhandled.

import { notifications } from '@mantine/notifications';
import i18next from 'i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { pinColorAtEnd, writeColorName } from '../../domain/colors';
import { insertTag, setTagPinned } from '../../feature/tags';
import { translationResources } from '../../locales';
import { createColorNamesStore, createPinnedColorsStore, type ColorNamesStore, type PinnedColorsStore } from '../../stores/colors-store';
import { createTagsStore, type TagsStore } from '../../stores/tags-store';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { tagActions, type TagActions } from '../tags/useTagActions';
import { colorActions, type ColorActions } from './useColorActions';

const DEVICE = 'device-a';
const host = setUpSqlHost({ each: true });
const i18n = i18next.createInstance();

beforeAll(async () => {
  await i18n.init({ ...translationResources, lng: 'en' });
});
const t = (key: string) => i18n.t(key);

let unhandled: unknown[];
const onUnhandled = (reason: unknown) => unhandled.push(reason);

beforeEach(() => {
  unhandled = [];
  process.on('unhandledRejection', onUnhandled);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  process.off('unhandledRejection', onUnhandled);
  vi.restoreAllMocks();
});

/** Makes the database refuse every write to the table, as a full disk would. */
async function refuseWrites(main: HostAdapter, table: string): Promise<void> {
  for (const when of ['INSERT', 'UPDATE', 'DELETE']) {
    await main.execute(
      `CREATE TRIGGER refuse_${table}_${when.toLowerCase()} BEFORE ${when} ON ${table} BEGIN SELECT RAISE(ABORT, 'disk is full'); END`,
    );
  }
}

/**
 * Waits until the notification shows and the page has done all it will about the failure: any
 * other notification or rejection has come by then.
 */
async function shownTitles(show: { mock: { calls: unknown[][] } }): Promise<string[]> {
  await vi.waitFor(() => expect(show).toHaveBeenCalled());
  await host.settled();
  return show.mock.calls.map((call: unknown[]) => {
    const shown = call[0] as { color?: string; title: { props: { request: { title: string; message: string } } } };
    expect(shown.color).toBe('red');
    expect(shown.title.props.request.message).toContain('disk is full');
    return shown.title.props.request.title;
  });
}

describe('colours page failures', () => {
  let pinned: PinnedColorsStore;
  let names: ColorNamesStore;
  let actions: ColorActions;

  beforeEach(async () => {
    const main = host.adapter();
    await pinColorAtEnd(main, DEVICE, 'sky');
    await pinColorAtEnd(main, DEVICE, 'moss');
    await writeColorName(main, DEVICE, 'sky', 'Ocean');
    pinned = createPinnedColorsStore(main, DEVICE);
    names = createColorNamesStore(main, DEVICE);
    await pinned.loadPinnedColors();
    await names.loadColorNames();
    await refuseWrites(main, 'pinned_colors');
    await refuseWrites(main, 'color_names');
    actions = colorActions(pinned, names, t);
  });

  it.each<{ name: string; act: () => void; title: string }>([
    { name: 'pin', act: () => actions.pin('plum'), title: 'Failed to pin the color' },
    { name: 'unpin', act: () => actions.unpin('sky'), title: 'Failed to unpin the color' },
    { name: 'reorder', act: () => actions.reorder('moss', null, 'sky'), title: 'Failed to move the color' },
    { name: 'rename', act: () => actions.rename('sky', 'Sea'), title: 'Failed to rename the color' },
  ])('$name', async ({ act: run, title }) => {
    const show = vi.spyOn(notifications, 'show').mockReturnValue('n');
    await run();
    expect(await shownTitles(show)).toEqual([title]);
    await vi.waitFor(() => expect(pinned.getState().isLoading || names.getState().isLoading).toBe(false));
    expect(pinned.getState().pinnedColors.map((row) => row.color)).toEqual(['sky', 'moss']);
    expect(names.getState().displayNames).toEqual({ sky: 'Ocean' });
    expect(unhandled).toEqual([]);
  });
});

describe('tags page failures', () => {
  let store: TagsStore;
  let actions: TagActions;

  beforeEach(async () => {
    const main = host.adapter();
    const work = await insertTag(main, DEVICE, 'work');
    await insertTag(main, DEVICE, 'idea');
    await setTagPinned(main, DEVICE, work.id, true);
    store = createTagsStore(main, DEVICE);
    await store.loadManagementTags();
    await refuseWrites(main, 'tags');
    actions = tagActions(store, t);
  });

  const tagNamed = (name: string) => store.getState().managementTags.find((tag) => tag.name === name)!;

  it.each<{ name: string; act: () => Promise<void> | void; title: string }>([
    { name: 'rename', act: () => actions.rename(tagNamed('idea'), 'ideas'), title: 'Failed to rename the tag' },
    {
      name: 'merge',
      act: async () => {
        await store.renameTag(tagNamed('idea').id, 'Work');
        actions.confirmMerge();
      },
      title: 'Failed to merge the tags',
    },
    { name: 'pin', act: () => actions.togglePin(tagNamed('idea')), title: "Failed to change the tag's pinned state" },
  ])('$name', async ({ act: run, title }) => {
    const show = vi.spyOn(notifications, 'show').mockReturnValue('n');
    await run();
    expect(await shownTitles(show)).toEqual([title]);
    await vi.waitFor(() => expect(store.getState().isLoading).toBe(false));
    expect(store.getState().managementTags.map((tag) => [tag.name, tag.isPinned])).toEqual([
      ['work', true],
      ['idea', false],
    ]);
    expect(store.getState().pendingMerge).toBeNull();
    expect(unhandled).toEqual([]);
  });
});
