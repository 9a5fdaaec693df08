// Long random sequences of every operation, from the main page's start: the invariants hold after
// each step, histories stay within their limit, and group ids stay unique.

import { describe, expect, it } from 'vitest';
import { initialWorkspace } from './create';
import { HISTORY_LIMIT } from './history';
import { workspaceInvariantFindings } from './invariants';
import { closeAllTabsInGroup, removeGroup, removeTabFromGroup, removeTabs } from './closeOps';
import { dropEmptyGroups, insertEmptyGroupAfter, selectGroup, setGroupSizes, shiftGroup } from './groupsOps';
import { moveTabToGroup, moveTabToNewGroup, moveTabToNewGroupInBackground } from './moveOps';
import { openAsPreview, stepHistory } from './previewOps';
import {
  activateTabInGroup,
  appendTabToGroup,
  clearGroupHistory,
  clearPreview,
  forgetInHistory,
  shiftTabInGroup,
  showTabInGroup,
} from './tabOps';
import { refs } from './testWorkspace';
import type { TabRef, Workspace } from './types';

/** A small deterministic generator (mulberry32). */
function random(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const UNIVERSE = refs(['A', 'B', 'C', 'D', 'E', 'F', 'd:X', 'd:Y', 'd:Z']);

type Step = (w: Workspace, pick: Picker) => Workspace;

interface Picker {
  ref(): TabRef;
  groupId(w: Workspace): string;
  newId(): string;
  int(min: number, max: number): number;
  bool(): boolean;
}

const STEPS: Record<string, Step> = {
  openAsPreview: (w, p) => openAsPreview(w, p.ref()),
  appendTabToGroup: (w, p) => appendTabToGroup(w, p.groupId(w), p.ref()),
  showTabInGroup: (w, p) => showTabInGroup(w, p.groupId(w), p.ref()),
  activateTabInGroup: (w, p) => activateTabInGroup(w, p.groupId(w), p.ref(), { pushHistory: p.bool() }),
  removeTabFromGroup: (w, p) => removeTabFromGroup(w, p.groupId(w), p.ref(), { keepEmptyGroup: p.bool() }),
  removeTabs: (w, p) => removeTabs(w, [p.ref(), p.ref()]),
  closeAllTabsInGroup: (w, p) => closeAllTabsInGroup(w, p.groupId(w)),
  removeGroup: (w, p) => removeGroup(w, p.groupId(w)),
  insertEmptyGroupAfter: (w, p) => insertEmptyGroupAfter(w, p.newId(), p.bool() ? undefined : p.groupId(w)),
  moveTabToNewGroup: (w, p) => moveTabToNewGroup(w, p.newId(), p.ref(), p.bool() ? undefined : p.groupId(w)),
  moveTabToNewGroupInBackground: (w, p) => moveTabToNewGroupInBackground(w, p.newId(), p.ref(), p.groupId(w)),
  moveTabToGroup: (w, p) => moveTabToGroup(w, p.ref(), p.groupId(w), p.int(-1, 6)),
  shiftTabInGroup: (w, p) => shiftTabInGroup(w, p.groupId(w), p.ref(), p.int(-2, 2)),
  selectGroup: (w, p) => selectGroup(w, p.groupId(w)),
  shiftGroup: (w, p) => shiftGroup(w, p.groupId(w), p.bool() ? 1 : -1),
  setGroupSizes: (w, p) =>
    setGroupSizes(
      w,
      w.groups.map(() => p.int(1, 9)),
    ),
  clearPreview: (w, p) => clearPreview(w, p.groupId(w)),
  clearGroupHistory: (w, p) => clearGroupHistory(w, p.groupId(w)),
  forgetInHistory: (w, p) => forgetInHistory(w, p.groupId(w), p.ref()),
  stepHistory: (w, p) => stepHistory(w, p.groupId(w), p.bool() ? 1 : -1, (ref) => ref.id !== 'F'),
  dropEmptyGroups: (w, p) => dropEmptyGroups(w, p.bool() ? null : p.groupId(w)),
};

const NAMES = Object.keys(STEPS);

function run(seed: number, length: number): void {
  const next = random(seed);
  let counter = 2;
  const picker: Picker = {
    ref: () => UNIVERSE[Math.floor(next() * UNIVERSE.length)] ?? UNIVERSE[0]!,
    groupId: (w) =>
      next() < 0.1 || w.groups.length === 0 ? `g${Math.floor(next() * 20)}` : w.groups[Math.floor(next() * w.groups.length)]!.id,
    newId: () => (next() < 0.1 ? 'g1' : `g${counter++}`),
    int: (min, max) => min + Math.floor(next() * (max - min + 1)),
    bool: () => next() < 0.5,
  };
  let workspace = initialWorkspace();
  const trail: string[] = [];
  for (let i = 0; i < length; i += 1) {
    const name = NAMES[Math.floor(next() * NAMES.length)]!;
    trail.push(name);
    workspace = STEPS[name]!(workspace, picker);
    const findings = workspaceInvariantFindings(workspace);
    const ids = workspace.groups.map((g) => g.id);
    for (const g of workspace.groups) {
      if (g.history.stack.length > HISTORY_LIMIT) findings.push(`history of ${g.id} too long`);
      if (g.history.cursor < 0 || g.history.cursor >= Math.max(1, g.history.stack.length)) findings.push(`cursor of ${g.id} outside`);
    }
    if (new Set(ids).size !== ids.length) findings.push('duplicate group ids');
    if (findings.length > 0) {
      throw new Error(`seed ${seed}, step ${i} (${trail.slice(-5).join(' > ')}):\n${findings.join('\n')}\n${JSON.stringify(workspace)}`);
    }
  }
}

describe('random sequences of workspace operations', () => {
  it.each(Array.from({ length: 40 }, (_, i) => ({ seed: 1000 + i })))('keep every invariant (seed $seed)', ({ seed }) => {
    expect(() => run(seed, 600)).not.toThrow();
  });
});
