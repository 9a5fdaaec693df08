import { forwardRef, useCallback, useEffect, useImperativeHandle, useRef, useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { cachedNote, useNotesStore, useNotesStoreApi, type NoteText } from '../../stores/notes-store';
import { reportFailure } from '../../platform/notifications';
import { isAndroid, isDesktopRuntime } from '../../platform/runtime';
import { editorNoteColorSetting, tasksEnabledSetting, useSetting, windowsEnabledSetting } from '../../platform/settings';
import { GLYPHS } from '../kit/icons';
import { PanelHeader, type PanelMark } from '../kit/panel-header/PanelHeader';
import { NoteEditorHost, type NoteEditorHandle } from './NoteEditorHost';
import { TrashBanner } from '../kit/TrashBanner';
import { NotePanelBody } from './panes/NotePanelBody';
import { useNotePanelLinks } from './panes/useNotePanelLinks';
import { useNoteCopies } from './useNoteCopies';
import { useNoteHeaderActions } from './useNoteHeaderActions';
import './editor.css';
import './panes/panes.css';

export interface EditorPanelProps {
  /** The note shown; null shows nothing. */
  readonly noteId: string | null;
  /** The panel is the shown one of its group (a hidden panel stays mounted). */
  readonly visible: boolean;
  /** The panel fills a satellite note window. */
  readonly isWindow?: boolean;
  /** In a window: the note no longer exists. */
  readonly onWindowNoteGone?: () => void;
  /** Header only: no banner and no body. */
  readonly compact?: boolean;
  /** The note id of the tab that hosts the panel (null for a preview tab). */
  readonly tabNoteId?: string | null;
  /** The workspace group of the panel (absent in a window). */
  readonly groupId?: string;
  /** Groups are laid out side by side (moves and splits say left/right). */
  readonly isWide?: boolean;
  readonly dualActive?: boolean;
  readonly dualOrientation?: 'horizontal' | 'vertical';
  /** The back-to-list button of the narrow layout. */
  readonly onBackToList?: () => void;
}

const NON_ACTIVATING = 'button, a, input, label, [role="menuitem"], textarea, select';

/**
 * One note in one panel: the header with the note's actions, the trash banner, and the CodeMirror
 * editor that saves every change through the notes store.
 */
export const EditorPanel = forwardRef<NoteEditorHandle, EditorPanelProps>(function EditorPanel(
  { noteId, visible, isWindow = false, onWindowNoteGone, compact = false, tabNoteId = null, groupId, isWide = true, onBackToList },
  handleRef,
) {
  const { t } = useTranslation();
  const store = useNotesStoreApi();
  const storeCopy = useNotesStore((s) => cachedNote(s, noteId));
  const workspace = useNotesStore((s) => s.workspace);
  const windowsEnabled = useSetting(windowsEnabledSetting);
  const noteColor = useSetting(editorNoteColorSetting);
  const tasksEnabled = useSetting(tasksEnabledSetting);
  const editorRef = useRef<NoteEditorHandle | null>(null);
  // While tasks of the note are selected their bulk bar takes the header's row.
  const [taskSelecting, setTaskSelecting] = useState(false);
  const [taskBarSlot, setTaskBarSlot] = useState<HTMLDivElement | null>(null);
  useImperativeHandle(
    handleRef,
    () => ({
      get view() {
        return editorRef.current?.view ?? null;
      },
      openFind: () => editorRef.current?.openFind() ?? false,
    }),
    [],
  );

  const closeThisPanel = useCallback(async () => {
    if (noteId === null) return;
    const group = groupId === undefined ? undefined : store.getState().workspace.groups.find((g) => g.id === groupId);
    const showsActive = tabNoteId === null && group?.activeTabId?.kind === 'note' && group.activeTabId.id === noteId;
    if (showsActive && groupId !== undefined) await store.closeActiveNoteInGroup(groupId);
    else await store.closeTab(noteId, groupId);
  }, [store, noteId, groupId, tabNoteId]);

  const onGone = useCallback(() => {
    if (isWindow) onWindowNoteGone?.();
    else void closeThisPanel().catch((err: unknown) => console.error('[tabs] failed to close tabs', err));
  }, [isWindow, onWindowNoteGone, closeThisPanel]);

  const { note, editorContent, reRead } = useNoteCopies(noteId, storeCopy, onGone);
  const reReadReporting = useCallback(
    () =>
      reRead().catch((err: unknown) => {
        reportFailure(t, '[notes] failed to refresh the note (own-panel action or its refresh)', 'editor.refreshFailedTitle', err);
        return false;
      }),
    [reRead, t],
  );

  // Back and forward mouse buttons step through the group's history.
  const rootRef = useRef<HTMLElement | null>(null);
  useEffect(() => {
    const root = rootRef.current;
    if (root === null || !visible || isWindow) return;
    const onMouseUp = (event: globalThis.MouseEvent) => {
      if (event.button !== 3 && event.button !== 4) return;
      event.preventDefault();
      const step = event.button === 3 ? store.goBack() : store.goForward();
      step.catch((err: unknown) =>
        reportFailure(t, '[tabs] failed to save and close the previous note', 'editor.leavePreviousNoteFailedTitle', err),
      );
    };
    root.addEventListener('mouseup', onMouseUp, true);
    return () => root.removeEventListener('mouseup', onMouseUp, true);
  }, [visible, isWindow, store, t]);

  // The first save's worker, code and statement readied once a note shows, when the page is idle:
  // the first key of the session then waits for none of it.
  const shownId = note?.id ?? null;
  useEffect(() => {
    if (shownId === null) return;
    const warm = () => {
      store.warmSaves(shownId).catch((err: unknown) => console.error('[notes] failed to ready the first save', err));
    };
    if (typeof window.requestIdleCallback !== 'function') {
      const timer = setTimeout(warm, 1000);
      return () => clearTimeout(timer);
    }
    const handle = window.requestIdleCallback(warm, { timeout: 2000 });
    return () => window.cancelIdleCallback(handle);
  }, [store, shownId]);

  const onChange = useCallback((id: string, content: NoteText) => store.queueContentUpdate(id, content), [store]);
  // A failed save on leaving the editor is retried and reported by the store, once per run of failures.
  const onBlur = useCallback((id: string) => store.saveNow(id), [store]);
  // Until the note's text is stored the header says so; the store keeps writing it meanwhile.
  const unstored = useNotesStore((s) => noteId !== null && s.unstoredNoteIds.has(noteId));
  const unstoredMark: PanelMark | null = unstored
    ? { glyph: GLYPHS.syncProblem, label: t('editor.unstoredMark'), hint: t('editor.unstoredHint'), testId: 'panel-unstored' }
    : null;

  const actions = useNoteHeaderActions({
    note: note ?? PLACEHOLDER_NOTE,
    store,
    workspace,
    groupId,
    isWindow,
    isWide,
    windowsAvailable: windowsEnabled && isDesktopRuntime(),
    reRead: reReadReporting,
    closeThisPanel,
  });

  // A click whose press followed a link leaves the group activation to the link's target: with
  // Shift or Alt the target opens in another panel, which the click must not take back.
  const followedLink = useRef(false);
  const onLinkFollowed = useCallback(() => {
    followedLink.current = true;
  }, []);
  const links = useNotePanelLinks({
    note,
    groupId,
    tasksEnabled,
    editor: editorRef,
    reRead: reReadReporting,
    isWindow,
    windowsAvailable: windowsEnabled && isDesktopRuntime(),
    onLinkFollowed,
  });

  if (noteId === null || note === null) return null;

  const trashed = note.isDeleted;
  const readOnly = trashed || note.isConflictCopy;
  const colored = noteColor && note.color !== 'default';
  const groupActive = groupId !== undefined && workspace.activeGroupId === groupId;
  const className = [
    'island',
    'editorPanel',
    compact ? 'editorPanelCompact' : '',
    colored ? `noteColor-${note.color} editorPanelNoteColored` : '',
  ]
    .filter(Boolean)
    .join(' ');

  const onPanelClick = (event: MouseEvent) => {
    if (followedLink.current) {
      followedLink.current = false;
      return;
    }
    if (isWindow || groupId === undefined) return;
    if (event.target instanceof Element && event.target.closest(NON_ACTIVATING) !== null) return;
    if (store.getState().workspace.activeGroupId === groupId) return;
    store.setActiveGroup(groupId).catch((err: unknown) => console.error('[tabs] failed to activate the panel', err));
  };

  return (
    <section
      ref={rootRef}
      className={className}
      data-editor-panel={note.id}
      data-read-only={readOnly || undefined}
      onMouseDownCapture={() => {
        followedLink.current = false;
      }}
      onClick={onPanelClick}
    >
      <PanelHeader
        actions={actions}
        active={groupActive && workspace.groups.length > 1}
        segmented={links.segmented}
        backToList={isAndroid() && !isWindow && groupActive ? (onBackToList ?? null) : null}
        mark={unstoredMark}
        replacement={taskSelecting && !compact ? <div ref={setTaskBarSlot} className="panelTaskBulkSlot" data-panel-task-bulk="" /> : null}
      />
      {!compact && trashed && (
        <TrashBanner
          kind="note"
          onRestore={() =>
            void store
              .restore(note.id)
              .then(() => reReadReporting())
              .catch((err: unknown) =>
                reportFailure(t, '[notes] failed to restore the note (own-panel action or its refresh)', 'editor.restoreFailedTitle', err),
              )
          }
        />
      )}
      {!compact && (
        <NotePanelBody
          links={links}
          note={note}
          readOnly={readOnly}
          visible={visible}
          taskBarSlot={taskSelecting ? taskBarSlot : null}
          onTaskSelectionChange={setTaskSelecting}
        >
          <NoteEditorHost
            ref={editorRef}
            noteId={note.id}
            content={editorContent}
            readOnly={readOnly}
            visible={visible}
            onChange={onChange}
            onBlur={onBlur}
            slots={links.slots}
            contextMenuLinks={links.contextMenuLinks}
          />
        </NotePanelBody>
      )}
    </section>
  );
});

/** Stands in for the note while none is known, so the header's hooks keep their order. */
const PLACEHOLDER_NOTE = {
  id: '',
  title: null,
  content: '',
  contentIsWhole: true,
  contentType: 'text',
  color: 'default',
  isPinned: false,
  isArchived: false,
  isDeleted: false,
  createdAt: 0,
  updatedAt: 0,
  deletedAt: null,
  deviceId: '',
  localSeq: 0,
  isConflictCopy: false,
  conflictOfNoteId: null,
  position: 0,
} as const;
