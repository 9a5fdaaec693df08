// Which of several notes open in new windows, under the limit of open windows.

export interface WindowBatchPlan {
  readonly toOpen: readonly string[];
  readonly alreadyOpen: readonly string[];
  /** How many of the ids have no window yet. */
  readonly totalNew: number;
}

export function planWindowBatch(
  noteIds: readonly string[],
  windowedNoteIds: readonly string[],
  { openWindowCount, limit = 10 }: { readonly openWindowCount: number; readonly limit?: number },
): WindowBatchPlan {
  const windowed = new Set(windowedNoteIds);
  const alreadyOpen = noteIds.filter((id) => windowed.has(id));
  const fresh = noteIds.filter((id) => !windowed.has(id));
  return { toOpen: fresh.slice(0, Math.max(0, limit - openWindowCount)), alreadyOpen, totalNew: fresh.length };
}
