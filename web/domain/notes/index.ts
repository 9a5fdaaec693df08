// What several modules read of notes: the note record and the untouched-empty-note rule.

export * from './noteRecord';
export * from './untouchedEmptyNote';
