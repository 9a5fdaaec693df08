export * from './types';
export * from './selectors';
export { createDrawingsStore } from './createDrawingsStore';
export { createDrawingRuntime, type DrawingRuntime } from './createDrawingRuntime';
export { DrawingsStoreProvider, useDrawingsStore, useDrawingsStoreApi, useOptionalDrawingsRuntime } from './kit';
export { useDrawingSaveRegistry } from './useDrawingSaveRegistry';
export { useDrawingsRuntime } from './useDrawingsRuntime';
