// The editor's markdown set: the language and its parse ahead, the list keys, the highlight
// classes, the table measure, the block decorations, the marker hiding and the link hover.

import type { Extension } from '@codemirror/state';
import { markdownBlockDecorations } from './blockDecorations';
import { markdownHighlightClasses } from './highlightClasses';
import { editorMarkdownLanguage } from './language';
import { linkHoverExtension } from './linkHover';
import { listContinuationGuard } from './listContinuation';
import { markdownMarkerHiding } from './markerHiding';
import { parseAhead } from './parseAhead';
import { tableColumnMeasure } from './tableMeasure';
import './markdown.css';

export function editorMarkdownSet(): Extension {
  return [
    editorMarkdownLanguage(),
    parseAhead(),
    listContinuationGuard,
    markdownHighlightClasses,
    tableColumnMeasure,
    markdownBlockDecorations,
    markdownMarkerHiding,
    linkHoverExtension,
  ];
}
