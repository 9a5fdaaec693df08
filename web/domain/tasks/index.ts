export * from './taskSearch';
