// The delete question of a tag, from where the tag is used: a plain question, one about trashed
// items only, or one that lists the live items (with "Show notes" when notes carry it).

export interface UsageCounts {
  readonly notes: number;
  readonly tasks: number;
  readonly drawings: number;
  readonly trash: number;
}

export type Translate = (key: string, options?: Record<string, unknown>) => string;

export type DeleteQuestion =
  | { readonly kind: 'plain' }
  | { readonly kind: 'trash-only'; readonly trash: number }
  | { readonly kind: 'with-counts'; readonly showNotes: boolean };

export function deleteQuestion(counts: UsageCounts): DeleteQuestion {
  if (counts.notes === 0 && counts.tasks === 0 && counts.drawings === 0) {
    return counts.trash === 0 ? { kind: 'plain' } : { kind: 'trash-only', trash: counts.trash };
  }
  return { kind: 'with-counts', showNotes: counts.notes > 0 };
}

/** "notes — 1, tasks — 3 and 1 more in the trash": the non-zero live counts, then the trash. */
export function usageCountsText(counts: UsageCounts, t: Translate): string {
  const parts: string[] = [];
  if (counts.notes > 0) parts.push(t('tags.deleteConfirmUsedNotes', { count: counts.notes }));
  if (counts.tasks > 0) parts.push(t('tags.deleteConfirmUsedTasks', { count: counts.tasks }));
  if (counts.drawings > 0) parts.push(t('tags.deleteConfirmUsedDrawings', { count: counts.drawings }));
  const live = parts.join(', ');
  return counts.trash > 0 ? `${live} ${t('tags.deleteConfirmAndTrash', { count: counts.trash })}` : live;
}
