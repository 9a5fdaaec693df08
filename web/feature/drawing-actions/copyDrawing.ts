// Copying a drawing as the user sees it: its visible annotations flattened over the backdrop (or
// its fill) into a PNG of the drawing's own size, written to the clipboard.

import type { PlatformAdapter } from '../../platform/adapter/types';
import {
  compositeDrawingPng,
  pageExportDeps,
  resolveDrawingsDir,
  visibleAnnotations,
  type ExportDeps,
  type Annotation,
  type InkToken,
  type SceneDrawing,
} from '../../domain/drawings';

export interface CopyDrawingInput {
  /** The drawing with the backdrop choice of what is shown. */
  readonly drawing: SceneDrawing;
  /** The annotations shown; those wholly outside the drawing are left out. */
  readonly annotations: readonly Annotation[];
  readonly inkToken: InkToken;
}

export interface CopyDrawingResult {
  /** The backdrop could not be read; the fill stands in for it. */
  readonly degraded: boolean;
  readonly width: number;
  readonly height: number;
}

export async function copyDrawingToClipboard(
  adapter: PlatformAdapter,
  input: CopyDrawingInput,
  deps: Pick<ExportDeps, 'canvas' | 'colorScheme'> = pageExportDeps,
): Promise<CopyDrawingResult> {
  const { drawing } = input;
  const shown = visibleAnnotations(input.annotations, drawing.width, drawing.height);
  const drawingsDir = await resolveDrawingsDir(adapter);
  const png = await compositeDrawingPng(
    drawing,
    shown,
    adapter,
    { mode: deps.colorScheme(), defaultInkToken: input.inkToken },
    deps.canvas,
    drawingsDir,
  );
  await adapter.writeImageToClipboard(png.bytes);
  return { degraded: png.degraded, width: drawing.width, height: drawing.height };
}
