// Flattened pictures of a drawing: the PNG of copies and exports, the JPEG of thumbnails and the
// PNG of a capture draft before it is saved. A backdrop file that cannot be read never fails a
// render: the drawing's fill stands in and the result says it is degraded.

import type { PlatformAdapter } from '../../../platform/adapter/types';
import { drawingFilePath } from '../paths';
import { checkPngPixelData } from './backdropPicture';
import type { CanvasServices, CanvasSurface, DecodedImage } from './canvasServices';
import { drawingBackgroundColor, type RenderMode } from './backgroundColors';
import { paintShapes } from './paint';
import { decodeScaledBackdrop } from './scaledBackdropCache';
import { buildDrawingScene, scaleScene, type DrawingScene, type RenderOptions, type SceneAnnotation, type SceneDrawing } from './scene';

const COMPOSITE_TAG = 'domain/drawingComposite';

export interface RenderResult {
  readonly bytes: Uint8Array;
  /** The backdrop could not be read and the fill stands in for it. */
  readonly degraded: boolean;
}

type BackdropInput = { readonly image: DecodedImage } | { readonly fill: string };

type FileReader = Pick<PlatformAdapter, 'readFile'>;

async function readBackdrop(
  adapter: FileReader,
  drawing: SceneDrawing,
  drawingsDir: string | null,
  mode: RenderMode,
  decode: (bytes: Uint8Array) => Promise<DecodedImage>,
): Promise<{ input: BackdropInput; degraded: boolean }> {
  const path = drawingsDir === null ? null : drawingFilePath(drawingsDir, drawing.id, '.png', `${COMPOSITE_TAG}: backdrop`);
  try {
    if (drawingsDir === null) throw new Error('no file layer on this platform (drawingsDir is null)');
    if (path === null) throw new Error(`drawing id ${JSON.stringify(drawing.id)} names no backdrop file`);
    const bytes = await adapter.readFile(path);
    await checkPngPixelData(bytes);
    const image = await decode(bytes);
    return { input: { image }, degraded: false };
  } catch (err) {
    console.warn(
      `${COMPOSITE_TAG}: drawing ${drawing.id} backdrop file is unreadable (${drawingsDir === null ? 'no drawings dir' : (path ?? 'no file name for this id')}) — falling back to a fill`,
      err,
    );
    return { input: { fill: drawingBackgroundColor(drawing.background, mode) }, degraded: true };
  }
}

async function paintScene(
  services: CanvasServices,
  scene: DrawingScene,
  backdrop: BackdropInput,
  encode: (surface: CanvasSurface) => Promise<Uint8Array>,
): Promise<Uint8Array> {
  const surface = services.createSurface(scene.width, scene.height);
  if ('image' in backdrop) surface.drawBackdrop(backdrop.image);
  else surface.fillBackground(backdrop.fill);
  await services.fontsReady();
  paintShapes(surface, scene.shapes);
  return encode(surface);
}

async function renderScene(
  adapter: FileReader,
  drawing: SceneDrawing,
  scene: DrawingScene,
  options: RenderOptions,
  drawingsDir: string | null,
  decode: (bytes: Uint8Array) => Promise<DecodedImage>,
  encode: (surface: CanvasSurface) => Promise<Uint8Array>,
  services: CanvasServices,
): Promise<RenderResult> {
  const backdrop =
    scene.backdrop.kind === 'fill'
      ? { input: { fill: scene.backdrop.color }, degraded: false }
      : await readBackdrop(adapter, drawing, drawingsDir, options.mode, decode);
  const bytes = await paintScene(services, scene, backdrop.input, encode);
  return { bytes, degraded: backdrop.degraded };
}

/** The drawing at its own size as PNG. */
export async function compositeDrawingPng(
  drawing: SceneDrawing,
  annotations: readonly SceneAnnotation[],
  adapter: FileReader,
  options: RenderOptions,
  services: CanvasServices,
  drawingsDir: string | null,
): Promise<RenderResult> {
  const scene = buildDrawingScene(drawing, annotations, options);
  return renderScene(
    adapter,
    drawing,
    scene,
    options,
    drawingsDir,
    (bytes) => services.decodeImage(bytes),
    (surface) => surface.toPng(),
    services,
  );
}

/** The factor that brings a height down to at most `maxHeight` (never up). */
function thumbnailScale(height: number, maxHeight: number): number {
  return height === 0 ? 1 : Math.min(1, maxHeight / height);
}

/** The drawing scaled down to at most `maxHeight` pixels high, as JPEG. */
export async function renderThumbnailJpeg(
  drawing: SceneDrawing,
  annotations: readonly SceneAnnotation[],
  adapter: FileReader,
  options: RenderOptions,
  services: CanvasServices,
  maxHeight: number,
  quality: number,
  drawingsDir: string | null,
): Promise<RenderResult> {
  const scene = scaleScene(buildDrawingScene(drawing, annotations, options), thumbnailScale(drawing.height, maxHeight));
  return renderScene(
    adapter,
    drawing,
    scene,
    options,
    drawingsDir,
    (bytes) => decodeScaledBackdrop(services, drawing.id, bytes, scene.width, scene.height),
    (surface) => surface.toJpeg(quality),
    services,
  );
}

export interface CaptureDraftPicture {
  readonly width: number;
  readonly height: number;
  readonly hasBackdrop: boolean;
  /** The selected region of the frame, already decoded; drawn when `hasBackdrop`. */
  readonly decodedBackdropCrop: DecodedImage | null;
  readonly background: string;
  readonly annotations: readonly SceneAnnotation[];
}

/** A capture draft flattened before it is saved; never degraded. */
export async function flattenCaptureDraftPng(
  draft: CaptureDraftPicture,
  options: RenderOptions,
  services: CanvasServices,
): Promise<Uint8Array> {
  const drawing: SceneDrawing = { id: '', hasBackdrop: false, background: draft.background, width: draft.width, height: draft.height };
  const scene = buildDrawingScene(drawing, draft.annotations, options);
  const crop = draft.hasBackdrop ? draft.decodedBackdropCrop : null;
  const backdrop: BackdropInput = crop !== null ? { image: crop } : { fill: drawingBackgroundColor(draft.background, options.mode) };
  return paintScene(services, scene, backdrop, (surface) => surface.toPng());
}
