// Highlight classes: each Lezer highlight tag of the markdown tree gets one `kelpa-md-…` class.

import type { Extension } from '@codemirror/state';
import { tagHighlighter, tags } from '@lezer/highlight';
import { visibleHighlighting } from './visibleHighlight';

export const markdownHighlighter = tagHighlighter([
  { tag: tags.heading1, class: 'kelpa-md-heading1' },
  { tag: tags.heading2, class: 'kelpa-md-heading2' },
  { tag: tags.heading3, class: 'kelpa-md-heading3' },
  { tag: tags.heading4, class: 'kelpa-md-heading4' },
  { tag: tags.heading5, class: 'kelpa-md-heading5' },
  { tag: tags.heading6, class: 'kelpa-md-heading6' },
  { tag: tags.strong, class: 'kelpa-md-strong' },
  { tag: tags.emphasis, class: 'kelpa-md-em' },
  { tag: tags.processingInstruction, class: 'kelpa-md-marker' },
  { tag: tags.atom, class: 'kelpa-md-task' },
  { tag: tags.monospace, class: 'kelpa-md-code' },
  { tag: tags.labelName, class: 'kelpa-md-codeinfo' },
  { tag: tags.link, class: 'kelpa-md-link' },
  { tag: tags.url, class: 'kelpa-md-url' },
  { tag: tags.quote, class: 'kelpa-md-quote' },
  { tag: tags.contentSeparator, class: 'kelpa-md-hr' },
  { tag: tags.comment, class: 'kelpa-md-comment' },
  { tag: tags.escape, class: 'kelpa-md-escape' },
]);

export const markdownHighlightClasses: Extension = visibleHighlighting(markdownHighlighter);
