// The debug check of the workspace invariants I1-I6.

import { tabKey } from './tabRef';
import type { TabRef, Workspace } from './types';

const SIZE_TOLERANCE = 1e-6;

/** Every broken invariant, as the check reports it (empty when the workspace is sound). */
export function workspaceInvariantFindings(workspace: Workspace, windowRefs: readonly TabRef[] = []): string[] {
  const findings: string[] = [];
  const { groups, activeGroupId, sizes } = workspace;
  if (groups.length === 0 && activeGroupId !== null) findings.push('I1: activeGroupId must be null when there are no groups');
  if (groups.length > 0 && activeGroupId === null) findings.push('I1: activeGroupId must identify a group when groups exist');
  if (groups.length > 0 && activeGroupId !== null && !groups.some((group) => group.id === activeGroupId)) {
    findings.push('I2: activeGroupId must identify a group');
  }
  const occurrences = new Map<string, number>();
  for (const group of groups) {
    const keys = group.tabs.map(tabKey);
    const active = group.activeTabId === null ? null : tabKey(group.activeTabId);
    if ((active !== null) !== keys.length > 0 || (active !== null && !keys.includes(active))) {
      findings.push(`I3: group ${group.id} must have an active tab exactly when non-empty`);
    }
    if (group.previewTabId !== null && !keys.includes(tabKey(group.previewTabId))) {
      findings.push(`I4: preview tab ${tabKey(group.previewTabId)} must belong to group ${group.id}`);
    }
    for (const key of keys) occurrences.set(key, (occurrences.get(key) ?? 0) + 1);
  }
  for (const [key, count] of occurrences) if (count > 1) findings.push(`I5: tab ${key} occurs in more than one group`);
  for (const ref of windowRefs) {
    if (occurrences.has(tabKey(ref))) findings.push(`I5: ${ref.kind} ${ref.id} occurs in a group and a window`);
  }
  const sum = sizes.reduce((a, b) => a + b, 0);
  const sizesOk = sizes.length === groups.length && (groups.length === 0 || Math.abs(sum - 1) <= SIZE_TOLERANCE);
  if (!sizesOk) findings.push('I6: sizes must match groups and sum to one');
  return findings;
}

/** Throws one error listing every broken invariant, one per line. */
export function checkWorkspaceInvariants(workspace: Workspace, windowRefs: readonly TabRef[] = []): void {
  const findings = workspaceInvariantFindings(workspace, windowRefs);
  if (findings.length > 0) throw new Error(findings.join('\n'));
}
