// An edit in a long note parses again from the top block some way before the edit instead of from
// the start of the note. The markdown parser itself restarts every parse at the start and reuses
// the unchanged blocks before the edit one by one, then joins them into a new tree: a keystroke
// in the middle of a note of 1 MB spent about 2.5 ms on that alone, more the further down it was typed.
// Here the blocks before the restart are carried over as the old tree's own subtrees (a handful),
// and the parser reads from the restart on, reusing what it can as it always does.
//
// Markdown decides where a block ends line by line, from the lines read so far and the current
// one: a top-level block of the old tree whose first line, and everything before it, the edit
// left as it was, starts the same way in the new text, so the parse from there gives the same
// blocks as a parse of the whole text.

import { NodeProp, NodeType, Parser, Tree, type Input, type PartialParse, type TreeBuffer, type TreeFragment } from '@lezer/common';

/**
 * How far before the edit the parse restarts, given how much old tree follows the edit. The blocks
 * between the restart and the edit are taken again one by one; past the edit the parser takes old
 * subtrees up to a quarter of this distance whole, so the two sides cost about the same here.
 */
function restartDistance(after: number): number {
  return Math.max(MIN_DISTANCE, Math.sqrt(after * 640));
}
const MIN_DISTANCE = 4096;

interface Prefix {
  /** Where the parse restarts: the start of a top-level block. */
  readonly from: number;
  /** The old tree's subtrees before `from`, and where they start. */
  readonly children: (Tree | TreeBuffer)[];
  readonly positions: number[];
}

/** Whether a line break lies in [from, to) of the input. */
function lineEndsBefore(input: Input, from: number, to: number): boolean {
  for (let pos = from; pos < to; pos += 4096) {
    if (input.read(pos, Math.min(to, pos + 4096)).includes('\n')) return true;
  }
  return false;
}

/** The subtrees of `tree` (placed at `offset`) that end at or before `end`; false when a named node
 * straddles `end`. */
function collectBefore(tree: Tree, offset: number, end: number, prefix: Prefix): boolean {
  for (let i = 0; i < tree.children.length; i += 1) {
    const child = tree.children[i] as Tree | TreeBuffer;
    const from = offset + (tree.positions[i] ?? 0);
    if (from >= end) return true;
    if (from + child.length <= end) {
      prefix.children.push(child);
      prefix.positions.push(from);
    } else if (!(child instanceof Tree) || !child.type.isAnonymous || !collectBefore(child, from, end, prefix)) {
      return false;
    }
  }
  return true;
}

/** The restart point and the subtrees before it, or null when the parse should start at the top. */
function reusablePrefix(input: Input, fragments: readonly TreeFragment[], ranges: readonly { from: number; to: number }[]): Prefix | null {
  const first = fragments[0];
  if (ranges.length !== 1 || ranges[0]?.from !== 0 || first === undefined) return null;
  // The text before the first edit, unmoved, and its tree from a parse that began at the start.
  if (first.from !== 0 || first.offset !== 0 || first.openStart) return null;
  const last = fragments[fragments.length - 1] ?? first;
  const limit = first.to - restartDistance(last.to - first.to);
  if (limit <= 0) return null;
  const block = first.tree.topNode.childBefore(limit + 1);
  if (block === null || block.from <= 0 || !block.type.is('Block') || !lineEndsBefore(input, block.from, first.to)) return null;
  const prefix: Prefix = { from: block.from, children: [], positions: [] };
  return collectBefore(first.tree, 0, block.from, prefix) ? prefix : null;
}

class PrefixParse implements PartialParse {
  constructor(
    private readonly prefix: Prefix,
    private readonly rest: PartialParse,
  ) {}

  advance(): Tree | null {
    const tree = this.rest.advance();
    if (tree === null) return null;
    const { from, children, positions } = this.prefix;
    // The groups the balance adds carry the document's context, as the parser's own do: a later
    // parse may then take them whole.
    const first = children.find((child) => child instanceof Tree);
    const hash = first?.prop(NodeProp.contextHash);
    const hashProp: [NodeProp<number>, number][] = hash === undefined ? [] : [[NodeProp.contextHash, hash]];
    return new Tree(
      tree.type,
      [...children, ...tree.children],
      [...positions, ...tree.positions.map((pos) => pos + from)],
      from + tree.length,
      tree.propValues,
    ).balance({ makeTree: (c, p, length) => new Tree(NodeType.none, c, p, length, hashProp) });
  }

  get parsedPos(): number {
    return this.rest.parsedPos;
  }

  stopAt(pos: number): void {
    this.rest.stopAt(pos);
  }

  get stoppedAt(): number | null {
    return this.rest.stoppedAt;
  }
}

/** `parser` (a markdown parser), restarting an incremental parse near the first edit. */
export function reusePrefix(parser: Parser): Parser {
  return new (class extends Parser {
    createParse(input: Input, fragments: readonly TreeFragment[], ranges: readonly { from: number; to: number }[]): PartialParse {
      const prefix = reusablePrefix(input, fragments, ranges);
      if (prefix === null) return parser.startParse(input, fragments, ranges);
      return new PrefixParse(prefix, parser.startParse(input, fragments, [{ from: prefix.from, to: ranges[0]?.to ?? input.length }]));
    }
  })();
}
