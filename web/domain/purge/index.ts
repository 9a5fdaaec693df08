export { countTrash, purgeEntities, purgeShownTrash, purgeTrash } from './purge';
export { type DrawingsDirResolver } from './drawingFiles';
export { runTombstoneGcIfDue } from './tombstoneGc';
