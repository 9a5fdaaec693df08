// Notes: the notes repository, the link tables and the wiki links between notes.

export * from './linkTables';
export * from './noteFts';
export * from './noteLinks';
export * from './noteRecord';
export * from './notesRepository';
export * from './untouchedEmptyNote';
export * from './notesPages';
