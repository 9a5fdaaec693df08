// When the panel is too short to edit in place: the canvas height edit mode would leave, with a
// hysteresis so the state does not flicker at the edge.

const TOO_SHORT_BELOW = 260;
const TALL_ENOUGH_FROM = 276;

export interface TooShortInput {
  readonly viewportHeight: number;
  /** Border-box height of the strip. */
  readonly stripHeight: number;
  /** The number of extra rows the layout has. */
  readonly extraRows: number;
  /** The extra rows are shown now (the panel is editing). */
  readonly rowsShown: boolean;
  readonly fullscreen: boolean;
}

/** The canvas height edit mode would leave. */
function editCanvasHeight(input: TooShortInput): number {
  const rendered = input.rowsShown ? input.extraRows : 0;
  return input.viewportHeight - (input.extraRows - rendered) * input.stripHeight;
}

/** The next too-short state; true below 260, false again only from 276 on; never in fullscreen. */
export function nextTooShort(previous: boolean, input: TooShortInput): boolean {
  if (input.fullscreen) return false;
  const h = editCanvasHeight(input);
  if (h < TOO_SHORT_BELOW) return true;
  if (h >= TALL_ENOUGH_FROM) return false;
  return previous;
}
