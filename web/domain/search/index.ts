// The notes search and the text rules it shares with the task and drawing searches.

export * from './text';
export * from './snippets';
export * from './request';
export * from './notesSearch';
export * from './ranked';
