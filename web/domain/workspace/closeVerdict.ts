// Which tabs close after the drawing close gate has answered.

import { containsTab, sameTab, tabKey } from './tabRef';
import type { CloseTabsVerdict, TabRef } from './types';

/**
 * Every candidate except a drawing that was not requested (it was opened meanwhile) and a drawing
 * the gate refused, then every open tab of a parked drawing; each ref once.
 */
export function tabsToCloseAfterVerdict(
  requested: readonly TabRef[],
  candidates: readonly TabRef[],
  openTabs: readonly TabRef[],
  result: Pick<CloseTabsVerdict, 'parked' | 'refused'>,
): TabRef[] {
  const refused = new Set(result.refused);
  const parked = new Set(result.parked);
  const out: TabRef[] = [];
  const seen = new Set<string>();
  const add = (ref: TabRef) => {
    const key = tabKey(ref);
    if (seen.has(key)) return;
    seen.add(key);
    out.push(ref);
  };
  for (const ref of candidates) {
    if (ref.kind === 'drawing' && (!containsTab(requested, ref) || refused.has(ref.id))) continue;
    add(ref);
  }
  for (const ref of openTabs) if (ref.kind === 'drawing' && parked.has(ref.id)) add(ref);
  return out;
}

/** Whether `refs` covers every one of `tabs`. */
export function coversAll(refs: readonly TabRef[], tabs: readonly TabRef[]): boolean {
  return tabs.every((tab) => refs.some((ref) => sameTab(ref, tab)));
}
