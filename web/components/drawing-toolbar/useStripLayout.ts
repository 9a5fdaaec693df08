import { useEffect, useState } from 'react';
import { INITIAL_STRIP_LAYOUT, sameStripLayout, stripLayoutFor, type StripLayout } from '../../domain/drawing-zoom';

/** The strip's rows for the chrome's width; replaced only when the rows, the inline flag or the label flag change. */
export function useStripLayout(chromeWidth: number | null): StripLayout {
  const [layout, setLayout] = useState<StripLayout>(INITIAL_STRIP_LAYOUT);
  useEffect(() => {
    if (chromeWidth === null) return;
    const next = stripLayoutFor(chromeWidth);
    if (next !== null) setLayout((previous) => (sameStripLayout(previous, next) ? previous : next));
  }, [chromeWidth]);
  return layout;
}
