import { describe, expect, it } from 'vitest';
import { actionEntries } from './actionEntries';
import { presentAction } from './actionCatalog';
import { bulkActionsFor, faceOf, isActionAvailable, menuActionsFor, type ActionContext, type ActionItemState } from './entityActions';

const item = (over: Partial<ActionItemState> = {}): ActionItemState => ({
  isPinned: false,
  isInSecondState: false,
  isDeleted: false,
  isOpenAsTab: false,
  noteId: null,
  ...over,
});
const context = (over: Partial<ActionContext> = {}): ActionContext => ({
  manualOrderAvailable: false,
  tabsEnabled: false,
  windowsEnabled: false,
  windowsSupported: false,
  ...over,
});
const all: ActionContext = context({ manualOrderAvailable: true, tabsEnabled: true, windowsEnabled: true, windowsSupported: true });

describe('menuActionsFor', () => {
  it.each([
    ['a live note, nothing on', 'note', item(), context(), ['select', 'pin', 'archive', 'tags', 'color', 'openInNewPanel', 'delete']],
    [
      'a pinned note with manual order, tabs and windows',
      'note',
      item({ isPinned: true }),
      all,
      ['select', 'pin', 'moveUp', 'moveDown', 'archive', 'tags', 'color', 'openInNewPanel', 'openInTab', 'openInWindow', 'delete'],
    ],
    [
      'a note already open as a tab',
      'note',
      item({ isOpenAsTab: true }),
      context({ tabsEnabled: true }),
      ['select', 'pin', 'archive', 'tags', 'color', 'openInNewPanel', 'delete'],
    ],
    [
      'windows on but not supported',
      'note',
      item(),
      context({ windowsEnabled: true }),
      ['select', 'pin', 'archive', 'tags', 'color', 'openInNewPanel', 'delete'],
    ],
    [
      'a deleted note',
      'note',
      item({ isDeleted: true, isPinned: true }),
      all,
      ['select', 'openInNewPanel', 'openInTab', 'openInWindow', 'restore', 'deleteForever'],
    ],
    [
      'a done task (no pin)',
      'task',
      item({ isInSecondState: true }),
      context(),
      ['select', 'rename', 'tags', 'color', 'attachToNote', 'delete'],
    ],
    [
      'an attached task',
      'task',
      item({ noteId: 'n1' }),
      context(),
      ['select', 'rename', 'pin', 'tags', 'color', 'attachToNote', 'detachFromNote', 'delete'],
    ],
    [
      'a drawing',
      'drawing',
      item(),
      all,
      ['select', 'rename', 'pin', 'archive', 'tags', 'color', 'openInTab', 'openInWindow', 'export', 'delete'],
    ],
  ] as const)('%s', (_name, kind, it, ctx, expected) => {
    expect(menuActionsFor(kind, 'menu', it, ctx)).toEqual(expected);
  });

  it('task rows carry only their inline actions, without select', () => {
    expect(menuActionsFor('task', 'row', item(), context())).toEqual(['rename', 'pin', 'archive', 'attachToNote', 'delete']);
  });
});

describe('bulkActionsFor', () => {
  it.each([
    ['no items', 'note', [], all, []],
    [
      'one pinned and one unpinned note: pin (both qualify)',
      'note',
      [item({ isPinned: true }), item()],
      context(),
      ['pin', 'archive', 'openInNewPanel', 'delete'],
    ],
    ['a deleted and a live note: neither restore nor delete', 'note', [item({ isDeleted: true }), item()], context(), ['openInNewPanel']],
    ['a deleted and a live note on the bulk bar without panels', 'drawing', [item({ isDeleted: true }), item()], context(), []],
    [
      'openInTab when any note is not yet a tab',
      'note',
      [item({ isOpenAsTab: true }), item()],
      context({ tabsEnabled: true }),
      ['pin', 'archive', 'openInNewPanel', 'openInTab', 'delete'],
    ],
    [
      'no openInTab when all are tabs',
      'note',
      [item({ isOpenAsTab: true }), item({ isOpenAsTab: true })],
      context({ tabsEnabled: true }),
      ['pin', 'archive', 'openInNewPanel', 'delete'],
    ],
    [
      'two deleted notes',
      'note',
      [item({ isDeleted: true }), item({ isDeleted: true })],
      context(),
      ['openInNewPanel', 'restore', 'deleteForever'],
    ],
    ['drawings: window opening is one at a time', 'drawing', [item(), item()], all, ['pin', 'archive', 'openInTab', 'delete']],
    [
      'a thousand live notes and a trashed one last: neither restore nor delete',
      'note',
      [...Array.from({ length: 1000 }, () => item()), item({ isDeleted: true })],
      context(),
      ['openInNewPanel'],
    ],
    [
      'a done and an active task: no pin',
      'task',
      [item({ isInSecondState: true }), item()],
      context(),
      ['archive', 'attachToNote', 'delete'],
    ],
  ] as const)('%s', (_name, kind, items, ctx, expected) => {
    expect(bulkActionsFor(kind, 'bulk', items, ctx)).toEqual(expected);
  });

  it('the menu of a multi-item selection leaves out single-item actions and moves', () => {
    expect(bulkActionsFor('note', 'menu', [item({ isPinned: true }), item({ isPinned: true })], all)).toEqual([
      'pin',
      'archive',
      'openInNewPanel',
      'openInTab',
      'openInWindow',
      'delete',
    ]);
  });
});

describe('presentation', () => {
  it.each([
    ['note', 'pin', faceOf([item({ isPinned: true }), item({ isPinned: true })]), 'actions.unpin', false, true],
    ['note', 'pin', faceOf([item({ isPinned: true }), item()]), 'actions.pin', false, false],
    ['note', 'archive', faceOf([item({ isInSecondState: true })]), 'actions.unarchive', false, false],
    ['task', 'archive', faceOf([item({ isInSecondState: true }), item({ isInSecondState: true })]), 'tasks.markActive', false, false],
    ['task', 'archive', faceOf([item({ isInSecondState: true }), item()]), 'tasks.bulkMarkDone', false, false],
    ['task', 'archive', faceOf([item()]), 'tasks.markDone', false, false],
    ['task', 'delete', faceOf([item({ isInSecondState: true }), item({ isInSecondState: true })]), 'tasks.clearDone', true, false],
    ['note', 'openInTab', faceOf([item(), item()]), 'actions.openInTabs', false, false],
    ['task', 'attachToNote', faceOf([item({ noteId: 'n' })]), 'tasks.attachToOtherNote', false, false],
  ] as const)('%s %s -> %s', (kind, action, face, labelKey, destructive, filled) => {
    const p = presentAction(kind, action, face);
    expect([p.labelKey, p.destructive, p.filled]).toEqual([labelKey, destructive, filled]);
  });

  it('deletes ask first except for tasks; clearing done tasks never asks', () => {
    const one = faceOf([item()]);
    const doneTwo = faceOf([item({ isInSecondState: true }), item({ isInSecondState: true })]);
    expect(presentAction('note', 'delete', one).confirmed).toBe(true);
    expect(presentAction('task', 'delete', one).confirmed).toBe(false);
    expect(presentAction('task', 'delete', doneTwo).confirmed).toBe(false);
    expect(presentAction('task', 'deleteForever', one).confirmed).toBe(true);
  });
});

describe('actionEntries', () => {
  it('leaves out actions without a handler and puts dividers between groups', () => {
    const run = () => {};
    const entries = actionEntries('note', ['select', 'pin', 'archive', 'tags', 'openInTab', 'delete'], faceOf([item()]), {
      select: { run },
      pin: { run },
      archive: { run },
      openInTab: { run },
      delete: { run },
    });
    expect(entries.map((e) => [e.id, e.dividerBefore])).toEqual([
      ['select', false],
      ['pin', true],
      ['archive', false],
      ['openInTab', true],
      ['delete', true],
    ]);
  });
});

it('isActionAvailable: moves need manual order and a pinned live item', () => {
  expect(isActionAvailable('note', 'moveUp', item({ isPinned: true }), context({ manualOrderAvailable: true }))).toBe(true);
  expect(isActionAvailable('note', 'moveUp', item({ isPinned: true }), context())).toBe(false);
  expect(isActionAvailable('note', 'moveUp', item({ isPinned: true, isDeleted: true }), context({ manualOrderAvailable: true }))).toBe(
    false,
  );
});
