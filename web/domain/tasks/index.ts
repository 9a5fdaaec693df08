export * from './taskSearch';
export * from './detachFromNotes';
