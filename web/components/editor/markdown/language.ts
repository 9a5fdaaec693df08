// The editor's markdown language: the notes' dialect on the CodeMirror markdown package, with the
// title line read from the state being parsed.

import { commonmarkLanguage, markdown } from '@codemirror/lang-markdown';
import { Language, LanguageSupport, ParseContext } from '@codemirror/language';
import { styleTags, tags } from '@lezer/highlight';
import type { MarkdownConfig } from '@lezer/markdown';
import { dialectBaseExtensions, markdownDialectExtensions, titleLineBlock, type TitleLineRange } from '../../../domain/markdown';
import { titleLineFacet } from '../titleLine';
import { reusePrefix } from './prefixReuse';

/** The title line of the document the editor is parsing, or null when the editor has none. */
function parsedTitleLine(): TitleLineRange | null {
  const state = ParseContext.get()?.state;
  if (state === undefined || !state.facet(titleLineFacet)) return null;
  const line = state.doc.line(1);
  return { from: line.from, to: line.to };
}

/** Highlight tags of the dialect's own nodes. */
const dialectStyles: MarkdownConfig = {
  props: [
    styleTags({
      'HighlightMark CommentMark CalloutMark': tags.processingInstruction,
      InlineComment: tags.comment,
      TaskMarker: tags.atom,
      'WikiLink/...': tags.link,
    }),
  ],
};

/**
 * The language: GitHub-flavoured markdown with subscript, superscript and emoji, no setext
 * headings, the dialect's extensions and the title-line rule; no embedded code languages, no key
 * map, no tag completion and no link pasting of the package's own. An edit parses again from
 * near the edit rather than from the start of the note (`reusePrefix`).
 */
export function editorMarkdownLanguage(): LanguageSupport {
  const support = markdown({
    base: commonmarkLanguage,
    extensions: [dialectBaseExtensions, markdownDialectExtensions, titleLineBlock(parsedTitleLine), dialectStyles],
    addKeymap: false,
    completeHTMLTags: false,
    pasteURLAsLink: false,
  });
  const { language } = support;
  return new LanguageSupport(new Language(language.data, reusePrefix(language.parser), [], language.name), support.support);
}
