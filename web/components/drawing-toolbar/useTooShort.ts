import { useEffect, useState } from 'react';
import { nextTooShort } from '../../domain/drawing-zoom';

export interface TooShortOptions {
  readonly viewportHeight: number | null;
  readonly stripHeight: number | null;
  readonly extraRows: number;
  /** Edit mode on a live drawing: the extra rows show while it is not too short. */
  readonly editMode: boolean;
  readonly fullscreen: boolean;
}

/** Too short to edit in place, with hysteresis; nothing is decided before both heights are known. */
export function useTooShort({ viewportHeight, stripHeight, extraRows, editMode, fullscreen }: TooShortOptions): boolean {
  const [tooShort, setTooShort] = useState(false);
  useEffect(() => {
    if (fullscreen) {
      setTooShort(false);
      return;
    }
    if (viewportHeight === null || stripHeight === null) return;
    // The measured heights were taken with the extra rows shown exactly when the panel was editing.
    setTooShort((previous) =>
      nextTooShort(previous, { viewportHeight, stripHeight, extraRows, rowsShown: editMode && !previous, fullscreen }),
    );
  }, [viewportHeight, stripHeight, extraRows, editMode, fullscreen]);
  return tooShort;
}
