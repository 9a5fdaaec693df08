// The failure reports of drawing actions: a console line naming the verb and a red notification
// titled by the action.

import { reportFailure, type TranslateFunction } from '../../platform/notifications';

export type DrawingFailureVerb = 'delete' | 'restore' | 'archive' | 'pin' | 'rename' | 'create' | 'close' | 'open';

const DRAWING_FAILURE_TITLES: Readonly<Record<DrawingFailureVerb, string>> = {
  delete: 'drawingPanel.deleteFailedTitle',
  restore: 'drawingPanel.restoreFailedTitle',
  archive: 'drawingPanel.archiveFailedTitle',
  pin: 'drawingPanel.pinFailedTitle',
  rename: 'drawingPanel.renameFailedTitle',
  create: 'drawingPanel.createFailedTitle',
  close: 'drawingPanel.closeFailedTitle',
  open: 'drawingPanel.loadFailed',
};

function reportDrawingFailure(translate: TranslateFunction, error: unknown, verb: string, titleKey: string): string {
  return reportFailure(translate, `[drawings] failed to ${verb} the drawing(s)`, titleKey, error);
}

/** The report of one verb with its own title. */
export function reportDrawingFailureFor(translate: TranslateFunction, verb: DrawingFailureVerb, error: unknown): string {
  return reportDrawingFailure(translate, error, verb, DRAWING_FAILURE_TITLES[verb]);
}
