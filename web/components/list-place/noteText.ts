// The dates a note's card or list row shows.

export { compactDateText, dateLanguage, noteDateText } from '../../domain/notes-place';
