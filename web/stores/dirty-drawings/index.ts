// Drawings with unsaved changes, as far as this page knows.
export { cleanDrawingsSource, getDirtyDrawingIds, installDirtyDrawingsSource } from './dirtyDrawingsSource';
export type { DirtyDrawingsSource } from './dirtyDrawingsSource';
export { useDirtyDrawingIds } from './useDirtyDrawingIds';
