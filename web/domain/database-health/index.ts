export { engineFailureKind, type EngineFailureKind } from './engineFailure';
export { databaseProblems } from './quickCheck';
export { databaseFailureWords, rememberBackupsFolder, type FailureTranslate, type FailureWords } from './sessionFailure';
export { reportWriteFailure } from './writeFailure';
