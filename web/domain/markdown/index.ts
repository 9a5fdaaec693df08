// Pure text rules of the notes' markdown dialect: the parser extensions, the code ranges of a
// text, wiki links and the canonical title form in which links and note titles are compared.
export { canonicalLinkTitle, canonicalTitleForm, TITLE_MAX_CODE_POINTS } from './canonicalTitle';
export { WIKI_LINK_PATTERN, extractWikiLinkTitles, findWikiLinks, newestNoteId, type WikiLinkMatch, type NoteTimestamp } from './wikiLinks';
export { CALLOUT_HEAD_PATTERN, calloutKindOf, calloutTypes, type CalloutType, type CalloutTypeInfo } from './callouts';
export {
  TASK_MARKER_PATTERN,
  dialectBaseExtensions,
  doubleCharDelimiter,
  markdownDialectExtensions,
  nextTaskMarker,
  taskStateOf,
  titleLineBlock,
  type TaskState,
  type TitleLineRange,
} from './dialect';
export { codeRangesOf, parseLinkScanTree, type CodeRange } from './codeRanges';
export { plainRuns, plainText, type FlaggedRun } from './plainText';
