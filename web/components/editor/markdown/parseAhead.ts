// Parses a long note ahead of the reader in short slices: the visible part first, then as far
// past it as the language's own background parse goes. That parse works in pieces of 25 to 100 ms
// with long pauses between them, and until its tree reaches the caret every transaction parses up
// to 20 ms more; here the tree gets there in a fraction of that time, a few milliseconds at a
// time, and the editor shows each step as it lands. While the tree falls short of the visible
// part (a long note opened at its end), that text is shown unstyled: until keys come, the slices
// then follow one another in tasks of their own rather than once a frame in its idle time.

import { ensureSyntaxTree, language, syntaxTree } from '@codemirror/language';
import type { EditorState, Extension } from '@codemirror/state';
import { ViewPlugin, type EditorView, type ViewUpdate } from '@codemirror/view';
import { nextTask } from '../../../platform/idle/nextTask';

/** The longest a slice parses, even where the engine's idle periods are longer (up to 50 ms). */
const SLICE_MS = 8;

type Slice = (deadline: { timeRemaining(): number }) => void;

/** How the slices are asked for (the page's idle callbacks, or tasks of their own when `soon`)
 * and the clock they go by. */
export interface ParseSlices {
  request(run: Slice, soon: boolean): number;
  cancel(handle: number): void;
  now(): number;
}

/** The page's idle callbacks and tasks; none where the page has no idle callbacks (the language's
 * own parse then works alone). */
function pageSlices(): ParseSlices | null {
  if (typeof requestIdleCallback !== 'function') return null;
  // The slices asked for as tasks, by handle (negative, apart from the idle callbacks' own).
  const tasks = new Set<number>();
  let nextHandle = -1;
  return {
    request(run, soon) {
      if (!soon) return requestIdleCallback(run);
      const handle = nextHandle;
      nextHandle -= 1;
      tasks.add(handle);
      void nextTask().then(() => {
        if (!tasks.delete(handle)) return;
        const end = performance.now() + SLICE_MS;
        run({ timeRemaining: () => Math.max(0, end - performance.now()) });
      });
      return handle;
    },
    cancel(handle) {
      if (handle < 0) tasks.delete(handle);
      else cancelIdleCallback(handle);
    },
    now: () => performance.now(),
  };
}

/** While keys come closer together than this, the slices past the visible part leave the
 * processor to them, and the parse ahead goes on in the first pause. */
const TYPING_PAUSE_MS = 300;

/** How far past the visible part the tree reaches, as the language's own parse does: a longer
 * tree would make every later edit parse it again up to its end. */
const PARSE_AHEAD = 100_000;

/** Where the next slice parses to, or null when the shown tree reaches far enough. */
function nextTarget(state: EditorState, viewportTo: number): number | null {
  if (state.facet(language) === null) return null;
  const shown = syntaxTree(state).length;
  const horizon = Math.min(state.doc.length, viewportTo + PARSE_AHEAD);
  if (shown >= horizon) return null;
  return shown < viewportTo ? viewportTo : horizon;
}

export function parseAhead(slices: ParseSlices | null = pageSlices()): Extension {
  if (slices === null) return [];
  return ViewPlugin.fromClass(
    class {
      private handle: number | null = null;
      private lastEdit = -Infinity;

      constructor(readonly view: EditorView) {
        this.plan();
      }

      update(update: ViewUpdate) {
        if (update.docChanged) this.lastEdit = slices.now();
        if (update.docChanged || update.viewportChanged) this.plan();
      }

      destroy() {
        if (this.handle !== null) slices.cancel(this.handle);
        this.handle = null;
      }

      private plan() {
        const { state, viewport } = this.view;
        if (this.handle !== null || nextTarget(state, viewport.to) === null) return;
        // Keys parse towards the visible part themselves (each transaction up to 20 ms): while
        // they come, the slices keep to the idle time between frames.
        const soon = syntaxTree(state).length < viewport.to && slices.now() - this.lastEdit >= TYPING_PAUSE_MS;
        this.handle = slices.request((deadline) => this.step(deadline.timeRemaining()), soon);
      }

      private step(budget: number) {
        this.handle = null;
        const { state } = this.view;
        const target = nextTarget(state, this.view.viewport.to);
        if (target === null) return;
        // Short of the visible part (a long note opened at its end), every edit parses towards it
        // on its own: the slices go on meanwhile, so that fewer keys wait for that parse.
        const typing = slices.now() - this.lastEdit < TYPING_PAUSE_MS;
        if (typing && syntaxTree(state).length >= this.view.viewport.to) {
          this.plan();
          return;
        }
        const tree = ensureSyntaxTree(state, target, Math.min(SLICE_MS, Math.max(1, budget)));
        // An empty transaction hands the longer tree to the editor's state.
        if (tree !== null && tree !== syntaxTree(state)) this.view.dispatch({});
        this.plan();
      }
    },
  );
}
