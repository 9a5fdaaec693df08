// The note editor's markdown: language, decorations, marker hiding, link hover and list keys.
export { editorMarkdownSet } from './editorMarkdownSet';
export { editorMarkdownLanguage } from './language';
export { calloutDisplayName, calloutDisplayNames, calloutDisplayNamesOf, type CalloutDisplayNames } from './calloutNames';
export { webLinkAt, type WebLinkRange } from './webLinks';
export { charAtPointer } from './pointerHit';
export { listContinuationEnter, listContinuationBackspace } from './listContinuation';
export { markerMask, type HidingCandidate } from './markerMask';
export { blockDecorationsPlugin } from './blockDecorations';
