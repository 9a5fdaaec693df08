// Drawing windows: a drawing in a window of its own, its hand-off to and from the main window, and
// the window protocol through which the main window saves, discards or parks the drawings of the
// drawing windows.

export type { DrawingWindowBus } from './bus';
export { busOf } from './bus';
export * from './protocolEvents';
export type { DrawingWindowMirror, MirrorOptions } from './mirror';
export { createDrawingWindowMirror, currentDrawingWindowMirror } from './mirror';
export { requestAndCollect, WINDOW_ANSWER_TIMEOUT_MS } from './requestAndCollect';
export type { CollectedAnswers } from './requestAndCollect';
export type { RemoteWindows, RemoteWindowsDeps } from './remoteWindows';
export { createRemoteWindows } from './remoteWindows';
export type { DrawingReleaseAnswer, DrawingReleaseKind, ResolvedFlag, WindowSaveRegistry } from './ports';
export { createResolvedFlag, isNoFileLayerRefusal } from './ports';
export { answerWindowRequests } from './windowRequests';
export type { WindowRequestsDeps } from './windowRequests';
export { startStatePublisher } from './statePublisher';
export type { StatePublisher, StatePublisherDeps } from './statePublisher';
export { createReturnDrawingToMain, RETURN_SEND_ATTEMPTS } from './returnDrawingToMain';
export type { DrawingPickup, ReturnDeps } from './returnDrawingToMain';
export { closeGoneDrawingWindow } from './closeGoneDrawingWindow';
export type { GoneReason, GoneWindowRuntime } from './closeGoneDrawingWindow';
export { drawingWindowCloseConfirmation } from './windowClose';
export type { WindowCloseConfirmation, WindowCloseDecision, WindowCloseDeps } from './windowClose';
export { openDrawingInWindow } from './openDrawingInWindow';
export type { DrawingWindowStore, OpenDrawingInWindowDeps, OpenDrawingWindowRequest } from './openDrawingInWindow';
export { readDrawingPickup, readReturnedDrawing } from './readDrawingReturn';
