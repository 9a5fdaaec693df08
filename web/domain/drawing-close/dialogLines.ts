// What the close dialog says about its drawings: their names (a drawing in another window carries
// the in-window mark) and which of them cannot be saved now, split into trashed and missing.

import type { DrawingUnsaveableReason } from '../drawing-panel';
import type { DrawingPrompt } from './promptSlot';

export interface DialogNameSources {
  /** This page's title of the drawing, or null. */
  localTitle(id: string): string | null;
  /** Whether the drawing is dirty in another window (not here). */
  isForeign(id: string): boolean;
  /** The title that window last told, or null. */
  foreignTitle(id: string): string | null;
  unsaveableReason(id: string): DrawingUnsaveableReason | null;
  /** The registry's unsaveable ids among `ids` (close and replace prompts). */
  listUnsaveable(ids: readonly string[]): readonly string[];
}

export interface DialogTexts {
  readonly untitled: string;
  readonly inWindowMark: string;
}

export interface DialogLines {
  readonly names: string;
  readonly trashedNames: string;
  readonly missingNames: string;
}

function nameOf(id: string, sources: DialogNameSources, texts: DialogTexts): string {
  if (sources.isForeign(id)) {
    const title = sources.foreignTitle(id) || texts.untitled;
    return `${title} ${texts.inWindowMark}`;
  }
  return sources.localTitle(id) || texts.untitled;
}

export function closeDialogLines(prompt: DrawingPrompt, sources: DialogNameSources, texts: DialogTexts): DialogLines {
  const join = (ids: readonly string[]) => ids.map((id) => nameOf(id, sources, texts)).join(', ');
  const unsaveable = prompt.kind === 'exit' ? prompt.unsaveableIds : sources.listUnsaveable(prompt.drawingIds);
  const missing = unsaveable.filter((id) => sources.unsaveableReason(id) === 'missing');
  const trashed = unsaveable.filter((id) => !missing.includes(id));
  return { names: join(prompt.drawingIds), trashedNames: join(trashed), missingNames: join(missing) };
}
