// Pure rules of the annotation canvas: tools and their geometry, snapping, presets and scale,
// selection handles, the gesture, text fields, keys, the undo stack and the wheel guard.

export * from './types';
export * from './undoStack';
export * from './scale';
export * from './snapping';
export * from './handles';
export * from './resize';
export * from './gesture';
export * from './keys';
export * from './wheelGuard';
export * from './undoEntries';
export * from './liveGesture';
export * from './pressTravel';
export { textFieldBox, commitTextField } from './tools';
