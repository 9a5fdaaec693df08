// Wiki links in the note editor: resolution, marks, clicks, completion and repair.
export { type LinkData } from './linkData';
export { queryLinkAtChar } from './wikiLinkField';
export { wikiLinkExtension } from './wikiLinkExtension';
export { clickOf, type LinkActivation } from './linkActivation';
export { editorCompletion, editorCompletionSource } from './editorCompletion';
export { repairLinkText, staleLinkTargets, type StaleLinkTarget } from './repairLinks';
export { useLinkSlots } from './useLinkSlots';
export { unresolvedLinkTarget } from './unresolvedTarget';
