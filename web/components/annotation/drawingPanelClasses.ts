// Class names of the drawing surfaces: the annotation canvas and its layers, the toolbar controls
// the drawing panel and the capture overlay share, and the parts of their toolbars.

const NAMES = [
  'root',
  'canvasBox',
  'svgCanvas',
  'resizeHandle',
  'resizeHandleHit',
  'textEditorField',
  'toggleButton',
  'toggleButtonActive',
  'segButton',
  'segButtonActive',
  'swatch',
  'swatchActive',
  'sizeButton',
  'sizeButtonActive',
  'toolbar',
  'segGroup',
  'sep',
  'swatches',
  'sizePresets',
  'topRight',
  'topRightButton',
  'closeHint',
  'panelStrip',
  'panelStripGroupRow',
] as const;

export type DrawingPanelClass = (typeof NAMES)[number];

/** Each name maps to the class "kelpa-drawing-{name}". */
export const drawingPanelClasses: Readonly<Record<DrawingPanelClass, string>> = Object.freeze(
  Object.fromEntries(NAMES.map((name) => [name, `kelpa-drawing-${name}`])) as Record<DrawingPanelClass, string>,
);

/** The default swatch: half dark ink, half light ink. */
export const DEFAULT_SWATCH_GRADIENT = 'linear-gradient(135deg, #1c1b20 0 50%, #ececef 50% 100%)';
