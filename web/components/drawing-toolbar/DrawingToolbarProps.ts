import type { DrawingTool } from '../../domain/annotation-canvas';
import type { AnnotationStyle, InkToken, SizePreset } from '../../domain/drawings/annotations';

/** What the edit controls show and change. */
export interface DrawingEditProps {
  readonly tool: DrawingTool;
  /** Choosing a tool other than "select" also clears the selection (the panel does that). */
  readonly onToolChange: (tool: DrawingTool) => void;
  /** The selected annotation's style, or the pending style with nothing selected. */
  readonly currentStyle: AnnotationStyle;
  /** The text tool or a selected text annotation is current. */
  readonly textMode: boolean;
  readonly sizePreset: SizePreset;
  readonly inkToken: InkToken;
  /**
   * A colour, halo or size change: on a selected annotation one undo step restoring its whole
   * previous style; with nothing selected merged into the pending style.
   */
  readonly onStylePatch: (patch: Partial<AnnotationStyle>) => void;
  /** Sets the size preset; the matching size patch goes through `onStylePatch` as well. */
  readonly onSizePreset: (preset: SizePreset) => void;
  readonly hasBackdrop: boolean;
  readonly backdropAvailable: boolean;
  readonly onToggleBackdrop: () => void;
}

/** The window action of the strip and the header: open in window, or return to the main window. */
export interface DrawingWindowAction {
  readonly label: string;
  readonly icon: number;
  readonly onClick: () => void;
}

export interface DrawingToolbarProps extends DrawingEditProps {
  readonly trashed: boolean;
  readonly dirty: boolean;
  readonly fullscreen: boolean;
  readonly windowAction: DrawingWindowAction | null;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  readonly onUndo: () => void;
  readonly onRedo: () => void;
  readonly onCopy: () => void;
  readonly onSave: () => void;
  readonly onToggleFullscreen: () => void;
}
