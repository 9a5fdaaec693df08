import type { DrawingTool } from '../../domain/annotation-canvas';

/** Code points of the icon font's glyph for each tool. */
export const TOOL_GLYPHS: Readonly<Record<DrawingTool, number>> = {
  select: 0xf82f,
  pan: 0xe925,
  rect: 0xe3c6,
  ellipse: 0xef4a,
  arrow: 0xf1e1,
  line: 0xf108,
  freehand: 0xe3c9,
  text: 0xe264,
};
