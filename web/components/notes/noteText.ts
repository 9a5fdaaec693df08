// The texts a note's card or list row shows: its body and its dates.

export { bodyOf, compactDateText, dateLanguage, noteDateText, trimmedBodySnippet } from '../../domain/notes-place';
