// The untouched-empty-note rule lives in the data layer, where counts and searches apply it too.
export * from '../../domain/notes/untouchedEmptyNote';
