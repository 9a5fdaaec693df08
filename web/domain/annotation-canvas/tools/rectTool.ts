import { boxTool } from './boxTool';

export const rectTool = boxTool('rect');
