import { describe, expect, it } from 'vitest';
import { moveTabToGroup, moveTabToNewGroup } from './moveOps';
import { shiftTabInGroup } from './tabOps';
import { resolveTabDrop, type TabDropPlan, type TabDropTarget } from './tabDrop';
import { picture, ref, ws } from './testWorkspace';
import type { Workspace } from './types';

// g1 holds A B C D (B active), g2 holds E F, g3 only G.
const WORKSPACE = ws(
  [
    { id: 'g1', tabs: ['A', 'B', 'C', 'D'], active: 'B' },
    { id: 'g2', tabs: ['E', 'F'] },
    { id: 'g3', tabs: ['d:G'] },
  ],
  'g1',
);
const WITH_EMPTY = ws([{ id: 'g1', tabs: ['A', 'B'] }, { id: 'g2' }], 'g1');

const none: TabDropTarget = { kind: 'none' };
const onTab = (text: string): TabDropTarget => ({ kind: 'tab', tab: ref(text) });
const onStrip = (groupId: string): TabDropTarget => ({ kind: 'strip', groupId });

/** Carries out a plan with the workspace operations the store actions use. */
function carryOut(workspace: Workspace, plan: TabDropPlan): Workspace {
  switch (plan.kind) {
    case 'nothing':
      return workspace;
    case 'newGroup':
      return moveTabToNewGroup(workspace, 'new', plan.tab, plan.afterGroupId);
    case 'moveToGroup':
      return moveTabToGroup(workspace, plan.tab, plan.groupId, plan.index);
    case 'reorder': {
      let next = workspace;
      for (let i = 0; i < plan.steps; i++) next = shiftTabInGroup(next, plan.groupId, plan.tab, plan.delta);
      return next;
    }
  }
}

describe('dropping a tab pill', () => {
  it.each([
    { name: 'onto itself', workspace: WORKSPACE, tab: 'B', target: onTab('B'), want: 'nothing' },
    { name: 'two places to the right', workspace: WORKSPACE, tab: 'A', target: onTab('C'), want: 'reorder +1 x2' },
    { name: 'three places to the left', workspace: WORKSPACE, tab: 'D', target: onTab('A'), want: 'reorder -1 x3' },
    { name: 'onto a tab of another group', workspace: WORKSPACE, tab: 'C', target: onTab('F'), want: 'move g2@1' },
    { name: 'onto the first tab of another group', workspace: WORKSPACE, tab: 'E', target: onTab('A'), want: 'move g1@0' },
    { name: 'outside every strip', workspace: WORKSPACE, tab: 'C', target: none, want: 'new after g1' },
    { name: 'outside every strip, alone in its group', workspace: WORKSPACE, tab: 'd:G', target: none, want: 'nothing' },
    { name: 'onto an empty strip', workspace: WITH_EMPTY, tab: 'B', target: onStrip('g2'), want: 'move g2@0' },
    { name: 'onto its own strip', workspace: WITH_EMPTY, tab: 'B', target: onStrip('g1'), want: 'nothing' },
    { name: 'onto the strip of a group that is gone', workspace: WITH_EMPTY, tab: 'B', target: onStrip('g9'), want: 'nothing' },
    { name: 'onto a tab that has closed meanwhile', workspace: WORKSPACE, tab: 'A', target: onTab('Z'), want: 'nothing' },
    { name: 'a tab in no group onto an empty strip', workspace: WITH_EMPTY, tab: 'Z', target: onStrip('g2'), want: 'new' },
    { name: 'a tab in no group outside the strips', workspace: WITH_EMPTY, tab: 'Z', target: none, want: 'new' },
  ])('$name', ({ workspace, tab, target, want }) => {
    const plan = resolveTabDrop(workspace, ref(tab), target);
    const text =
      plan.kind === 'nothing'
        ? 'nothing'
        : plan.kind === 'reorder'
          ? `reorder ${plan.delta > 0 ? '+1' : '-1'} x${plan.steps}`
          : plan.kind === 'moveToGroup'
            ? `move ${plan.groupId}@${plan.index}`
            : plan.afterGroupId === undefined
              ? 'new'
              : `new after ${plan.afterGroupId}`;
    expect(text).toBe(want);
  });

  it.each([
    { name: 'a pill dragged two places to the right', tab: 'A', target: onTab('C'), want: 'g1: g1[*B C A D] g2[*E F] g3[*d:G]' },
    { name: 'a pill dragged to the front', tab: 'D', target: onTab('A'), want: 'g1: g1[D A *B C] g2[*E F] g3[*d:G]' },
    { name: 'a pill dropped on a tab of another group', tab: 'C', target: onTab('F'), want: 'g1: g1[A *B D] g2[*E C F] g3[*d:G]' },
    { name: 'a pill dropped in a panel body', tab: 'C', target: none, want: 'new: g1[A *B D] new[*C] g2[*E F] g3[*d:G]' },
  ])('$name', ({ tab, target, want }) => {
    const after = carryOut(WORKSPACE, resolveTabDrop(WORKSPACE, ref(tab), target));
    expect(picture(after)).toBe(want);
  });
});
