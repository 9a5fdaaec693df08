export * from './changeEvents';
export * from './listPredicates';
export * from './postCommit';
export * from './syncedRows';
export * from './transaction';
