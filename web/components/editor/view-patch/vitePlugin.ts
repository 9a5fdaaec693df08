// Vite plugin that corrects one rule of the editor view package (@codemirror/view) as the pages are
// built. A line of more than 20,000 characters is drawn in part, the rest of it stood in for by
// gaps whose heights are estimates; the package then takes the whole line's height for an estimate
// too (from its length and an average width of a character), not the height the drawn line has.
// Where that estimate falls short of the drawn height (text of wide characters, long words that
// wrap early), the line's place no longer agrees with the scroll position: at the end of a note the
// view finds the line out of sight, drops its gaps, draws it whole, measures its true height, finds
// it in sight again and draws it in part, once a frame for ever, each time laying out the whole line
// (a paste of 2,000 links on one line kept the page busy in steps of a second). Corrected, a line
// drawn with gaps keeps the height measured on the screen (the gaps' own heights and the true
// height of the rest), which the next gaps are made from: the two agree, and the view settles.
//
// The build fails when the package's text no longer holds the rule (a new version): then look again.

import type { Plugin } from 'vite';

/** The rule in the package's module: a measured line with a gap takes the estimate. */
const ESTIMATED_WHEN_GAPPED = 'estimate = measured.hasGap(offset, offset + this.length);';
const MEASURED_WHEN_GAPPED = 'estimate = false;';

const VIEW_MODULE = /[\\/]@codemirror[\\/]view[\\/]dist[\\/]index\.c?js$/;

/** The module's text with the rule corrected; throws when the rule is not there once. */
export function correctedViewModule(code: string): string {
  const first = code.indexOf(ESTIMATED_WHEN_GAPPED);
  if (first < 0 || code.indexOf(ESTIMATED_WHEN_GAPPED, first + 1) >= 0)
    throw new Error('@codemirror/view: the height rule of lines drawn with gaps was not found once; see components/editor/view-patch');
  return code.slice(0, first) + MEASURED_WHEN_GAPPED + code.slice(first + ESTIMATED_WHEN_GAPPED.length);
}

export function codemirrorWrapGapHeights(): Plugin {
  return {
    name: 'kelpa-codemirror-wrap-gap-heights',
    enforce: 'pre',
    transform(code, id) {
      if (!VIEW_MODULE.test(id.split('?')[0] ?? id)) return undefined;
      return { code: correctedViewModule(code), map: null };
    },
  };
}
