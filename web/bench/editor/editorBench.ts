// The editor benchmark page: the note editor with its whole extension list (markdown, formatting,
// wiki links and completion over 10,000 titles) beside a bare CodeMirror view, on the same texts.
// The runner (bench/editor/run.mjs) calls window.kelpaEditorBench.run() and prints the figures.

import { CompletionContext } from '@codemirror/autocomplete';
import { language, syntaxTree } from '@codemirror/language';
import { EditorState, type Extension } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { buildEditorExtensions, createEditorCompartments } from '../../components/editor/buildEditorExtensions';
import { editorCompletion, editorCompletionSource, wikiLinkExtension, type LinkData } from '../../components/editor/links';
import { calloutDisplayNames, editorMarkdownLanguage, editorMarkdownSet } from '../../components/editor/markdown';
import { markdownBlockDecorations } from '../../components/editor/markdown/blockDecorations';
import { titleLineFacet } from '../../components/editor/titleLine';
import { placeholderTexts } from '../../components/editor/titlePlaceholder';
import { largeNote, noteTitles } from './editorCorpus';

const TITLES = noteTitles(10_000);
const DATA: LinkData = { noteTitles: TITLES, tags: [], linkTargets: new Map() };
const noop = () => {};

function fullExtensions(): Extension[] {
  const completion = editorCompletion({
    data: () => DATA,
    applyTag: noop,
    pickHomonym: noop,
    createTask: noop,
    tasksEnabled: () => true,
    createTag: noop,
    createTaskLabel: () => 'Create task',
    createTagLabel: () => 'Create tag',
  });
  return buildEditorExtensions({
    compartments: createEditorCompartments(),
    readOnly: [],
    placeholderTexts: placeholderTexts.of({ title: 'Title', body: 'Start typing' }),
    findPhrases: [],
    calloutNames: calloutDisplayNames.of({ tip: 'Tip' }),
    panel: [],
    slots: {
      completionAndLinks: [
        completion,
        wikiLinkExtension(
          () => DATA,
          () => ({ activate: noop, openExternal: noop }),
        ),
      ],
    },
  });
}

const KINDS = {
  kelpa: fullExtensions,
  bare: (): Extension[] => [],
  markdown: (): Extension[] => [titleLineFacet.of(true), editorMarkdownSet()],
  language: (): Extension[] => [titleLineFacet.of(true), editorMarkdownLanguage()],
  blocks: (): Extension[] => [titleLineFacet.of(true), editorMarkdownLanguage(), markdownBlockDecorations],
  links: (): Extension[] => [
    titleLineFacet.of(true),
    editorMarkdownLanguage(),
    wikiLinkExtension(
      () => DATA,
      () => ({ activate: noop, openExternal: noop }),
    ),
  ],
} as const;
type Kind = keyof typeof KINDS;

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now())));

function host(): HTMLElement {
  const element = document.createElement('div');
  element.className = 'noteEditorHost';
  element.style.cssText = 'width: 760px; height: 700px; display: flex; flex-direction: column;';
  document.body.appendChild(element);
  return element;
}

function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((sorted.length - 1) * p))] ?? NaN;
}

/** Time from creating the view on the text to the frame after its first paint. */
async function openToFirstPaint(kind: Kind, text: string): Promise<number> {
  const parent = host();
  await frame();
  const start = performance.now();
  const view = new EditorView({
    parent,
    state: EditorState.create({ doc: text, extensions: [KINDS[kind](), EditorView.theme({ '&': { height: '100%' } })] }),
  });
  await frame();
  const painted = await frame();
  view.destroy();
  parent.remove();
  return painted - start;
}

/** Until the syntax tree reaches as far past the viewport as the background parse takes it, as it
 * does before anyone types into a note just opened (10 s at most). */
async function parsedAhead(view: EditorView): Promise<void> {
  if (view.state.facet(language) === null) return;
  const start = performance.now();
  const target = () => Math.min(view.state.doc.length, view.viewport.to + 100_000);
  while (syntaxTree(view.state).length < target() && performance.now() - start < 10_000) await frame();
}

/**
 * Handling time of each keystroke at the start of the line found at `place` (a fraction of the text;
 * the middle by default), once the note is parsed around it: the transaction and the layout it
 * forces.
 */
async function keystrokes(kind: Kind, text: string, count: number, place = 0.5): Promise<number[]> {
  const parent = host();
  const view = new EditorView({ parent, state: EditorState.create({ doc: text, extensions: KINDS[kind]() }) });
  const lineStart = text.indexOf('\n', Math.floor(text.length * place)) + 1;
  view.dispatch({ selection: { anchor: lineStart }, scrollIntoView: true });
  view.focus();
  await frame();
  await frame();
  await parsedAhead(view);
  const times: number[] = [];
  for (let i = 0; i < count; i += 1) {
    const at = view.state.selection.main.head;
    const start = performance.now();
    view.dispatch({ changes: { from: at, insert: i % 10 === 9 ? ' ' : 'x' }, selection: { anchor: at + 1 }, userEvent: 'input.type' });
    void view.contentDOM.getBoundingClientRect().height;
    times.push(performance.now() - start);
    if (i % 8 === 7) await frame();
  }
  view.destroy();
  parent.remove();
  return times;
}

/** The completion source over 10,000 titles, and a bare filter over the same titles. */
function completionTimes(count: number): { kelpa: number[]; bare: number[] } {
  const source = editorCompletionSource({
    data: () => DATA,
    applyTag: noop,
    pickHomonym: noop,
    createTask: noop,
    tasksEnabled: () => true,
    createTag: noop,
    createTaskLabel: () => 'Create task',
    createTagLabel: () => 'Create tag',
  });
  const state = EditorState.create({ doc: 'Note\nsee [[про', extensions: fullExtensions() });
  const kelpa: number[] = [];
  const bare: number[] = [];
  for (let i = 0; i < count; i += 1) {
    const context = new CompletionContext(state, state.doc.length, false);
    let start = performance.now();
    source(context);
    kelpa.push(performance.now() - start);
    start = performance.now();
    const query = 'про';
    TITLES.filter((note) => note.title.toLowerCase().includes(query)).map((note) => ({ label: note.title }));
    bare.push(performance.now() - start);
  }
  return { kelpa, bare };
}

/** From typing the last character of "[[query" to the completion list in the page. */
async function completionShown(count: number): Promise<number[]> {
  const parent = host();
  const view = new EditorView({ parent, state: EditorState.create({ doc: 'Note\n', extensions: fullExtensions() }) });
  view.focus();
  const times: number[] = [];
  for (let i = 0; i < count; i += 1) {
    view.dispatch({ changes: { from: 5, to: view.state.doc.length, insert: 'see [[пр' }, selection: { anchor: 13 } });
    await frame();
    const start = performance.now();
    view.dispatch({ changes: { from: 13, insert: 'о' }, selection: { anchor: 14 }, userEvent: 'input.type' });
    while (parent.querySelector('.cm-tooltip-autocomplete') === null && performance.now() - start < 2000) await frame();
    times.push(performance.now() - start);
    view.dispatch({ changes: { from: 5, to: view.state.doc.length, insert: '' } });
    await frame();
  }
  view.destroy();
  parent.remove();
  return times;
}

async function run() {
  const big = largeNote(1_000_000, TITLES);
  const mid = largeNote(200_000, TITLES, 13);
  const open: Record<Kind, number[]> = { kelpa: [], bare: [] };
  for (let i = 0; i < 5; i += 1) {
    for (const kind of ['bare', 'kelpa'] as const) open[kind].push(await openToFirstPaint(kind, big));
  }
  const keys: Record<Kind, number[]> = { kelpa: [], bare: [] };
  const bigKeys: Record<Kind, number[]> = { kelpa: [], bare: [] };
  for (const kind of ['bare', 'kelpa'] as const) {
    await keystrokes(kind, mid, 20);
    keys[kind] = await keystrokes(kind, mid, 200);
    await keystrokes(kind, big, 20);
    bigKeys[kind] = await keystrokes(kind, big, 200);
  }
  completionTimes(20);
  const completion = completionTimes(100);
  const shown = await completionShown(20);
  const summary = (values: number[]) => ({ p50: percentile(values, 0.5), p95: percentile(values, 0.95) });
  return {
    bigChars: big.length,
    midChars: mid.length,
    midLinks: (mid.match(/\[\[/g) ?? []).length,
    midTables: (mid.match(/\| --- \|/g) ?? []).length,
    open: { kelpa: summary(open.kelpa), bare: summary(open.bare) },
    keystroke: { kelpa: summary(keys.kelpa), bare: summary(keys.bare) },
    keystrokeBig: { kelpa: summary(bigKeys.kelpa), bare: summary(bigKeys.bare) },
    completion: { kelpa: summary(completion.kelpa), bare: summary(completion.bare) },
    completionShown: summary(shown),
  };
}

declare global {
  interface Window {
    kelpaEditorBench?: { run: typeof run; keystrokesOf: typeof keystrokesOf; openOf: typeof openOf; typeIntoBig: typeof typeIntoBig };
  }
}

/** Keystroke times of one extension set alone, to see where the time goes. */
async function keystrokesOf(kind: Kind) {
  const mid = largeNote(200_000, TITLES, 13);
  await keystrokes(kind, mid, 20);
  const times = await keystrokes(kind, mid, 100);
  return { p50: percentile(times, 0.5), p95: percentile(times, 0.95) };
}

/** Opening times of one extension set alone. */
async function openOf(kind: Kind) {
  const big = largeNote(1_000_000, TITLES);
  const times: number[] = [];
  for (let i = 0; i < 3; i += 1) times.push(await openToFirstPaint(kind, big));
  return { p50: percentile(times, 0.5) };
}

/** Keys typed into the 1 MB note with the whole extension list, at each place given (a fraction of
 * the text), for a profile of where a keystroke's time goes (run.mjs --profile). */
async function typeIntoBig(places: readonly number[], count: number) {
  const big = largeNote(1_000_000, TITLES);
  const times: number[] = [];
  for (const at of places) times.push(...(await keystrokes('kelpa', big, count, at)));
  return { p50: percentile(times, 0.5), p95: percentile(times, 0.95) };
}

window.kelpaEditorBench = { run, keystrokesOf, openOf, typeIntoBig };
document.documentElement.dataset['benchReady'] = '1';
