import { describe, expect, it } from 'vitest';
import { initialWorkspace, satelliteWorkspace } from './create';
import { checkWorkspaceInvariants, workspaceInvariantFindings } from './invariants';
import { group, ref, refs, ws } from './testWorkspace';
import type { Workspace } from './types';

describe('checkWorkspaceInvariants', () => {
  it('accepts the starting workspaces of both pages and the empty one', () => {
    expect(() => checkWorkspaceInvariants(initialWorkspace())).not.toThrow();
    expect(() => checkWorkspaceInvariants(satelliteWorkspace(ref('A')))).not.toThrow();
    expect(() => checkWorkspaceInvariants({ groups: [], sizes: [], activeGroupId: null })).not.toThrow();
  });

  it.each<{ name: string; workspace: Workspace; windows?: string[]; finding: string }>([
    {
      name: 'an active id without groups',
      workspace: { groups: [], sizes: [], activeGroupId: 'g1' },
      finding: 'I1: activeGroupId must be null when there are no groups',
    },
    {
      name: 'no active id with groups',
      workspace: ws([{ id: 'g1' }], null),
      finding: 'I1: activeGroupId must identify a group when groups exist',
    },
    { name: 'an unknown active id', workspace: ws([{ id: 'g1' }], 'g2'), finding: 'I2: activeGroupId must identify a group' },
    {
      name: 'tabs without an active tab',
      workspace: ws([{ id: 'g1', tabs: ['A'], active: null }]),
      finding: 'I3: group g1 must have an active tab exactly when non-empty',
    },
    {
      name: 'an active tab the group lacks',
      workspace: ws([{ id: 'g1', tabs: ['A'], active: 'B' }]),
      finding: 'I3: group g1 must have an active tab exactly when non-empty',
    },
    {
      name: 'a stray preview',
      workspace: ws([{ id: 'g1', tabs: ['A'], preview: 'd:B' }]),
      finding: 'I4: preview tab drawing:B must belong to group g1',
    },
    {
      name: 'a tab in two groups',
      workspace: ws([
        { id: 'g1', tabs: ['A'] },
        { id: 'g2', tabs: ['A'] },
      ]),
      finding: 'I5: tab note:A occurs in more than one group',
    },
    {
      name: 'a tab also in a window',
      workspace: ws([{ id: 'g1', tabs: ['d:A'] }]),
      windows: ['d:A'],
      finding: 'I5: drawing A occurs in a group and a window',
    },
    {
      name: 'sizes of the wrong length',
      workspace: ws([{ id: 'g1' }, { id: 'g2' }], 'g1', [1]),
      finding: 'I6: sizes must match groups and sum to one',
    },
    {
      name: 'sizes not summing to one',
      workspace: ws([{ id: 'g1' }, { id: 'g2' }], 'g1', [0.5, 0.4]),
      finding: 'I6: sizes must match groups and sum to one',
    },
  ])('reports $name', ({ workspace, windows, finding }) => {
    expect(() => checkWorkspaceInvariants(workspace, refs(windows ?? []))).toThrow(finding);
  });

  it('reports every finding in one error, one per line', () => {
    const broken: Workspace = { groups: [group({ id: 'g1', tabs: ['A'], active: null, preview: 'B' })], sizes: [], activeGroupId: 'g2' };
    expect(workspaceInvariantFindings(broken)).toEqual([
      'I2: activeGroupId must identify a group',
      'I3: group g1 must have an active tab exactly when non-empty',
      'I4: preview tab note:B must belong to group g1',
      'I6: sizes must match groups and sum to one',
    ]);
    expect(() => checkWorkspaceInvariants(broken)).toThrow(workspaceInvariantFindings(broken).join('\n'));
  });

  it('tolerates rounding of thirds', () => {
    expect(() =>
      checkWorkspaceInvariants(ws([{ id: 'g1' }, { id: 'g2' }, { id: 'g3' }], 'g1', [0.3333333, 0.3333333, 0.3333334])),
    ).not.toThrow();
  });
});
