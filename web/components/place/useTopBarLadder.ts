import { useLayoutEffect, useReducer, useRef, type RefObject } from 'react';
import { givenWayWidth } from './useWholeActions';
import { INITIAL_LADDER, ladderAfterMeasure, type LadderMeasure, type LadderState } from './topbarLadder';

export interface LadderRefs {
  readonly bar: RefObject<HTMLElement | null>;
  readonly left: RefObject<HTMLElement | null>;
  readonly right: RefObject<HTMLElement | null>;
  /** The invisible reservation inside the right block (its width beyond the shown actions is slack). */
  readonly rightShown: RefObject<HTMLElement | null>;
}

function measure({ bar, left, right, rightShown }: LadderRefs, facetToolbar: boolean): LadderMeasure | null {
  const barEl = bar.current;
  const rightEl = right.current;
  if (barEl === null || rightEl === null) return null;
  const style = getComputedStyle(barEl);
  const barRect = barEl.getBoundingClientRect();
  const contentRight = barRect.right - (parseFloat(style.paddingRight) || 0);
  const available = barEl.clientWidth - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
  const rightRect = rightEl.getBoundingClientRect();
  const overflow = Math.max(0, rightRect.right - contentRight);
  // The actions that gave way at the last step still count: the bar needs their room to widen again.
  const shown = rightShown.current;
  const shownWidth = shown === null ? rightRect.width : shown.getBoundingClientRect().width + givenWayWidth(shown);
  const slack = Math.max(0, rightRect.width - shownWidth);
  const leftWidth = facetToolbar ? 0 : (left.current?.getBoundingClientRect().width ?? 0);
  return { available, overflow, fixed: leftWidth + rightRect.width - slack };
}

/**
 * Measures the bar after every layout and moves along the collapse ladder. Measuring pauses while
 * `paused` (selection bar shown, search expanded) and until the bar shows the current step.
 */
export function useTopBarLadder(refs: LadderRefs, paused: boolean): LadderState {
  const [state, dispatch] = useReducer(ladderAfterMeasure, INITIAL_LADDER);
  const stateRef = useRef(state);
  stateRef.current = state;

  useLayoutEffect(() => {
    if (paused) return;
    const bar = refs.bar.current;
    if (bar === null || bar.dataset['ladderStep'] !== String(stateRef.current.step)) return;
    const next = measure(refs, stateRef.current.step >= 4);
    if (next !== null && next.available > 0) dispatch(next);
  });

  useLayoutEffect(() => {
    const bar = refs.bar.current;
    if (bar === null || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => {
      if (paused || bar.dataset['ladderStep'] !== String(stateRef.current.step)) return;
      const next = measure(refs, stateRef.current.step >= 4);
      if (next !== null && next.available > 0) dispatch(next);
    });
    observer.observe(bar);
    if (refs.right.current !== null) observer.observe(refs.right.current);
    if (refs.left.current !== null) observer.observe(refs.left.current);
    return () => observer.disconnect();
  }, [refs, paused]);

  return state;
}
