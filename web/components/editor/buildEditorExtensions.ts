// The note editor's extensions, in their fixed order: the markdown set, the formatting keys and
// the editing aids are built in; completion and the wiki-link layer plug into their slots.

import { search } from '@codemirror/search';
import { Compartment, Prec, type Extension } from '@codemirror/state';
import { EditorView, keymap, tooltips } from '@codemirror/view';
import { editorBasicSetup } from './editorBasicSetup';
import { formatKeymap, homeKey, latinShortcutShim, listTab, redoKey, tripleClickLine, undoTypeBoundary } from './formatting';
import { calloutDisplayNames, editorMarkdownSet } from './markdown';
import { editorTooltipSpace } from './editorTooltipSpace';
import { firstLineClass, titleLineEnter, titleLineFacet } from './titleLine';
import { titlePlaceholderExtension } from './titlePlaceholder';

/** Where the completion and the wiki links plug in, in the order they take in the extension list. */
export interface EditorExtensionSlots {
  /** Keys that accept a completion (before the title line's Enter). */
  readonly completionAccept?: Extension;
  /** The completion source and the wiki-link layer. */
  readonly completionAndLinks?: Extension;
}

/** Parts of the configuration a panel changes in place. */
export interface EditorCompartments {
  readonly readOnly: Compartment;
  readonly placeholderTexts: Compartment;
  readonly findPhrases: Compartment;
  readonly calloutNames: Compartment;
}

export function createEditorCompartments(): EditorCompartments {
  return {
    readOnly: new Compartment(),
    placeholderTexts: new Compartment(),
    findPhrases: new Compartment(),
    calloutNames: new Compartment(),
  };
}

export interface BuildEditorOptions {
  readonly compartments: EditorCompartments;
  /** Initial values of the compartments. */
  readonly readOnly: Extension;
  readonly placeholderTexts: Extension;
  readonly findPhrases: Extension;
  /** The callout display names (`calloutDisplayNames`); empty until the panel gives them. */
  readonly calloutNames?: Extension;
  /** Listeners of the panel (changes, focus). */
  readonly panel: Extension;
  readonly slots?: EditorExtensionSlots;
}

export function buildEditorExtensions({
  compartments,
  readOnly,
  placeholderTexts,
  findPhrases,
  calloutNames = calloutDisplayNames.of({}),
  panel,
  slots = {},
}: BuildEditorOptions): Extension[] {
  const slot = (extension: Extension | undefined): Extension => extension ?? [];
  return [
    EditorView.editorAttributes.of({ class: 'kelpaEditor' }),
    editorBasicSetup(),
    tooltips({ position: 'absolute', tooltipSpace: editorTooltipSpace }),
    titleLineFacet.of(true),
    firstLineClass,
    compartments.readOnly.of(readOnly),
    slot(slots.completionAccept),
    Prec.high(keymap.of([{ key: 'Enter', run: titleLineEnter }])),
    slot(slots.completionAndLinks),
    undoTypeBoundary,
    compartments.placeholderTexts.of(placeholderTexts),
    titlePlaceholderExtension(),
    formatKeymap,
    redoKey,
    latinShortcutShim,
    homeKey,
    listTab,
    tripleClickLine,
    EditorView.lineWrapping,
    editorMarkdownSet(),
    compartments.findPhrases.of(findPhrases),
    compartments.calloutNames.of(calloutNames),
    search({ top: false }),
    panel,
  ];
}
