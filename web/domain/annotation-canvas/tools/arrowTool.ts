import { segmentTool } from './segmentTool';

/** A segment whose head sits at its end point. */
export const arrowTool = segmentTool('arrow');
