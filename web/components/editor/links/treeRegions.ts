// Where a new syntax tree may say otherwise than the one before it. Markdown's blocks at the top of
// the document parse the same from the same text: after an edit, the stretch to look at again runs
// from the block before the edit to the first later block the old tree holds unchanged (same type,
// same mapped extent). A tree that grows covers its new part; what lies beyond the new tree keeps
// the verdicts it had.

import type { ChangeDesc } from '@codemirror/state';
import type { SyntaxNode, Tree } from '@lezer/common';

export type Region = readonly [from: number, to: number];

function unchanged(node: SyntaxNode, old: Tree, back: ChangeDesc): boolean {
  const from = back.mapPos(node.from, 1);
  const to = back.mapPos(node.to, -1);
  const twin = old.topNode.childAfter(from);
  return twin !== null && twin.from === from && twin.to === to && twin.type === node.type;
}

/** From the top block before `start`, to the first unchanged block starting at or after `settled`. */
function walk(tree: Tree, old: Tree, back: ChangeDesc, start: number, settled: number): Region {
  const top = tree.topNode;
  let node = top.childBefore(start) ?? top.firstChild;
  node = node?.prevSibling ?? node;
  if (node === null) return [start, tree.length];
  const from = Math.min(node.from, start);
  for (; node !== null; node = node.nextSibling) {
    if (node.from >= settled && unchanged(node, old, back)) return [from, node.from];
  }
  return [from, tree.length];
}

/**
 * The regions of the new document (ordered, maybe overlapping) where `tree` may differ from `old`,
 * the tree of the document before `changes`. Null when nothing ties the two trees together.
 */
export function changedTreeRegions(old: Tree, tree: Tree, changes: ChangeDesc): Region[] | null {
  const back = changes.invertedDesc;
  const regions: Region[] = [];
  let first = -1;
  let last = -1;
  changes.iterChangedRanges((_fromA, _toA, fromB, toB) => {
    if (first < 0) first = fromB;
    last = toB;
  });
  if (first >= 0) regions.push(walk(tree, old, back, first, last));
  const oldEnd = changes.mapPos(old.length, 1);
  if (oldEnd < tree.length) regions.push(walk(tree, old, back, oldEnd, oldEnd));
  // Without an edit or growth the new tree is a fresh parse: nothing ties it to the old one.
  if (regions.length === 0) return null;
  return regions;
}
