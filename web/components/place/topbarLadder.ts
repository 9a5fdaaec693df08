// The top bar gives way step by step when its place gets narrow: step 0 shows everything, step 2
// drops texts next to icons, step 4 folds the left block into the facet toolbar, step 5 leaves the
// search field as a single icon. The bar records how wide it needed to be at each step, so it
// only widens again when that width is there.

const LADDER_STEPS = [0, 2, 4, 5] as const;
export type LadderStep = (typeof LADDER_STEPS)[number];

export interface LadderState {
  readonly step: LadderStep;
  /** The width the bar needed at a step, recorded when it overflowed there. */
  readonly needs: Readonly<Partial<Record<LadderStep, number>>>;
  /** The fixed width (left block and right actions) when each step was last measured. */
  readonly fixed: Readonly<Partial<Record<LadderStep, number>>>;
}

export interface LadderMeasure {
  /** The bar's content width. */
  readonly available: number;
  /** How far the right actions stick out beyond it (0 or more). */
  readonly overflow: number;
  /** The left block (unless it is the facet toolbar) plus the right actions, less the reserved slack. */
  readonly fixed: number;
}

export const INITIAL_LADDER: LadderState = { step: 0, needs: {}, fixed: {} };

const OVERFLOW_EPSILON = 0.5;

function neighbour(step: LadderStep, direction: -1 | 1): LadderStep | null {
  const index = LADDER_STEPS.indexOf(step) + direction;
  return LADDER_STEPS[index] ?? null;
}

/** The state after one measurement at the current step; the same object when nothing changes. */
export function ladderAfterMeasure(state: LadderState, measure: LadderMeasure): LadderState {
  let needs = state.needs;
  const recordedFixed = state.fixed[state.step];
  if (recordedFixed !== undefined && recordedFixed !== measure.fixed) {
    const shift = measure.fixed - recordedFixed;
    needs = Object.fromEntries(Object.entries(needs).map(([step, need]) => [step, (need as number) + shift]));
  }
  const fixed = recordedFixed === measure.fixed ? state.fixed : { ...state.fixed, [state.step]: measure.fixed };

  if (measure.overflow > OVERFLOW_EPSILON) {
    const narrower = neighbour(state.step, 1);
    const need = measure.available + measure.overflow;
    if (narrower === null && needs === state.needs && fixed === state.fixed && needs[state.step] === need) return state;
    return { step: narrower ?? state.step, needs: { ...needs, [state.step]: need }, fixed };
  }
  const wider = neighbour(state.step, -1);
  if (wider !== null) {
    const need = needs[wider];
    if (need === undefined || need <= measure.available) return { step: wider, needs, fixed };
  }
  if (needs === state.needs && fixed === state.fixed) return state;
  return { step: state.step, needs, fixed };
}

/** The search zone's smallest width at a step (plus the reserved slack below step 4). */
export function searchZoneMinimum(step: LadderStep, reservedSlack: number): number {
  return step >= 4 ? 119 : 175 + reservedSlack;
}

/** Below this width a focused search field expands over the bar. */
export const SEARCH_EXPAND_BELOW_PX = 175;
