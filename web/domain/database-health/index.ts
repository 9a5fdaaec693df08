export { engineFailureKind, type EngineFailureKind } from './engineFailure';
export { databaseProblems } from './quickCheck';
export { databaseFailureWords, rememberBackupsFolder } from './sessionFailure';
export { reportWriteFailure } from './writeFailure';
