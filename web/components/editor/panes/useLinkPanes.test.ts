// The link panes reloaded after a save keep what did not change: the same data when nothing did, so
// that neither the panes nor the editor's links are made again for a save of plain text.

import { describe, expect, it } from 'vitest';
import { keptLinkPanes, type LinkPanesData } from './useLinkPanes';

function panes(): LinkPanesData {
  return {
    backlinks: [{ id: 'b1', title: 'Source', color: 'default', createdAt: 1, updatedAt: 2, linkedAs: 'Target' }],
    backlinkCount: 1,
    outgoing: [
      { kind: 'resolved', noteId: 'n1', title: 'One', updatedAt: 5 },
      { kind: 'unresolved', targetTitleRaw: 'Nowhere' },
    ],
    outgoingCount: 2,
    linkTargets: new Map([['One', 'n1']]),
    tasks: [{ id: 't1', text: 'Do it', isDone: false }],
  };
}

describe('the reloaded link panes', () => {
  it('are the shown data itself when a reload brings equal rows', () => {
    const shown = panes();
    expect(keptLinkPanes(shown, panes())).toBe(shown);
  });

  it.each<[string, (loaded: LinkPanesData) => LinkPanesData, keyof LinkPanesData]>([
    ['a backlink renamed', (d) => ({ ...d, backlinks: [{ ...d.backlinks![0]!, title: 'Renamed' }] }), 'backlinks'],
    [
      'an outgoing link resolved',
      (d) => ({ ...d, outgoing: [d.outgoing![0]!, { kind: 'resolved', noteId: 'n2', title: 'Nowhere', updatedAt: 9 }] }),
      'outgoing',
    ],
    ['an outgoing link more', (d) => ({ ...d, outgoing: [...d.outgoing!, { kind: 'unresolved', targetTitleRaw: 'Later' }] }), 'outgoing'],
    ['a link pinned to another note', (d) => ({ ...d, linkTargets: new Map([['One', 'n3']]) }), 'linkTargets'],
    ['a link target more', (d) => ({ ...d, linkTargets: new Map([...d.linkTargets, ['Two', 'n2']]) }), 'linkTargets'],
    ['a task done', (d) => ({ ...d, tasks: [{ ...d.tasks[0]!, isDone: true }] }), 'tasks'],
  ])('take the new part alone when %s', (_, change, part) => {
    const shown = panes();
    const loaded = change(panes());
    const kept = keptLinkPanes(shown, loaded);
    expect(kept).not.toBe(shown);
    for (const key of ['backlinks', 'outgoing', 'linkTargets', 'tasks'] as const) {
      expect(kept[key]).toBe(key === part ? loaded[key] : shown[key]);
    }
  });
});
