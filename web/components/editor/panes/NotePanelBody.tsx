import { useRef, type ReactNode } from 'react';
import type { NoteRecord } from '../../../stores/notes-store';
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
  /** The editor: kept mounted (hidden) while another view is shown, so it keeps its state. */
  readonly children: ReactNode;
}

/** The body of a note panel: the editor with its meta row, or one of the link and task panes. */
export function NotePanelBody({ links, note, readOnly, children }: NotePanelBodyProps) {
  const { segment, panes } = links;
  const body = useRef<HTMLDivElement | null>(null);
  useScrollableMark(body, segment);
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
        <div className="linkPaneScroller">
          <BacklinksPane entries={panes.backlinks} noteTitle={note.title} activate={links.activate} />
        </div>
      )}
      {segment === 'outgoing' && (
        <div className="linkPaneScroller">
          <OutgoingPane entries={panes.outgoing} stale={links.stale} readOnly={readOnly} activate={links.activate} repair={links.repair} />
        </div>
      )}
      {segment === 'tasks' && (
        <div className="linkPaneScroller">
          <TasksPane tasks={panes.tasks} readOnly={note.isDeleted} onToggle={links.toggleTask} />
        </div>
      )}
    </div>
  );
}
