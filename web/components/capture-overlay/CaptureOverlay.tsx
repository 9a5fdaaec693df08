import { useCallback, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import {
  REGION_HANDLE_HIT,
  pendingStyleFor,
  roundRegion,
  type CaptureRegion,
  type CaptureTool,
  type OverlayPhase,
  type RegionHandle,
} from '../../domain/capture-overlay';
import type { AnnotationChange, CanvasBackdrop, DrawingTool } from '../../domain/annotation-canvas';
import {
  addDraftAnnotation,
  inkForRegion,
  moveDraftRegion,
  newCaptureDraft,
  newCommitGuard,
  removeDraftAnnotation,
  setDraftBackdrop,
  translateGeometry,
  updateDraftAnnotation,
  type DrawingDraft,
  type InkToken,
} from '../../domain/drawings';
import type { AnnotationInput } from '../../domain/drawings/annotations';
import { AnnotationCanvas, useCoarsePointer, useUndoStack } from '../annotation';
import { CaptureCornerControls } from './CaptureCornerControls';
import { CaptureToolbar } from './CaptureToolbar';
import { copyCapture } from './copyCapture';
import { DiscardDialog, type DiscardChoice } from './DiscardDialog';
import { FrameMask } from './FrameMask';
import { leaveCapture } from './leaveCapture';
import { RegionFrame } from './RegionFrame';
import { RegionSizeLabel } from './RegionSizeLabel';
import { reportSaveOutcome, saveCapture } from './saveCapture';
import type { CaptureOverlayServices } from './captureServices';
import { useCaptureDraft } from './useCaptureDraft';
import { useCaptureStyle } from './useCaptureStyle';
import { useEscapeToLeave } from './useEscapeToLeave';
import { useFrameImage } from './useFrameImage';
import { useRegionDrag } from './useRegionDrag';
import { useRegionTouchDiag } from './useRegionTouchDiag';
import { useSelectionDrag } from './useSelectionDrag';
import './captureOverlay.css';

export interface CaptureOverlayProps {
  /** The frame file the capture flow wrote. */
  readonly src: string;
  readonly services: CaptureOverlayServices;
}

const asDraftRegion = (r: CaptureRegion) => ({ x: r.x, y: r.y, width: r.w, height: r.h });
const percent = (value: number, of: number) => `${(value / of) * 100}%`;

/** The frame placed under the region while the draft keeps its backdrop, else the draft's fill. */
function backdropOf(draft: DrawingDraft, region: CaptureRegion, url: string, frame: { width: number; height: number }): CanvasBackdrop {
  if (!draft.hasBackdrop) return { kind: 'fill', token: draft.background === '' ? 'default' : draft.background };
  return { kind: 'image', url, x: -region.x, y: -region.y, width: frame.width, height: frame.height };
}

/**
 * The full-screen capture overlay: the frozen frame, the region the user drags out and adjusts,
 * the annotation canvas over it with the toolbar and the corner controls, and the ways out (save,
 * hand-off, copy, leave).
 */
export function CaptureOverlay({ src, services }: CaptureOverlayProps) {
  const frame = useFrameImage(services, src);
  const frameSize = useMemo(() => (frame === null ? null : { width: frame.width, height: frame.height }), [frame]);
  const drafts = useCaptureDraft();
  const draft = drafts.draft;
  const phase: OverlayPhase = draft === null ? 'select' : 'annotate';
  const [region, setRegion] = useState<CaptureRegion | null>(null);
  const [defaultInk, setDefaultInk] = useState<InkToken>('ink-dark');
  const [tool, setTool] = useState<DrawingTool>('select');
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [dialogOpen, setDialogOpen] = useState(false);
  const undoStack = useUndoStack();
  const coarse = useCoarsePointer();
  const guard = useRef(newCommitGuard());
  const copying = useRef(false);
  const leaving = useRef(false);
  const canvasElement = useRef<SVGSVGElement | null>(null);
  const style = useCaptureStyle({ drafts, selectedId, tool, undoStack, canvasElement, regionWidth: region?.w ?? null, defaultInk });
  const { setPendingStyle } = style;
  const latest = useRef({ frame, defaultInk, dialogOpen });
  latest.current = { frame, defaultInk, dialogOpen };

  const leave = useCallback(() => {
    if (leaving.current) return;
    leaving.current = true;
    leaveCapture(services, src).catch((err: unknown) => {
      leaving.current = false;
      console.error('[capture] failed to leave the overlay', err);
    });
  }, [services, src]);

  const accept = useCallback(
    (selected: CaptureRegion) => {
      const image = latest.current.frame?.image ?? null;
      const r = roundRegion(selected);
      const ink = inkForRegion(services.canvas, image, asDraftRegion(r));
      setRegion(r);
      setDefaultInk(ink);
      setPendingStyle(pendingStyleFor(ink));
      drafts.set(newCaptureDraft({ region: asDraftRegion(r), deviceId: services.deviceId }));
    },
    [drafts, services, setPendingStyle],
  );

  const selection = useSelectionDrag({ frame: frameSize, enabled: phase === 'select', onRegion: setRegion, onAccept: accept });
  const regionDrag = useRegionDrag({
    frame: frameSize,
    onLive: setRegion,
    onEnd: (r) => drafts.update((d) => moveDraftRegion(d, asDraftRegion(r))),
  });

  const copy = useCallback(() => {
    const current = drafts.current();
    // A copy leaves the overlay and deletes the frame: not while a save is using them.
    if (current === null || copying.current || guard.current.phase !== 'idle') return;
    copying.current = true;
    const { frame: f, defaultInk: ink } = latest.current;
    void copyCapture(services, { draft: current, frame: f?.image ?? null, framePath: src, defaultInk: ink }).finally(() => {
      copying.current = false;
    });
  }, [drafts, services, src]);

  const save = useCallback(
    (handoff: boolean) => {
      regionDrag.finish();
      const current = drafts.current();
      if (current === null || copying.current) return;
      const request = { draft: current, framePath: src, defaultInk: latest.current.defaultInk, handoff };
      void saveCapture(services, guard.current, request).then((outcome) => reportSaveOutcome(services, outcome));
    },
    [drafts, regionDrag, services, src],
  );

  const close = useCallback(() => {
    // While a save runs the overlay closes itself once the drawing is safe.
    if (latest.current.dialogOpen || guard.current.phase !== 'idle') return;
    const current = drafts.current();
    if (current === null || current.annotations.length === 0) leave();
    else setDialogOpen(true);
  }, [drafts, leave]);

  const onDiscardChoice = (choice: DiscardChoice) => {
    setDialogOpen(false);
    if (choice === 'discard') leave();
    else if (choice === 'save') save(false);
  };

  useEscapeToLeave(phase, dialogOpen, leave);
  useRegionTouchDiag(region, frameSize, coarse, phase === 'annotate');

  // The canvas's changes, each applied to the draft as it stands.
  const onAddAnnotation = useCallback(
    (id: string, input: AnnotationInput) => drafts.update((d) => addDraftAnnotation(d, id, input)),
    [drafts],
  );
  const onUpdateAnnotation = useCallback(
    (id: string, change: AnnotationChange) => drafts.update((d) => updateDraftAnnotation(d, id, change)),
    [drafts],
  );
  const onTombstoneAnnotation = useCallback(
    (id: string) => {
      drafts.update((d) => removeDraftAnnotation(d, id));
      setSelectedId((selected) => (selected === id ? null : selected));
    },
    [drafts],
  );

  const onToolbarTool = (next: CaptureTool) => {
    setTool(next);
    if (next !== 'select') setSelectedId(null);
  };

  const onHandleDown = (handle: RegionHandle, event: ReactPointerEvent) => {
    if (region !== null) regionDrag.start(handle, region, event);
  };

  // The draft keeps its annotations relative to its own region; while a handle is dragged the live
  // region moves, and the annotations are shifted so that they stay where they were on the frame.
  const shownAnnotations = useMemo(() => {
    if (draft === null || region === null) return [];
    const dx = draft.region.x - region.x;
    const dy = draft.region.y - region.y;
    if (dx === 0 && dy === 0) return draft.annotations;
    return draft.annotations.map((a) => ({ ...a, geometry: translateGeometry(a.geometry, dx, dy) }));
  }, [draft, region]);

  const rootStyle = phase === 'select' ? { cursor: 'crosshair', touchAction: 'none' as const } : { cursor: 'default' };

  return (
    <div
      className="kelpa-capture-overlay"
      data-capture-overlay=""
      data-capture-phase={phase}
      style={rootStyle}
      onContextMenu={(event) => event.preventDefault()}
      {...(phase === 'select' ? selection : {})}
    >
      {frame !== null && frameSize !== null && (
        <>
          <img className="kelpa-capture-layer" src={frame.url} alt="" draggable={false} data-capture-frame="" />
          <FrameMask frame={frameSize} region={region} phase={phase} />
          {phase === 'select' && <RegionSizeLabel frame={frameSize} region={region} />}
          {draft !== null && region !== null && (
            <AnnotationCanvas
              drawing={{ width: region.w, height: region.h }}
              annotations={shownAnnotations}
              defaultInkToken={defaultInk}
              canvasRect={{
                left: percent(region.x, frameSize.width),
                top: percent(region.y, frameSize.height),
                width: percent(region.w, frameSize.width),
                height: percent(region.h, frameSize.height),
              }}
              backdrop={backdropOf(draft, region, frame.url, frameSize)}
              tool={tool}
              onToolChange={setTool}
              selectedId={selectedId}
              onSelectedIdChange={setSelectedId}
              pendingStyle={style.pendingStyle}
              activeSizePreset={style.sizePreset}
              onAddAnnotation={onAddAnnotation}
              onUpdateAnnotation={onUpdateAnnotation}
              onTombstoneAnnotation={onTombstoneAnnotation}
              pushUndo={undoStack.push}
              onUndo={undoStack.undo}
              onRedo={undoStack.redo}
              onSave={() => save(false)}
              onCopy={copy}
              onClose={close}
              canvasRef={canvasElement}
              hotkeysEnabled={!dialogOpen}
            />
          )}
          {draft !== null && region !== null && (
            <>
              <CaptureToolbar
                tool={tool}
                onToolChange={onToolbarTool}
                effectiveStyle={style.effectiveStyle}
                defaultInk={defaultInk}
                onSwatch={style.onSwatch}
                sizePreset={style.sizePreset}
                textMode={style.textMode}
                onSizePreset={style.onSizePreset}
                onToggleHalo={style.onToggleHalo}
                hasBackdrop={draft.hasBackdrop}
                onToggleBackdrop={() => drafts.update((d) => setDraftBackdrop(d, !d.hasBackdrop))}
                canUndo={undoStack.canUndo}
                canRedo={undoStack.canRedo}
                onUndo={undoStack.undo}
                onRedo={undoStack.redo}
                onCopy={copy}
                onSave={() => save(false)}
              />
              <CaptureCornerControls onMaximize={() => save(true)} onClose={close} />
              <RegionFrame
                frame={frameSize}
                region={region}
                hitSize={((coarse ? REGION_HANDLE_HIT.coarse : REGION_HANDLE_HIT.fine) * frameSize.width) / window.innerWidth}
                onHandleDown={onHandleDown}
              />
            </>
          )}
        </>
      )}
      <DiscardDialog opened={dialogOpen} count={draft?.annotations.length ?? 0} onChoose={onDiscardChoice} />
    </div>
  );
}
