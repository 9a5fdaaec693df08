// Drawing windows: a drawing in a window of its own, its hand-off to and from the main window, and
// the window protocol through which the main window saves, discards or parks the drawings of the
// drawing windows.

export { busOf } from './bus';
export * from './protocolEvents';
export type { DrawingWindowMirror } from './mirror';
export { createDrawingWindowMirror } from './mirror';
export type { RemoteWindows } from './remoteWindows';
export { createRemoteWindows } from './remoteWindows';
export { createResolvedFlag } from './ports';
export { answerWindowRequests } from './windowRequests';
export { startStatePublisher } from './statePublisher';
export { createReturnDrawingToMain } from './returnDrawingToMain';
export type { DrawingPickup } from './returnDrawingToMain';
export { closeGoneDrawingWindow } from './closeGoneDrawingWindow';
export type { GoneWindowRuntime } from './closeGoneDrawingWindow';
export { drawingWindowCloseConfirmation } from './windowClose';
export { openDrawingInWindow } from './openDrawingInWindow';
export { readReturnedDrawing } from './readDrawingReturn';
