export { countTrash, deleteEntityRows, purgeEntities, purgeShownTrash, purgeTrash } from './purge';
export {
  purgeDrawingFiles,
  purgeFilesOfPurgedDrawings,
  requireDrawingsDirResolver,
  thumbnailDrawingId,
  type DrawingsDirResolver,
  type PurgeOptions,
} from './drawingFiles';
export {
  TOMBSTONE_GC_LAST_RUN_KEY,
  TOMBSTONE_RETENTION_DAYS,
  TOMBSTONE_RETENTION_MS,
  isTombstoneGcDue,
  markTombstoneGcRun,
  rowsPerDelete,
  runTombstoneGcIfDue,
  tombstoneGc,
  tombstoneGcTables,
  type TombstoneTable,
} from './tombstoneGc';
export { trashScopeSql, type PurgeTarget, type TrashScope } from './trashScope';
