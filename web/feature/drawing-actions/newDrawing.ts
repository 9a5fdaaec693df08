// A blank drawing from the drawings place: created, listed, and opened in the preview tab, its
// panel starting in edit mode.

import type { JustCreatedDrawings } from './justCreated';

const NEW_DRAWING_SIZE = { width: 1280, height: 720, background: 'default' } as const;

export interface NewDrawingDeps {
  createBlankDrawing(request: { width: number; height: number; background: string }): Promise<{ readonly id: string }>;
  refresh(): Promise<void>;
  openDrawingTab(id: string): Promise<unknown> | unknown;
  /** The drawing is open in a panel group now. */
  isOpenInPanel(id: string): boolean;
  readonly justCreated: JustCreatedDrawings;
  reportFailure(verb: 'create' | 'open', error: unknown): void;
}

/** The new drawing's id, or null when it could not be created. */
export async function createNewDrawing(deps: NewDrawingDeps): Promise<string | null> {
  let id: string;
  try {
    id = (await deps.createBlankDrawing({ ...NEW_DRAWING_SIZE })).id;
  } catch (error) {
    deps.reportFailure('create', error);
    return null;
  }
  try {
    await deps.refresh();
  } catch (error) {
    console.error('[drawings] failed to refresh the list after creating a drawing', error);
  }
  deps.justCreated.add(id);
  try {
    await deps.openDrawingTab(id);
  } catch (error) {
    deps.justCreated.take(id);
    deps.reportFailure('open', error);
    return id;
  }
  // A panel that mounted has taken the id already; one that did not open must not find it later.
  if (!deps.isOpenInPanel(id)) deps.justCreated.take(id);
  return id;
}
