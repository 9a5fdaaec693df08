// The highlight classes of the visible part of the text. The language package's own highlighter
// walks the tree from its first block to the visible part at every change: at the end of a note of
// thousands of blocks that walk was most of a key's work. Here the walk goes down to the visible part
// by position (the tree is balanced), and each node there is highlighted as the package would.

import { syntaxTree } from '@codemirror/language';
import { Prec, RangeSetBuilder, type Extension } from '@codemirror/state';
import { Decoration, ViewPlugin, type DecorationSet, type EditorView, type ViewUpdate } from '@codemirror/view';
import { NodeProp, type Tree, type TreeCursor } from '@lezer/common';
import { getStyleTags, highlightTree, type Highlighter } from '@lezer/highlight';

type PutStyle = (from: number, to: number, classes: string) => void;

/**
 * Whether the node under the cursor gives its range no class of its own and none to what it holds,
 * so that highlighting its children one by one gives what highlighting it whole gives. A mounted
 * tree's node, a node of a buffer (a few small nodes), and a node with a styled rule are
 * highlighted whole; so is every node when the highlighter keeps to some languages (`scope`).
 */
function transparent(cursor: TreeCursor, highlighter: Highlighter, top: boolean): boolean {
  const tree = cursor.tree;
  if (highlighter.scope !== undefined || tree === null || (!top && cursor.type.isTop) || tree.prop(NodeProp.mounted) !== undefined)
    return false;
  const rule = getStyleTags(cursor);
  return rule === null || (!rule.opaque && highlighter.style(rule.tags) === null);
}

/** Highlights the children of the (transparent) node under the cursor that overlap `from`–`to`. */
function highlightChildren(cursor: TreeCursor, highlighter: Highlighter, from: number, to: number, put: PutStyle): void {
  if (!cursor.childAfter(from)) return;
  do {
    if (cursor.from >= to) break;
    if (cursor.from < from && transparent(cursor, highlighter, false)) {
      highlightChildren(cursor, highlighter, from, to, put);
      continue;
    }
    const start = cursor.from;
    const node = cursor.tree ?? cursor.node.toTree();
    highlightTree(
      node,
      highlighter,
      (a, b, classes) => put(a + start, b + start, classes),
      Math.max(from, start) - start,
      Math.min(to, cursor.to) - start,
    );
  } while (cursor.nextSibling());
  cursor.parent();
}

/**
 * Calls `put` for the highlighted spans of `tree` within `from`–`to`, in order: the spans
 * `highlightTree` gives for that range, found without walking the nodes before it.
 */
export function highlightRange(tree: Tree, highlighter: Highlighter, from: number, to: number, put: PutStyle): void {
  const cursor = tree.cursor();
  if (transparent(cursor, highlighter, true)) highlightChildren(cursor, highlighter, from, to, put);
  else highlightTree(tree, highlighter, put, from, to);
}

/**
 * Highlights the visible ranges of the view with `highlighter`, as the language package's
 * `syntaxHighlighting` does (while the tree falls short of the viewport, the decorations made for
 * the part it covered are mapped through the changes).
 */
export function visibleHighlighting(highlighter: Highlighter): Extension {
  const plugin = ViewPlugin.fromClass(
    class {
      decorations: DecorationSet;
      tree: Tree;
      decoratedTo: number;
      readonly marks = new Map<string, Decoration>();
      constructor(view: EditorView) {
        this.tree = syntaxTree(view.state);
        this.decorations = this.build(view);
        this.decoratedTo = view.viewport.to;
      }
      update(update: ViewUpdate) {
        const tree = syntaxTree(update.state);
        const { viewport } = update.view;
        const decoratedTo = update.changes.mapPos(this.decoratedTo, 1);
        if (tree.length < viewport.to && tree.type === this.tree.type && decoratedTo >= viewport.to) {
          this.decorations = this.decorations.map(update.changes);
          this.decoratedTo = decoratedTo;
        } else if (tree !== this.tree || update.viewportChanged) {
          this.tree = tree;
          this.decorations = this.build(update.view);
          this.decoratedTo = viewport.to;
        }
      }
      build(view: EditorView): DecorationSet {
        if (this.tree.length === 0) return Decoration.none;
        const builder = new RangeSetBuilder<Decoration>();
        const put: PutStyle = (from, to, classes) => {
          let mark = this.marks.get(classes);
          if (mark === undefined) {
            mark = Decoration.mark({ class: classes });
            this.marks.set(classes, mark);
          }
          builder.add(from, to, mark);
        };
        for (const { from, to } of view.visibleRanges) highlightRange(this.tree, highlighter, from, to, put);
        return builder.finish();
      }
    },
    { decorations: (value) => value.decorations },
  );
  // The language package's precedence, so that the classes nest in other marks as they did.
  return Prec.high(plugin);
}
