// Whether a drawing window holds unsaved changes, as the page's drawing-window tracker knows it.
// The drawings runtime installs its tracker here; until it does, no drawing window is dirty.

type DirtinessSource = (drawingId: string) => boolean;

let source: DirtinessSource = () => false;

export function setDrawingWindowDirtinessSource(next: DirtinessSource): void {
  source = next;
}

export function isDrawingWindowDirty(drawingId: string): boolean {
  return source(drawingId);
}
