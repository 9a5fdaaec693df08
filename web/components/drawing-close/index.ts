export { DrawingCloseDialog, type DrawingCloseDialogProps } from './DrawingCloseDialog';
export { DrawingClosePromptHost } from './DrawingClosePromptHost';
