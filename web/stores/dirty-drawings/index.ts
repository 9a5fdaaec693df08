// Drawings with unsaved changes, as far as this page knows.
export {
  cleanDrawingsSource,
  dirtyDrawingsSource,
  getDirtyDrawingIds,
  installDirtyDrawingsSource,
  subscribeDirtyDrawings,
} from './dirtyDrawingsSource';
export type { DirtyDrawingsSource } from './dirtyDrawingsSource';
export { useDirtyDrawingIds } from './useDirtyDrawingIds';
