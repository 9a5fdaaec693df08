// A host for the annotation canvas in a bare page, as the drawing hosts use it: a real drawing
// draft holds the annotations, the undo stack is the real one, and the page exposes the host's
// state on window.kelpaCanvas for the browser checks. URL parameters: w, h (drawing size), cw, ch
// (CSS size of the canvas box), scheme (light or dark), lang (ru or en).

import { StrictMode, useEffect, useMemo, useState } from 'react';
import { createRoot } from 'react-dom/client';
import {
  AnnotationCanvas,
  ColorSwatchButton,
  DEFAULT_SWATCH_GRADIENT,
  SizePresetButton,
  TOOL_GLYPHS,
  ToolbarToggleButton,
  useUndoStack,
} from '../../components/annotation';
import { SIZE_PRESETS, type AnnotationChange, type DrawingTool } from '../../domain/annotation-canvas';
import {
  colorTokenHex,
  type Annotation,
  type AnnotationInput,
  type AnnotationStyle,
  type SizePreset,
} from '../../domain/drawings/annotations';
import { addDraftAnnotation, newCaptureDraft, removeDraftAnnotation, updateDraftAnnotation } from '../../domain/drawings/drafts';
import { i18n, initTextResource } from '../../locales';
import { installTouchTracker } from '../../feature/desktop';
import { ThemeRoot } from '../../platform/theme/ThemeRoot';

const params = new URLSearchParams(location.search);
const num = (name: string, fallback: number) => Number(params.get(name) ?? fallback);
const W = num('w', 800);
const H = num('h', 600);
const CSS_W = num('cw', 800);
const CSS_H = num('ch', 600);

interface HarnessState {
  annotations: () => readonly Annotation[];
  selectedId: () => string | null;
  tool: () => DrawingTool;
  canUndo: () => boolean;
  canRedo: () => boolean;
  hostRenders: number;
  calls: string[];
  /** The host's adds and saves, in the order they came. */
  order: string[];
  setTool: (tool: DrawingTool) => void;
  setPreset: (preset: SizePreset) => void;
  setPendingStyle: (style: AnnotationStyle) => void;
  setHotkeys: (on: boolean) => void;
  seed: (list: { id: string; input: AnnotationInput }[]) => void;
}

declare global {
  interface Window {
    kelpaCanvas: HarnessState;
  }
}

const harness: HarnessState = {
  annotations: () => [],
  selectedId: () => null,
  tool: () => 'select',
  canUndo: () => false,
  canRedo: () => false,
  hostRenders: 0,
  calls: [],
  order: [],
  setTool: () => {},
  setPreset: () => {},
  setPendingStyle: () => {},
  setHotkeys: () => {},
  seed: () => {},
};
window.kelpaCanvas = harness;

function Host() {
  harness.hostRenders += 1;
  const [draft, setDraft] = useState(() => newCaptureDraft({ region: { x: 0, y: 0, width: W, height: H }, deviceId: 'harness' }));
  const [tool, setTool] = useState<DrawingTool>('select');
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [preset, setPreset] = useState<SizePreset>('M');
  const [pendingStyle, setPendingStyle] = useState<AnnotationStyle>({ colorToken: 'coral', strokeWidth: 4, halo: true });
  const [hotkeys, setHotkeys] = useState(true);
  const undo = useUndoStack();

  useEffect(() => {
    harness.annotations = () => draft.annotations;
    harness.selectedId = () => selectedId;
    harness.tool = () => tool;
    harness.canUndo = () => undo.canUndo;
    harness.canRedo = () => undo.canRedo;
  });
  useEffect(() => {
    harness.setTool = setTool;
    harness.setPreset = setPreset;
    harness.setPendingStyle = setPendingStyle;
    harness.setHotkeys = setHotkeys;
    harness.seed = (list) => setDraft((d) => list.reduce((acc, { id, input }) => addDraftAnnotation(acc, id, input), d));
  }, []);

  const callbacks = useMemo(
    () => ({
      onAddAnnotation: (id: string, input: AnnotationInput) => {
        harness.order.push('add');
        setDraft((d) => addDraftAnnotation(d, id, input));
      },
      onUpdateAnnotation: (id: string, change: AnnotationChange) => setDraft((d) => updateDraftAnnotation(d, id, change)),
      onTombstoneAnnotation: (id: string) => setDraft((d) => removeDraftAnnotation(d, id)),
      onSave: () => {
        harness.order.push('save');
        harness.calls.push('save');
      },
      onCopy: () => harness.calls.push('copy'),
      onClose: () => harness.calls.push('close'),
    }),
    [],
  );

  return (
    <>
      <div
        data-testid="canvas-controls"
        data-hotkeys={hotkeys ? 'on' : 'off'}
        style={{ position: 'absolute', left: 40, top: CSS_H + 38, display: 'flex', gap: 6, alignItems: 'center' }}
      >
        {(['select', 'rect', 'ellipse', 'arrow', 'line', 'freehand', 'text'] as const).map((t) => (
          <ToolbarToggleButton key={t} icon={TOOL_GLYPHS[t]} label={t} pressed={tool === t} onClick={() => setTool(t)} />
        ))}
        <ToolbarToggleButton icon={0xe166} label="undo" pressed={false} disabled={!undo.canUndo} onClick={undo.undo} />
        <ColorSwatchButton
          label="default"
          active={pendingStyle.colorToken === 'ink-dark'}
          background={DEFAULT_SWATCH_GRADIENT}
          onClick={() => setPendingStyle((s) => ({ ...s, colorToken: 'ink-dark' }))}
        />
        {(['coral', 'sky', 'mint'] as const).map((token) => (
          <ColorSwatchButton
            key={token}
            label={token}
            active={pendingStyle.colorToken === token}
            background={colorTokenHex(token)}
            onClick={() => setPendingStyle((s) => ({ ...s, colorToken: token }))}
          />
        ))}
        {SIZE_PRESETS.map((p) => (
          <SizePresetButton key={p} preset={p} label={p} active={preset === p} onClick={() => setPreset(p)} />
        ))}
      </div>
      <div data-testid="canvas-host" style={{ position: 'absolute', left: 40, top: 30, width: CSS_W, height: CSS_H, background: '#000' }}>
        <AnnotationCanvas
          drawing={{ width: W, height: H }}
          annotations={draft.annotations}
          defaultInkToken="ink-dark"
          canvasRect={{ left: 0, top: 0, width: '100%', height: '100%' }}
          backdrop={{ kind: 'fill', token: 'default' }}
          tool={tool}
          onToolChange={setTool}
          selectedId={selectedId}
          onSelectedIdChange={setSelectedId}
          pendingStyle={pendingStyle}
          activeSizePreset={preset}
          pushUndo={undo.push}
          onUndo={undo.undo}
          onRedo={undo.redo}
          hotkeysEnabled={hotkeys}
          {...callbacks}
        />
      </div>
    </>
  );
}

installTouchTracker(document);
initTextResource();
if (params.get('lang') === 'en') void i18n.changeLanguage('en');
localStorage.setItem('kelpa-color-scheme', params.get('scheme') ?? 'light');
const container = document.getElementById('root');
if (container === null) throw new Error('no #root');
createRoot(container).render(
  <StrictMode>
    <ThemeRoot>
      <Host />
    </ThemeRoot>
  </StrictMode>,
);
