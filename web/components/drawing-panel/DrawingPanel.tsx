import { notifications } from '@mantine/notifications';
import { memo, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { CanvasBackdrop } from '../../domain/annotation-canvas';
import { draftFileStoreOf, type DrawingPanelMode } from '../../domain/drawing-panel';
import { exportDrawingToFile, hasDraftChanges, setDraftBackdrop, toAnnotation, type Annotation } from '../../domain/drawings';
import { copyDrawingToClipboard, reportDrawingFailureFor } from '../../feature/drawing-actions';
import { usePlatformAdapter } from '../../platform/adapter';
import { reportFailure } from '../../platform/notifications';
import { selectDrawing, useDrawingSaveRegistry, useDrawingsRuntime, useDrawingsStore } from '../../stores/drawings-store';
import { useDirtyDrawingsStoreApi } from '../../stores/dirty-drawings';
import { useNotesStore, useNotesStoreApi } from '../../stores/notes-store';
import { AnnotationCanvas, useUndoStack } from '../annotation';
import { drawingExportOptions } from '../drawing-actions/drawingExportOptions';
import { DrawingRenameField } from '../drawing-actions/DrawingRenameField';
import { useRemoveDrawings } from '../drawing-actions/useRemoveDrawings';
import { useRestoreDrawings } from '../drawing-actions/useRestoreDrawings';
import { DrawingCanvasScroll, DrawingToolbar, useDrawingView } from '../drawing-toolbar';
import { PanelHeader } from '../kit/panel-header/PanelHeader';
import { DrawingModeSegment } from './DrawingModeSegment';
import { DrawingPanelState } from './DrawingPanelState';
import { TrashBanner } from '../kit/TrashBanner';
import { useBackdropPicture } from './useBackdropPicture';
import { BackdropUnreadableNotice } from './BackdropUnreadableNotice';
import { useBuildDraft } from './useBuildDraft';
import { useDrawingHeaderActions } from './useDrawingHeaderActions';
import { useDraftFileSession } from './useDraftFileSession';
import { useEditorDraft } from './useEditorDraft';
import { useHandoffPickup } from './useHandoffPickup';
import { usePanelEdits } from './usePanelEdits';
import { usePanelOpen } from './usePanelOpen';
import { usePanelSave } from './usePanelSave';
import { useRegistryEntry } from './useRegistryEntry';
import { useTrashedDisplay } from './useTrashedDisplay';
import { useWindowAction } from './useWindowAction';
import './drawingPanel.css';

export interface DrawingPanelProps {
  readonly drawingId: string;
  /** The workspace panel that hosts the drawing. */
  readonly groupId: string;
  /** Hidden panels stay mounted and are not displayed. */
  readonly visible: boolean;
  /** Panels stand side by side rather than stacked. */
  readonly isWide: boolean;
  /** The panel is the whole content of a drawing window. */
  readonly isWindow?: boolean;
}

const typed = (records: readonly { readonly style: unknown }[] | null): readonly Annotation[] | null =>
  records === null ? null : (records as Parameters<typeof toAnnotation>[0][]).map(toAnnotation).filter((a): a is Annotation => a !== null);

/**
 * One drawing in a workspace panel or a drawing window: view and edit modes on the annotation
 * canvas, its unsaved edits kept in a draft file until saved, and the drawing's actions.
 */
export const DrawingPanel = memo(function DrawingPanel({ drawingId, groupId, visible, isWide, isWindow = false }: DrawingPanelProps) {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const runtime = useDrawingsRuntime();
  const store = runtime.drawingsStore;
  const registry = useDrawingSaveRegistry();
  const dirtyStore = useDirtyDrawingsStoreApi();
  const notes = useNotesStoreApi();
  const workspace = useNotesStore((s) => s.workspace);
  const row = useDrawingsStore(useCallback((s) => selectDrawing(s, drawingId), [drawingId]));
  const records = useDrawingsStore(useCallback((s) => s.annotationsByDrawingId.get(drawingId) ?? null, [drawingId]));
  const annotations = useMemo(() => typed(records), [records]);

  const open = usePanelOpen(drawingId, store);
  const { editor, draft, baseline } = useEditorDraft();
  const undoStack = useUndoStack();
  const edits = usePanelEdits(editor, draft, undoStack);
  const [mode, setModeState] = useState<DrawingPanelMode>('view');
  const [fullscreen, setFullscreen] = useState(false);
  const [renaming, setRenaming] = useState(false);

  const setMode = useCallback(
    (next: DrawingPanelMode) => {
      setModeState(next);
      if (next === 'edit') notes.pinDrawingPreview(drawingId);
      else edits.setSelectedId(null);
    },
    [notes, drawingId, edits],
  );
  useEffect(() => {
    // Another drawing starts in view mode, out of fullscreen (before its hand-off pickup is taken).
    setModeState('view');
    setFullscreen(false);
    setRenaming(false);
  }, [drawingId]);
  const handoff = useHandoffPickup(notes, drawingId, setMode);

  const backdrop = useBackdropPicture(adapter, drawingId, row, edits.resetPendingStyle);
  const dirty = useMemo(
    () =>
      draft !== null &&
      baseline !== null &&
      hasDraftChanges(draft, baseline.annotations, baseline.row, { backdropFilePresent: backdrop.filePresent }),
    [draft, baseline, backdrop.filePresent],
  );

  // Synchronous reads for the draft file, the save and the registry.
  const live = useRef({ mode, canUndo: undoStack.canUndo, filePresent: backdrop.filePresent, row, inkToken: backdrop.inkToken });
  live.current = { mode, canUndo: undoStack.canUndo, filePresent: backdrop.filePresent, row, inkToken: backdrop.inkToken };
  const dirtyNow = useCallback(() => {
    const draft = editor.currentDraft();
    const baseline = editor.currentBaseline();
    return (
      draft !== null &&
      baseline !== null &&
      hasDraftChanges(draft, baseline.annotations, baseline.row, { backdropFilePresent: live.current.filePresent })
    );
  }, [editor]);
  const files = useCallback(async () => draftFileStoreOf(adapter, await runtime.drawingsDir()), [adapter, runtime]);
  const session = useDraftFileSession({
    drawingId,
    files,
    editor,
    dirty: dirtyNow,
    mode: () => live.current.mode,
    canUndo: () => live.current.canUndo,
  });
  useEffect(() => {
    session.noteChange(dirty);
  }, [session, dirty, draft]);

  const onRevive = useCallback(() => {
    edits.setSelectedId(null);
    undoStack.clear();
  }, [edits, undoStack]);
  const { builtFor, trashedDraft } = useBuildDraft({
    drawingId,
    row,
    annotations,
    open,
    editor,
    session,
    deviceId: runtime.deviceId,
    handoff,
    onRevive,
  });
  const displayed = useTrashedDisplay(store, row, builtFor, trashedDraft, runtime.deviceId, draft);

  const save = usePanelSave({
    drawingId,
    adapter,
    deviceId: runtime.deviceId,
    store,
    editor,
    session,
    undoStack,
    backdropFilePresent: () => live.current.filePresent,
    setBackdropFilePresent: backdrop.setFilePresent,
    inkToken: () => live.current.inkToken,
    deselect: edits.deselect,
  });
  const unsaveableReason = useCallback(() => {
    if (builtFor.current === null) return null;
    const current = live.current.row;
    if (current === null) return 'missing' as const;
    return current.isDeleted ? ('trashed' as const) : null;
  }, [builtFor]);
  useRegistryEntry({ drawingId, registry, dirtyStore, dirty, session, unsaveableReason, save });

  const trashed = row?.isDeleted === true;
  useEffect(() => {
    if (trashed) setFullscreen(false);
  }, [trashed]);
  const windowAction = useWindowAction(drawingId, row, isWindow);
  const view = useDrawingView({
    drawingId,
    drawingWidth: row?.width ?? 0,
    drawingHeight: row?.height ?? 0,
    editMode: mode === 'edit',
    trashed,
    dirty,
    fullscreen,
    windowActionOffered: windowAction !== null,
  });
  const editing = view.editing;
  const scrollArea = view.scrollArea;
  useEffect(() => {
    // The mode control keeps the focus after a click, and keys typed into a control are not the
    // canvas's: entering edit mode hands the focus to the canvas area, so Ctrl+S and the rest work.
    // It waits a turn: some engines focus the clicked control only after its change has been handled.
    if (mode !== 'edit' || scrollArea === null) return;
    const timer = setTimeout(() => {
      const focused = document.activeElement;
      const root = scrollArea.closest('[data-drawing-panel]');
      if (focused instanceof HTMLElement && focused.closest('.panelHeader') !== null && root?.contains(focused) === true) {
        scrollArea.focus({ preventScroll: true });
      }
    }, 0);
    return () => clearTimeout(timer);
  }, [mode, scrollArea]);
  const activePanel = isWindow || workspace.activeGroupId === groupId;
  // In the main window the panel is one part of the page: the canvas's keys are only those pressed
  // inside it. A drawing window is the drawing's alone.
  const rootRef = useRef<HTMLDivElement | null>(null);
  const chromeRef = view.chromeRef;
  const setRoot = useCallback(
    (element: HTMLDivElement | null) => {
      rootRef.current = element;
      chromeRef(element);
    },
    [chromeRef],
  );

  const onSave = useCallback(() => void save(), [save]);
  const onCopy = useCallback(() => {
    const shown = displayed;
    const current = live.current.row;
    if (shown === null || current === null) return;
    copyDrawingToClipboard(adapter, {
      drawing: { ...current, hasBackdrop: shown.hasBackdrop },
      annotations: shown.annotations,
      inkToken: live.current.inkToken,
    }).then(
      (result) => {
        if (result.degraded)
          notifications.show({
            color: 'yellow',
            title: t('drawingPanel.copyDegradedTitle'),
            message: t('drawingPanel.copyDegradedMessage'),
          });
      },
      (error: unknown) =>
        reportFailure(t, '[drawing-panel] failed to copy the flattened PNG to the clipboard', 'drawingPanel.copyFailedTitle', error),
    );
  }, [adapter, displayed, t]);
  const onExport = useCallback(() => {
    const shown = displayed;
    const current = live.current.row;
    if (shown === null || current === null) return;
    exportDrawingToFile(
      adapter,
      { drawing: { ...current, hasBackdrop: shown.hasBackdrop }, annotations: shown.annotations, defaultInkToken: live.current.inkToken },
      drawingExportOptions(t),
    ).catch((error: unknown) =>
      reportFailure(t, '[drawing-panel] failed to export the drawing to a file', 'drawingPanel.exportFailedTitle', error),
    );
  }, [adapter, displayed, t]);
  const removeDrawings = useRemoveDrawings();
  const restoreDrawings = useRestoreDrawings();
  const onRemove = useCallback(
    (removal: 'trash' | 'forever') => removeDrawings(removal, [drawingId], groupId),
    [removeDrawings, drawingId, groupId],
  );
  const onRestore = useCallback(
    () => void restoreDrawings([drawingId]).catch((error: unknown) => reportDrawingFailureFor(t, 'restore', error)),
    [restoreDrawings, drawingId, t],
  );
  const onToggleFullscreen = useCallback(() => {
    setFullscreen((on) => {
      if (!on) setMode('edit');
      return !on;
    });
  }, [setMode]);
  // Escape in the drawing ends the full screen; out of it the drawing has nothing to close, and
  // the canvas leaves Escape to the window.
  const onCanvasClose = useCallback(() => setFullscreen(false), []);
  const onToggleBackdrop = useCallback(() => {
    const before = editor.currentDraft()?.hasBackdrop;
    if (before === undefined) return;
    const apply = (flag: boolean) => editor.update((d) => setDraftBackdrop(d, flag));
    apply(!before);
    undoStack.push({ undo: () => apply(before), redo: () => apply(!before) });
  }, [editor, undoStack]);

  const headerActions = useDrawingHeaderActions({
    row: row ?? PLACEHOLDER_ROW,
    groupId,
    isWindow,
    isWide,
    workspace,
    notes,
    drawings: store,
    windowAction,
    fullscreen,
    onRename: () => setRenaming(true),
    onExport,
    onRemove,
    onRestore,
  });

  const canvasBackdrop: CanvasBackdrop =
    row === null
      ? { kind: 'fill', token: 'default' }
      : backdrop.url === null || (!row.hasBackdrop && !backdrop.filePresent) || displayed?.hasBackdrop === false
        ? { kind: 'fill', token: row.background }
        : { kind: 'image', url: backdrop.url, x: 0, y: 0, width: row.width, height: row.height };

  const activate = () => {
    if (isWindow || workspace.activeGroupId === groupId) return;
    notes.setActiveGroup(groupId).catch((error: unknown) => console.error('[tabs] failed to activate the panel', error));
  };

  const ready = row !== null && displayed !== null;
  const status = open.loadFailed ? 'failed' : open.loaded && row === null ? 'missing' : 'loading';
  const selected = displayed?.annotations.find((a) => a.id === edits.selectedId) ?? null;

  return (
    <div
      ref={setRoot}
      className="island kelpa-drawing-panel"
      style={visible ? undefined : { display: 'none' }}
      data-drawing-panel={drawingId}
      data-drawing-fullscreen={fullscreen ? 'true' : undefined}
      data-drawing-too-short={view.tooShort ? 'true' : undefined}
      data-drawing-mode={mode}
      data-drawing-dirty={dirty ? 'true' : undefined}
      onPointerDownCapture={activate}
    >
      {!fullscreen && row !== null && (
        <PanelHeader
          actions={headerActions}
          active={!isWindow && activePanel && workspace.groups.length > 1}
          segmented={
            trashed
              ? null
              : { render: () => <DrawingModeSegment mode={mode} onChange={setMode} editDisabled={view.tooShort} />, full: 2, truncated: 2 }
          }
          replacement={
            renaming && !trashed ? (
              <div className="kelpa-drawing-renameRow">
                <DrawingRenameField drawingId={drawingId} selectOnFocus onDone={() => setRenaming(false)} />
              </div>
            ) : null
          }
        />
      )}
      {trashed && !fullscreen && <TrashBanner kind="drawing" onRestore={onRestore} />}
      {backdrop.unreadable && displayed?.hasBackdrop !== false && <BackdropUnreadableNotice />}
      {ready ? (
        <>
          <DrawingToolbar
            view={view}
            trashed={trashed}
            dirty={dirty}
            fullscreen={fullscreen}
            windowAction={windowAction}
            canUndo={undoStack.canUndo}
            canRedo={undoStack.canRedo}
            onUndo={undoStack.undo}
            onRedo={undoStack.redo}
            onCopy={onCopy}
            onSave={onSave}
            onToggleFullscreen={onToggleFullscreen}
            tool={edits.tool}
            onToolChange={edits.setTool}
            currentStyle={selected?.style ?? edits.pendingStyle}
            textMode={edits.textMode}
            sizePreset={edits.sizePreset}
            inkToken={backdrop.inkToken}
            onStylePatch={edits.onStylePatch}
            onSizePreset={edits.setSizePreset}
            hasBackdrop={displayed.hasBackdrop}
            backdropAvailable={row.hasBackdrop || backdrop.filePresent}
            onToggleBackdrop={onToggleBackdrop}
          />
          <DrawingCanvasScroll view={view} tool={edits.tool}>
            {view.canvasRect !== null && (
              <div className="kelpa-drawing-canvasLayer" data-editing={editing ? 'true' : 'false'}>
                <AnnotationCanvas
                  drawing={{ width: row.width, height: row.height }}
                  annotations={displayed.annotations}
                  defaultInkToken={backdrop.inkToken}
                  canvasRect={view.canvasRect}
                  backdrop={canvasBackdrop}
                  tool={edits.tool}
                  onToolChange={edits.setTool}
                  selectedId={edits.selectedId}
                  onSelectedIdChange={edits.setSelectedId}
                  pendingStyle={edits.pendingStyle}
                  activeSizePreset={edits.sizePreset}
                  onAddAnnotation={edits.onAdd}
                  onUpdateAnnotation={edits.onUpdate}
                  onTombstoneAnnotation={edits.onRemove}
                  pushUndo={undoStack.push}
                  onUndo={undoStack.undo}
                  onRedo={undoStack.redo}
                  onSave={onSave}
                  onCopy={onCopy}
                  onClose={fullscreen ? onCanvasClose : undefined}
                  hotkeysEnabled={visible && activePanel && editing}
                  keyScope={isWindow ? undefined : rootRef}
                />
              </div>
            )}
          </DrawingCanvasScroll>
        </>
      ) : (
        <DrawingPanelState status={status} onRetry={open.retry} />
      )}
    </div>
  );
});

/** Stands in for the row while there is none; the header is not shown then. */
const PLACEHOLDER_ROW = {
  id: '',
  title: '',
  hasBackdrop: false,
  background: 'default',
  color: 'default',
  origin: 'blank',
  width: 0,
  height: 0,
  scaleJson: null,
  noteId: null,
  isPinned: false,
  isArchived: false,
  isDeleted: false,
  createdAt: 0,
  updatedAt: 0,
  deletedAt: null,
  deviceId: '',
  localSeq: 0,
  isConflictCopy: false,
  conflictOfDrawingId: null,
  position: 0,
} as const;
