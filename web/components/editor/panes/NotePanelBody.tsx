import { useCallback, useRef, useState, type ReactNode } from 'react';
import type { NoteRecord } from '../../../stores/notes-store';
import { useOptionalTasksStoreApi, type TaskSection } from '../../../stores/tasks-store';
import { NoteTasksSegment } from '../tasks/NoteTasksSegment';
import { NoteMetaRow } from '../meta/NoteMetaRow';
import { BacklinksPane } from './BacklinksPane';
import { OutgoingPane } from './OutgoingPane';
import { TasksPane } from './TasksPane';
import type { NotePanelLinks } from './useNotePanelLinks';
import { useScrollableMark } from './useScrollableMark';

export interface NotePanelBodyProps {
  readonly links: NotePanelLinks;
  readonly note: NoteRecord;
  readonly readOnly: boolean;
  /** The panel is the shown one of its group. */
  readonly visible: boolean;
  /** Where the bulk bar of selected tasks goes (the header's row), once it is there. */
  readonly taskBarSlot?: HTMLElement | null;
  readonly onTaskSelectionChange?: (selecting: boolean) => void;
  /** The editor: kept mounted (hidden) while another view is shown, so it keeps its state. */
  readonly children: ReactNode;
}

/** The body of a note panel: the editor with its meta row, or one of the link and task panes. */
export function NotePanelBody({ links, note, readOnly, visible, taskBarSlot = null, onTaskSelectionChange, children }: NotePanelBodyProps) {
  const { segment, panes } = links;
  const body = useRef<HTMLDivElement | null>(null);
  // The scroller of the shown link pane, whose rows scroll inside it.
  const [linkScroller, setLinkScroller] = useState<HTMLDivElement | null>(null);
  useScrollableMark(body, segment);
  const tasksStore = useOptionalTasksStoreApi();
  // Folded task sections per note, for as long as the panel lives.
  const [folded, setFolded] = useState<ReadonlyMap<string, ReadonlySet<TaskSection>>>(new Map());
  const foldedOfNote = folded.get(note.id) ?? NONE_FOLDED;
  const setFoldedOfNote = useCallback((next: ReadonlySet<TaskSection>) => setFolded((all) => new Map(all).set(note.id, next)), [note.id]);
  return (
    <div ref={body} className="editorBody" data-segment={segment} data-note-scrollable="false">
      <div className="editorBodyEditor" style={segment === 'editor' ? undefined : { display: 'none' }} {...links.longPress}>
        {children}
        <NoteMetaRow
          noteId={note.id}
          color={note.color}
          trashed={note.isDeleted}
          noteTags={links.tags.noteTags}
          allTags={links.tags.allTags}
          onPickColor={links.pickColor}
          onToggleTag={links.toggleTag}
          onCreateTag={links.createTag}
        />
      </div>
      {segment === 'backlinks' && (
        <div ref={setLinkScroller} className="linkPaneScroller" tabIndex={-1}>
          <BacklinksPane entries={panes.backlinks} noteTitle={note.title} activate={links.activate} scroller={linkScroller} />
        </div>
      )}
      {segment === 'outgoing' && (
        <div ref={setLinkScroller} className="linkPaneScroller" tabIndex={-1}>
          <OutgoingPane
            entries={panes.outgoing}
            stale={links.stale}
            readOnly={readOnly}
            activate={links.activate}
            repair={links.repair}
            scroller={linkScroller}
          />
        </div>
      )}
      {segment === 'tasks' && tasksStore !== null && (
        <div className="linkPaneScroller">
          <NoteTasksSegment
            noteId={note.id}
            trashed={note.isDeleted}
            visible={visible}
            folded={foldedOfNote}
            onFoldedChange={setFoldedOfNote}
            bulkBarSlot={taskBarSlot}
            {...(onTaskSelectionChange !== undefined ? { onSelectionModeChange: onTaskSelectionChange } : {})}
          />
        </div>
      )}
      {segment === 'tasks' && tasksStore === null && (
        <div className="linkPaneScroller">
          <TasksPane tasks={panes.tasks} readOnly={note.isDeleted} onToggle={links.toggleTask} />
        </div>
      )}
    </div>
  );
}

const NONE_FOLDED: ReadonlySet<TaskSection> = new Set();
