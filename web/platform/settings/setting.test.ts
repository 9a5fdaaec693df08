// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SqlJsPlatformAdapter } from '../adapter/sqlJs';
import {
  batchOpenWarningSetting,
  drawingsGalleryZoomSetting,
  maxMountedEditorsSetting,
  maxSatelliteWindowsSetting,
  micaEffectTypeSetting,
  micaEnabledSetting,
  noteBodyLinesSetting,
  notesOrderSetting,
  readCapturePermission,
  readEditorWidthPx,
  readTrayEnabled,
  tabsEnabledSetting,
  tasksEnabledSetting,
  tasksOrderSetting,
  viewModeSetting,
  weekStartSetting,
  windowsEnabledSetting,
  writeCapturePermission,
} from './keys';
import { createBooleanSetting, type Setting } from './setting';

const adapter = new SqlJsPlatformAdapter();

afterEach(() => {
  window.localStorage.clear();
  vi.restoreAllMocks();
});

function readWith<T>(setting: Setting<T>, stored: string | null): T {
  if (stored === null) window.localStorage.removeItem(setting.storageKey);
  else window.localStorage.setItem(setting.storageKey, stored);
  return setting.get(adapter);
}

describe('reading stored settings', () => {
  it.each<[string, Setting<unknown>, string | null, unknown]>([
    ['max windows absent', maxSatelliteWindowsSetting, null, 10],
    ['max windows 0 clamps up', maxSatelliteWindowsSetting, '0', 1],
    ['max windows 999 clamps down', maxSatelliteWindowsSetting, '999', 50],
    ['max windows not a number', maxSatelliteWindowsSetting, 'abc', 10],
    ['max windows leading digits', maxSatelliteWindowsSetting, '12px', 12],
    ['max windows negative', maxSatelliteWindowsSetting, '-3', 1],
    ['mounted editors below range', maxMountedEditorsSetting, '2', 4],
    ['mounted editors absent', maxMountedEditorsSetting, null, 20],
    ['batch warning above range', batchOpenWarningSetting, '500', 100],
    ['body lines 0 reads the default', noteBodyLinesSetting, '0', 5],
    ['body lines 99 reads the default', noteBodyLinesSetting, '99', 5],
    ['body lines in range', noteBodyLinesSetting, '7', 7],
    ['body lines not a number', noteBodyLinesSetting, 'many', 5],
    ['boolean absent takes the default true', tasksEnabledSetting, null, true],
    ['boolean absent takes the default false', tabsEnabledSetting, null, false],
    ['boolean "1" reads on', tabsEnabledSetting, '1', true],
    ['boolean "TRUE" reads off', tabsEnabledSetting, 'TRUE', false],
    ['boolean "false" reads off', tasksEnabledSetting, 'false', false],
    ['mica "1" reads off', micaEnabledSetting, '1', false],
    ['mica "true" reads on', micaEnabledSetting, 'true', true],
    ['mica effect unknown', micaEffectTypeSetting, 'blur', 'mica'],
    ['mica effect acrylic', micaEffectTypeSetting, 'acrylic', 'acrylic'],
    ['view mode anything but list', viewModeSetting, 'cards', 'grid'],
    ['view mode list', viewModeSetting, 'list', 'list'],
    ['week start Sunday in another case', weekStartSetting, 'Sunday', 'monday'],
    ['gallery zoom unknown', drawingsGalleryZoomSetting, 'huge', 'medium'],
    ['windows on (not Android)', windowsEnabledSetting, 'true', true],
    ['order absent', notesOrderSetting, null, { sortBy: null, sortDirection: null, groupBy: 'none' }],
    ['order not JSON', notesOrderSetting, '{sortBy', { sortBy: null, sortDirection: null, groupBy: 'none' }],
    ['order JSON that is no object', notesOrderSetting, '[1,2]', { sortBy: null, sortDirection: null, groupBy: 'none' }],
    [
      'order with an unknown direction',
      notesOrderSetting,
      '{"sortBy":"title","sortDirection":"up"}',
      { sortBy: 'title', sortDirection: null, groupBy: 'none' },
    ],
    [
      'tasks order refuses relevance',
      tasksOrderSetting,
      '{"sortBy":"relevance","sortDirection":"desc","groupBy":"week"}',
      { sortBy: null, sortDirection: 'desc', groupBy: 'week' },
    ],
    [
      'sort field compared exactly',
      notesOrderSetting,
      '{"sortBy":"Title","sortDirection":"asc","groupBy":"year"}',
      { sortBy: null, sortDirection: 'asc', groupBy: 'none' },
    ],
  ])('%s', (_name, setting, stored, expected) => {
    expect(readWith(setting, stored)).toEqual(expected);
  });
});

describe('writing settings', () => {
  it.each<[string, Setting<never>, unknown, string]>([
    ['a number is clamped and written as decimal text', maxSatelliteWindowsSetting as unknown as Setting<never>, 0, '1'],
    ['body lines 99 are stored as 50', noteBodyLinesSetting as unknown as Setting<never>, 99, '50'],
    ['a boolean is stored as text', tabsEnabledSetting as unknown as Setting<never>, true, 'true'],
    [
      'an order keeps exactly three keys in order',
      notesOrderSetting as unknown as Setting<never>,
      { groupBy: 'day', sortDirection: 'desc', sortBy: 'updated_at', extra: 1 },
      '{"sortBy":"updated_at","sortDirection":"desc","groupBy":"day"}',
    ],
  ])('%s', (_name, setting, value, stored) => {
    setting.set(adapter, value as never);
    expect(window.localStorage.getItem(setting.storageKey)).toBe(stored);
  });

  it('tells this page through the change event and other pages through the storage event', () => {
    const listener = vi.fn();
    const unsubscribe = tabsEnabledSetting.subscribe(listener);
    tabsEnabledSetting.set(adapter, true); // this page: the custom event
    window.dispatchEvent(new StorageEvent('storage', { key: 'kelpa:tabs-enabled' })); // another page wrote it
    window.dispatchEvent(new StorageEvent('storage', { key: 'kelpa:sidebar-hidden' })); // another key
    expect(listener).toHaveBeenCalledTimes(2);
    unsubscribe();
    tabsEnabledSetting.set(adapter, false);
    window.dispatchEvent(new StorageEvent('storage', { key: 'kelpa:tabs-enabled' }));
    expect(listener).toHaveBeenCalledTimes(2);
  });

  it('names change events after the key', () => {
    const setting = createBooleanSetting({ storageKey: 'kelpa:x', changeEvent: 'kelpa:x-change', defaultValue: false });
    const listener = vi.fn();
    window.addEventListener('kelpa:x-change', listener);
    setting.set(adapter, true);
    window.removeEventListener('kelpa:x-change', listener);
    expect(listener).toHaveBeenCalledOnce();
    expect(tabsEnabledSetting.changeEvent).toBe('kelpa:tabs-enabled-change');
  });
});

describe('plain keys', () => {
  it.each<[string | null, number | null]>([
    [null, null],
    ['640', 640],
    ['640.5', 640.5],
    ['0', null],
    ['-20', null],
    ['wide', null],
    ['Infinity', null],
    ['', null],
  ])('editor width %j reads %j', (stored, expected) => {
    if (stored !== null) window.localStorage.setItem('kelpa:editor-width-px', stored);
    expect(readEditorWidthPx(adapter)).toBe(expected);
  });

  it.each<[string | null, boolean]>([
    [null, false],
    ['true', true],
    ['1', false],
    ['false', false],
  ])('tray %j reads %j', (stored, expected) => {
    if (stored !== null) window.localStorage.setItem('kelpa:tray-enabled', stored);
    expect(readTrayEnabled(adapter)).toBe(expected);
  });

  it('capture permission: other texts read unknown and writing unknown removes the key', () => {
    window.localStorage.setItem('kelpa:capture-permission', 'maybe');
    expect(readCapturePermission(adapter)).toBe('unknown');
    writeCapturePermission(adapter, 'denied');
    expect(readCapturePermission(adapter)).toBe('denied');
    writeCapturePermission(adapter, 'unknown');
    expect(window.localStorage.getItem('kelpa:capture-permission')).toBeNull();
  });
});
