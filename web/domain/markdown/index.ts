// Pure text rules of the notes' markdown dialect: the parser extensions, the code ranges of a
// text, wiki links and the canonical title form in which links and note titles are compared.
export { canonicalLinkTitle, canonicalTitleForm } from './canonicalTitle';
export { findWikiLinks, newestNoteId, scanWikiLinks, type WikiLinkMatch } from './wikiLinks';
export { calloutKindOf, calloutTypes, type CalloutType } from './callouts';
export { dialectBaseExtensions, markdownDialectExtensions, nextTaskMarker, titleLineBlock, type TitleLineRange } from './dialect';
export { plainRunsWithin, plainText } from './plainText';
export { distinctLinkTitles } from './linkTitles';
