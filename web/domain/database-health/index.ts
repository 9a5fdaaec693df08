export { engineFailureKind, type EngineFailureKind } from './engineFailure';
export { databaseProblems } from './quickCheck';
export { reportWriteFailure } from './writeFailure';
