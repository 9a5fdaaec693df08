import type { ShapeTool } from '../types';
import { arrowTool } from './arrowTool';
import { ellipseTool } from './ellipseTool';
import { freehandTool } from './freehandTool';
import { lineTool } from './lineTool';
import { rectTool } from './rectTool';
import type { DrawToolRules } from './toolRules';

export type { DrawToolRules } from './toolRules';
export { textFieldBox, commitTextField } from './textTool';

/** The rules of each tool that draws by dragging. */
export const DRAW_TOOLS: Readonly<Record<ShapeTool, DrawToolRules>> = {
  rect: rectTool,
  ellipse: ellipseTool,
  line: lineTool,
  arrow: arrowTool,
  freehand: freehandTool,
};

export function isShapeTool(tool: string): tool is ShapeTool {
  return Object.prototype.hasOwnProperty.call(DRAW_TOOLS, tool);
}
