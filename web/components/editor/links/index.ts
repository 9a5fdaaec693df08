// Wiki links in the note editor: resolution, marks, clicks, completion and repair.
export { EMPTY_LINK_DATA, linkDataRefresh, type LinkData, type LinkDataSource, type LinkNoteTitle, type LinkTag } from './linkData';
export { titleIndexOf, type TitleIndex } from './titleIndex';
export { resolveWikiLinks, type WikiLinkClass, type WikiLinkRange } from './resolveWikiLinks';
export { queryLinkAtChar, wikiLinksOf, wikiLinkField } from './wikiLinkField';
export { wikiLinkExtension, type WikiLinkCallbacks } from './wikiLinkExtension';
export { clickOf, type LinkActivation, type LinkClick } from './linkActivation';
export {
  completionAcceptKeys,
  completionActiveAt,
  editorCompletion,
  editorCompletionSource,
  type EditorCompletionConfig,
} from './editorCompletion';
export { repairLinkText, staleLinkTargets, type StaleLinkTarget } from './repairLinks';
export { useLinkSlots, type LinkSlotInputs } from './useLinkSlots';
export { unresolvedLinkTarget } from './unresolvedTarget';
