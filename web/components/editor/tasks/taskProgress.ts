// The note's task progress: the share of done tasks among those outside the trash.

/** Percent of done tasks among the live ones, rounded to a whole number; 0 without live tasks. */
export function taskProgress(tasks: readonly { readonly isDone: boolean; readonly isDeleted?: boolean }[]): number {
  const live = tasks.filter((task) => task.isDeleted !== true);
  if (live.length === 0) return 0;
  return Math.round((100 * live.filter((task) => task.isDone).length) / live.length);
}
