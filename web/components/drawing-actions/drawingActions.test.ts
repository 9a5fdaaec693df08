import { describe, expect, it } from 'vitest';
import { actionEntries, bulkActionsFor, faceOf, menuActionsFor, type ActionContext, type MenuAction } from '../../domain/selection';
import type { Workspace } from '../../domain/workspace';
import type { DrawingRecord } from '../../stores/drawings-store';
import { drawingItemState, permanentDrawingTabs } from './drawingItemState';

const ref = (id: string) => ({ kind: 'drawing' as const, id });

const workspace: Workspace = {
  groups: [
    {
      id: 'g1',
      tabs: [ref('previewed'), ref('kept')],
      activeTabId: ref('kept'),
      previewTabId: ref('previewed'),
      history: { stack: [], cursor: 0 },
    },
    {
      id: 'g2',
      tabs: [{ kind: 'note', id: 'kept-note' }, ref('also')],
      activeTabId: ref('also'),
      previewTabId: null,
      history: { stack: [], cursor: 0 },
    },
  ],
  sizes: [0.5, 0.5],
  activeGroupId: 'g1',
};

function drawing(id: string, flags: Partial<Pick<DrawingRecord, 'isPinned' | 'isArchived' | 'isDeleted'>> = {}): DrawingRecord {
  return { id, isPinned: false, isArchived: false, isDeleted: false, ...flags } as DrawingRecord;
}

const everything: ActionContext = { manualOrderAvailable: false, tabsEnabled: true, windowsEnabled: true, windowsSupported: true };
const tabs = permanentDrawingTabs(workspace);

function menuOf(drawings: DrawingRecord[], context: ActionContext = everything): MenuAction[] {
  const states = drawings.map((d) => drawingItemState(d, tabs));
  return drawings.length === 1
    ? menuActionsFor('drawing', 'menu', states[0]!, context)
    : bulkActionsFor('drawing', 'menu', states, context);
}

describe('the drawing menu', () => {
  it('counts regular tabs as open and a preview tab as not', () => {
    expect([...tabs].sort()).toEqual(['also', 'kept']);
  });

  it.each<[string, DrawingRecord[], ActionContext, MenuAction[]]>([
    [
      'one live drawing in a preview tab',
      [drawing('previewed')],
      everything,
      ['select', 'rename', 'pin', 'archive', 'tags', 'color', 'openInTab', 'openInWindow', 'export', 'delete'],
    ],
    [
      'one live drawing already in a regular tab, windows off',
      [drawing('kept')],
      { ...everything, windowsEnabled: false },
      ['select', 'rename', 'pin', 'archive', 'tags', 'color', 'export', 'delete'],
    ],
    [
      'one drawing in the trash',
      [drawing('t', { isDeleted: true })],
      everything,
      ['select', 'openInTab', 'openInWindow', 'export', 'restore', 'deleteForever'],
    ],
    [
      'one live drawing in the browser, tabs off',
      [drawing('x')],
      { ...everything, tabsEnabled: false, windowsSupported: false },
      ['select', 'rename', 'pin', 'archive', 'tags', 'color', 'export', 'delete'],
    ],
    [
      'several live drawings, one of them already a tab',
      [drawing('kept'), drawing('x')],
      everything,
      ['pin', 'archive', 'openInTab', 'delete'],
    ],
    ['several drawings in regular tabs', [drawing('kept'), drawing('also')], everything, ['pin', 'archive', 'delete']],
    [
      'a live and a trashed drawing share nothing but opening',
      [drawing('x'), drawing('t', { isDeleted: true })],
      everything,
      ['openInTab'],
    ],
    [
      'several trashed drawings',
      [drawing('t', { isDeleted: true }), drawing('u', { isDeleted: true })],
      everything,
      ['openInTab', 'restore', 'deleteForever'],
    ],
  ])('%s', (_name, drawings, context, expected) => {
    expect(menuOf(drawings, context)).toEqual(expected);
  });

  it('labels pin and archive by what all targets are, with dividers between groups', () => {
    const targets = [drawing('a', { isPinned: true, isArchived: true }), drawing('b', { isPinned: true })];
    const face = faceOf(targets.map((d) => drawingItemState(d, tabs)));
    const run = { run: () => {} };
    const entries = actionEntries('drawing', menuOf(targets), face, { pin: run, archive: run, openInTab: run, delete: run });
    expect(entries.map((e) => [e.presentation.labelKey, e.dividerBefore])).toEqual([
      ['actions.unpin', false],
      ['actions.archive', false],
      ['actions.openInTabs', true],
      ['actions.delete', true],
    ]);
    expect(entries[3]!.presentation.destructive).toBe(true);
  });
});
