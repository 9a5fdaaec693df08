export * from './records';
export * from './repository';
export * from './trashCascade';
export * from './backdrop';
export * from './query';
export * from './properties';
export * from './exportFiles';
export * from './paths';
export * from './annotations';
// The repository's looser input (optional id, untyped geometry) is the one this index names.
export type { AnnotationInput } from './repository';
export * from './drafts';
export * from './draft-files';
export * from './render';
export * from './thumbnails';
export * from './export';
// The export flow's own names win over the record-keeping module's older ones.
export { ownedExportName } from './export';
export type { ExportOutcome } from './export';
export * from './scans';
