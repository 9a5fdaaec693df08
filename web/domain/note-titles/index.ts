// The index of every live note's title that links and completion look notes up in.
export { readyTitleIndex, sameLinkResolution, titleIndexOf, type LinkNoteTitle } from './titleIndex';
