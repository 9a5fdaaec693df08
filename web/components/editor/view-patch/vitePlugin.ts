// Vite plugin that corrects two rules of the editor view package (@codemirror/view) for long
// wrapped lines as the pages are built. A wrapped line of more than 20,000 characters is drawn in
// part, the rest of it stood in for by gaps whose heights are estimates; the package then takes the
// whole line's height for an estimate too (from its length and an average width of a character),
// not the height the drawn line has. Where that estimate falls short of the drawn height (text of
// wide characters, long words that wrap early), the line's place no longer agrees with the scroll
// position: at the end of a note the view finds the line out of sight, drops its gaps, draws it
// whole, measures its true height, finds it in sight again and draws it in part, once a frame for
// ever, each time laying out the whole line (a paste of 2,000 links on one line kept the page busy
// in steps of a second). Corrected, a line drawn with gaps keeps the height measured on the screen
// (the gaps' own heights and the true height of the rest), which the next gaps are made from: the
// two agree, and the view settles. And the drawn part of such a line (from 5,000 characters on) is
// kept to a few thousand characters around the visible rows.
//
// The build fails when the package's text no longer holds a rule (a new version): then look again.

import type { Plugin } from 'vite';

const VIEW_MODULE = /[\\/]@codemirror[\\/]view[\\/]dist[\\/]index\.c?js$/;

/** A text of the package's module and what it becomes. */
interface Correction {
  readonly what: string;
  readonly from: string;
  readonly to: string;
}

const CORRECTIONS: readonly Correction[] = [
  // A measured line with a gap took the estimate.
  {
    what: 'the height rule of lines drawn with gaps',
    from: 'estimate = measured.hasGap(offset, offset + this.length);',
    to: 'estimate = false;',
  },
  // How far past the visible part of a wrapped line its text is drawn: 10,000 characters on each
  // side, some 20,000 characters of a long line laid out at every paste or jump (a second of a
  // frame in the program's web engine for a line of links). 2,500 characters still reach more
  // than a screen's height past the visible rows.
  {
    what: 'the margin of long wrapped lines',
    from: 'let margin = wrapping ? 10000 /* LG.MarginWrap */ : 2000 /* LG.Margin */',
    to: 'let margin = wrapping ? 2500 /* LG.MarginWrap */ : 2000 /* LG.Margin */',
  },
];

/** The module's text corrected; throws when a text to correct is not there once. */
export function correctedViewModule(code: string): string {
  let corrected = code;
  for (const { what, from, to } of CORRECTIONS) {
    const first = corrected.indexOf(from);
    if (first < 0 || corrected.indexOf(from, first + 1) >= 0)
      throw new Error(`@codemirror/view: ${what} was not found once; see components/editor/view-patch`);
    corrected = corrected.slice(0, first) + to + corrected.slice(first + from.length);
  }
  return corrected;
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
