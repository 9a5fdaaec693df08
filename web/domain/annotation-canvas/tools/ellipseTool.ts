import { boxTool } from './boxTool';

/** The ellipse inscribed in the dragged box. */
export const ellipseTool = boxTool('ellipse');
