// The four views of a note panel and when each can be chosen.

export type EditorSegment = 'backlinks' | 'editor' | 'tasks' | 'outgoing';

export interface SegmentState {
  readonly segment: EditorSegment;
  readonly disabled: boolean;
  /** Shown dimmed (the tasks view of a note without tasks). */
  readonly muted: boolean;
  /** The tooltip/title key. */
  readonly labelKey: string;
}

export interface SegmentInput {
  readonly backlinks: number;
  readonly outgoing: number;
  readonly tasks: number;
  readonly tasksEnabled: boolean;
  readonly trashed: boolean;
}

/** The segments in order, with their states. */
export function editorSegments({ backlinks, outgoing, tasks, tasksEnabled, trashed }: SegmentInput): SegmentState[] {
  const list: SegmentState[] = [
    {
      segment: 'backlinks',
      disabled: backlinks === 0,
      muted: false,
      labelKey: backlinks === 0 ? 'editor.noBacklinks' : 'editor.backlinks',
    },
    { segment: 'editor', disabled: false, muted: false, labelKey: 'editor.editor' },
  ];
  if (tasksEnabled) list.push({ segment: 'tasks', disabled: trashed && tasks === 0, muted: tasks === 0, labelKey: 'editor.tasks' });
  list.push({
    segment: 'outgoing',
    disabled: outgoing === 0,
    muted: false,
    labelKey: outgoing === 0 ? 'editor.noOutgoing' : 'editor.outgoing',
  });
  return list;
}

/** The segments kept from header step 2 on. */
export function truncatedSegments(list: readonly SegmentState[]): SegmentState[] {
  return list.filter((s) => s.segment === 'editor' || s.segment === 'tasks');
}
