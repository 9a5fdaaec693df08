import { segmentTool } from './segmentTool';

export const lineTool = segmentTool('line');
