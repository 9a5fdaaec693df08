import { describe, expect, it, vi } from 'vitest';
import type { TabRef, Workspace, WorkspaceGroup } from '../../domain/workspace';
import { panelDescriptors } from './panelDescriptors';

const note = (id: string): TabRef => ({ kind: 'note', id });
const drawing = (id: string): TabRef => ({ kind: 'drawing', id });

function group(id: string, tabs: TabRef[], active: TabRef | null, preview: TabRef | null = null): WorkspaceGroup {
  return { id, tabs, activeTabId: active, previewTabId: preview, history: { stack: [], cursor: 0 } };
}

describe('panelDescriptors', () => {
  it('describes every tab in group and tab order', () => {
    const workspace: Workspace = {
      groups: [group('g1', [note('a'), note('b')], note('b'), note('b')), group('g2', [drawing('d')], drawing('d'))],
      sizes: [0.5, 0.5],
      activeGroupId: 'g1',
    };
    expect(panelDescriptors(workspace, 'column')).toEqual([
      {
        identity: 'note:a',
        kind: 'note',
        entityId: 'a',
        groupId: 'g1',
        tabNoteId: 'a',
        visible: false,
        compact: false,
        dualActive: true,
        dualOrientation: 'vertical',
      },
      {
        identity: 'note:b',
        kind: 'note',
        entityId: 'b',
        groupId: 'g1',
        tabNoteId: null,
        visible: true,
        compact: false,
        dualActive: true,
        dualOrientation: 'vertical',
      },
      {
        identity: 'drawing:d',
        kind: 'drawing',
        entityId: 'd',
        groupId: 'g2',
        tabNoteId: null,
        visible: true,
        compact: false,
        dualActive: true,
        dualOrientation: 'vertical',
      },
    ]);
  });

  it('drops a tab key that occurs in a second group, with a warning', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const workspace: Workspace = {
      groups: [group('g1', [note('a')], note('a')), group('g2', [note('a')], note('a'))],
      sizes: [0.5, 0.5],
      activeGroupId: 'g1',
    };
    expect(panelDescriptors(workspace, 'row').map((d) => d.groupId)).toEqual(['g1']);
    expect(warn).toHaveBeenCalledWith('panelDescriptors: duplicate tab "note:a" across groups, dropping the later descriptor');
    warn.mockRestore();
  });
});
