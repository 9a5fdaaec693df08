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
 * Writes a results file with the latest figures first and the history below. The file keeps what
 * stands above its "## Latest" heading (its title and what the benchmark measures); `latest`, under
 * a heading with the day, replaces what stood under "## Latest", which moves to the top of
 * "## History": no figure is lost.
 */
export function writeLatestResults(file, title, latest) {
  const LATEST = '\n## Latest\n';
  const HISTORY = '\n## History\n';
  let head = `# ${title}\n`;
  let previous = '';
  let history = '';
  if (existsSync(file)) {
    const text = readFileSync(file, 'utf8');
    const h = text.indexOf(HISTORY);
    const before = h >= 0 ? text.slice(0, h) : text;
    history = h >= 0 ? text.slice(h + HISTORY.length).trim() : '';
    const l = before.indexOf(LATEST);
    if (l >= 0) {
      head = before.slice(0, l).trim();
      previous = before.slice(l + LATEST.length).trim();
    } else {
      previous = before.replace(/^# .*\n/, '').trim();
    }
    if (previous && !previous.startsWith('### ')) previous = `### The run before\n\n${previous}`;
  }
  const day = new Date().toISOString().slice(0, 10);
  writeFileSync(
    file,
    [head.trim(), '', '## Latest', '', `### ${day}`, '', latest.trim(), '', '## History', '', previous, '', history, '']
      .join('\n')
      .replace(/\n{3,}/g, '\n\n'),
  );
}
