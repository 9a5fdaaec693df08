// While no region is accepted the overlay has the keys itself: Escape leaves at once.

import { useEffect, useRef } from 'react';
import { overlayKeyAction, type OverlayPhase } from '../../domain/capture-overlay';

export function useEscapeToLeave(phase: OverlayPhase, dialogOpen: boolean, leave: () => void): void {
  const latest = useRef({ phase, dialogOpen, leave });
  latest.current = { phase, dialogOpen, leave };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const { phase: p, dialogOpen: open, leave: go } = latest.current;
      if (overlayKeyAction(p, { key: event.key, dialogOpen: open }) !== 'leave') return;
      event.preventDefault();
      go();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
}
