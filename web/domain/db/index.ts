export * from './changeEvents';
export * from './entityKind';
export * from './listPredicates';
export * from './postCommit';
export * from './syncedRows';
export * from './transaction';
