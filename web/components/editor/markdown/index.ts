// The note editor's markdown: language, decorations, marker hiding, link hover and list keys.
export { editorMarkdownSet } from './editorMarkdownSet';
export { editorMarkdownLanguage } from './language';
export { calloutDisplayNames, calloutDisplayNamesOf } from './calloutNames';
export { charAtPointer } from './pointerHit';
