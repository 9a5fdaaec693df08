// What the export flows use besides the platform adapter: the host's export commands, the canvas
// the pictures are drawn on, and the colour scheme they are made for. The page's own by default;
// tests and other runtimes pass theirs.

import type { RenderMode } from '../render/backgroundColors';
import type { CanvasServices } from '../render/canvasServices';
import { currentColorScheme } from '../render/colorScheme';
import { pageCanvasServices } from '../render/pageCanvasServices';
import { hostExportCommands, type ExportCommands } from './exportCommands';

export interface ExportDeps {
  readonly commands: ExportCommands;
  readonly canvas: CanvasServices;
  readonly colorScheme: () => RenderMode;
}

export const pageExportDeps: ExportDeps = {
  commands: hostExportCommands,
  canvas: pageCanvasServices,
  colorScheme: currentColorScheme,
};

export const EXPORT_LOG_TAG = '[drawing-export]';
