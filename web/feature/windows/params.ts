// The page URL of a satellite window and the parameters a page reads from its own URL.

import type { TabRef } from '../../domain/workspace';
import { describeId, isSafeEntityId, requireSafeEntityId } from './ids';

/** How a drawing window took over a drawing from a tab. */
export interface DrawingHandoff {
  readonly mode: 'edit' | 'view';
  /** The undo history did not come along. */
  readonly undoLost: boolean;
}

export interface SatelliteParams {
  readonly ref: TabRef;
  readonly drawingHandoff: DrawingHandoff | null;
}

/** What a page's URL makes of it: the main window, a satellite, or refused parameters. */
export type WindowParams =
  { readonly kind: 'main' } | ({ readonly kind: 'satellite' } & SatelliteParams) | { readonly kind: 'refused'; readonly message: string };

/** "index.html?note={id}", or for a drawing "index.html?drawing={id}" with its hand-over. */
export function satelliteWindowUrl(ref: TabRef, drawingHandoff: DrawingHandoff | null = null): string {
  const id = requireSafeEntityId(ref.id, 'window URL');
  const params = new URLSearchParams();
  if (ref.kind === 'note') {
    params.set('note', id);
  } else {
    params.set('drawing', id);
    if (drawingHandoff !== null) {
      params.set('handoff', '1');
      params.set('mode', drawingHandoff.mode);
      if (drawingHandoff.undoLost) params.set('undoLost', '1');
    }
  }
  return `index.html?${params.toString()}`;
}

/**
 * The window parameters of a page: a non-empty `note` makes a note window, else a non-empty
 * `drawing` a drawing window (with its hand-over when `handoff` is "1"); neither makes the main
 * window. A non-empty id that no window could carry is refused and logged: such a page becomes
 * neither a satellite nor a second main window.
 */
export function readWindowParams(search: string): WindowParams {
  const query = new URLSearchParams(search);
  const note = query.get('note') ?? '';
  const drawing = query.get('drawing') ?? '';
  const [kind, id] = note !== '' ? (['note', note] as const) : drawing !== '' ? (['drawing', drawing] as const) : [null, ''];
  if (kind === null) return { kind: 'main' };
  if (!isSafeEntityId(id)) {
    const message = `This window's ${kind} id ${describeId(id)} is not valid; the window was not opened.`;
    console.error(`[windows] refusing the window parameter ${kind}=${describeId(id)}`);
    return { kind: 'refused', message };
  }
  if (kind === 'note') return { kind: 'satellite', ref: { kind, id }, drawingHandoff: null };
  const drawingHandoff: DrawingHandoff | null =
    query.get('handoff') === '1' ? { mode: query.get('mode') === 'edit' ? 'edit' : 'view', undoLost: query.get('undoLost') === '1' } : null;
  return { kind: 'satellite', ref: { kind, id }, drawingHandoff };
}

/** The satellite parameters of a page, or null for the main window (and for refused parameters). */
export function parseSatelliteParams(search: string): SatelliteParams | null {
  const params = readWindowParams(search);
  return params.kind === 'satellite' ? { ref: params.ref, drawingHandoff: params.drawingHandoff } : null;
}
