export * from './types';
export * from './visibility';
export * from './draftOps';
export * from './diff';
export * from './commitGuard';
export * from './commit';
export * from './save';
