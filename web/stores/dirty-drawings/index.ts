// Drawings with unsaved changes, as far as this page knows.
export { DirtyDrawingsStoreProvider, useDirtyDrawingsStore, useDirtyDrawingsStoreApi } from './kit';
