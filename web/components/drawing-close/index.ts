export { DrawingClosePromptHost } from './DrawingClosePromptHost';
