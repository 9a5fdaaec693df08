// How the program and its bare anchors draw their pages, read from their output, and whether they
// draw alike: an anchor drawn another way than the program measures the drawing, not the page.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';

// The program's log line (src/framework/gtk/render_mode.cpp); without it, WebKit's own choice.
const PROGRAM = /pages draw on the processor: [^(\n]*\(([^)\n]+)\)/;
// The anchors' line (bench/lib/bare_draw_mode.h).
const ANCHOR = /draw mode: (processor|default) \(([^)\n]*)\)/;

/** The way the program drew, from its output: `{ mode: 'processor' | 'default', why }`. */
export function programDrawMode(output) {
  const m = PROGRAM.exec(output);
  return m ? { mode: 'processor', why: m[1] } : { mode: 'default', why: 'no "pages draw on the processor" line' };
}

/** The way an anchor drew, from its output, or null when it did not say. */
export function anchorDrawMode(output) {
  const m = ANCHOR.exec(output);
  return m ? { mode: m[1], why: m[2] } : null;
}

/**
 * One line for the output and the results: the way each drew and whether they agree. `program`
 * and `anchors` are lists of the modes seen (one per launch); every launch counts.
 */
export function drawModeLine(program, anchors, anchorName = 'the anchor') {
  const names = (list) => [...new Set(list.map((m) => (m ? `${m.mode} (${m.why})` : 'not said')))].join(' / ');
  const all = [...program, ...anchors];
  const alike = all.length > 0 && all.every((m) => m && m.mode === all[0].mode);
  return alike
    ? `Drawing: the program and ${anchorName} both drew pages the same way, ${program.length ? names(program) : names(anchors)}.`
    : `Drawing: NOT ALIKE: the program drew ${names(program)}, ${anchorName} ${names(anchors)}; the comparison does not hold.`;
}

/**
 * Writes a results file with the latest figures first and the history below: `latest` replaces what
 * stood above the "## History" heading; the rest of the file stays. The latest figures of the run
 * before move into the history under their own heading, so no figure is lost.
 */
export function writeLatestResults(file, title, latest) {
  const HISTORY = '## History';
  let history = '';
  if (existsSync(file)) {
    const text = readFileSync(file, 'utf8');
    const at = text.indexOf(`\n${HISTORY}\n`);
    const before = at >= 0 ? text.slice(0, at) : text;
    history = at >= 0 ? text.slice(at + HISTORY.length + 2) : '';
    // The previous latest figures, without the file's title, go on top of the history.
    const previous = before.replace(/^# .*\n/, '').replace(/^## Latest\s*/m, '').trim();
    if (previous) history = `### The run before\n\n${previous}\n\n${history}`;
  }
  writeFileSync(file, [`# ${title}`, '', '## Latest', '', latest.trim(), '', HISTORY, '', history.trim(), ''].join('\n'));
}
