// The note editor's extensions, in their fixed order. The markdown language, wiki links and
// formatting commands plug into the named slots; every slot is empty until its module provides it.

import { search } from '@codemirror/search';
import { Compartment, Prec, type Extension } from '@codemirror/state';
import { EditorView, keymap, tooltips } from '@codemirror/view';
import { editorBasicSetup } from './editorBasicSetup';
import { editorTooltipSpace } from './editorTooltipSpace';
import { firstLineClass, titleLineEnter, titleLineFacet } from './titleLine';
import { titlePlaceholderExtension } from './titlePlaceholder';

/** Where later editor features plug in, in the order they take in the extension list. */
export interface EditorExtensionSlots {
  /** Keys that accept a completion (before the title line's Enter). */
  readonly completionAccept?: Extension;
  /** The completion source and the wiki-link layer. */
  readonly completionAndLinks?: Extension;
  readonly undoBoundary?: Extension;
  readonly formatKeymap?: Extension;
  readonly redoKey?: Extension;
  readonly latinShortcutShim?: Extension;
  /** Home, list Tab and triple click. */
  readonly homeListTabTripleClick?: Extension;
  /** The markdown language and its decorations. */
  readonly markdown?: Extension;
  readonly calloutNames?: Extension;
}

/** Parts of the configuration a panel changes in place. */
export interface EditorCompartments {
  readonly readOnly: Compartment;
  readonly placeholderTexts: Compartment;
  readonly findPhrases: Compartment;
}

export function createEditorCompartments(): EditorCompartments {
  return { readOnly: new Compartment(), placeholderTexts: new Compartment(), findPhrases: new Compartment() };
}

export interface BuildEditorOptions {
  readonly compartments: EditorCompartments;
  /** Initial values of the compartments. */
  readonly readOnly: Extension;
  readonly placeholderTexts: Extension;
  readonly findPhrases: Extension;
  /** Listeners of the panel (changes, focus). */
  readonly panel: Extension;
  readonly slots?: EditorExtensionSlots;
}

export function buildEditorExtensions({
  compartments,
  readOnly,
  placeholderTexts,
  findPhrases,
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
    slot(slots.undoBoundary),
    compartments.placeholderTexts.of(placeholderTexts),
    titlePlaceholderExtension(),
    slot(slots.formatKeymap),
    slot(slots.redoKey),
    slot(slots.latinShortcutShim),
    slot(slots.homeListTabTripleClick),
    EditorView.lineWrapping,
    slot(slots.markdown),
    compartments.findPhrases.of(findPhrases),
    slot(slots.calloutNames),
    search({ top: false }),
    panel,
  ];
}
