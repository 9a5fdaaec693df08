// The heights of a link pane's rows as drawn, and the height a row not drawn yet is taken to have.
// Most rows are one line high; a row whose title wraps, or a renamed link with its button, is
// taller. The list places its rows by these heights and places them again over every row above the
// one asked for each time they change: they change only when a row drawn is not of the height it
// was taken to have, never for the thousands of rows that are.

/** The heights in whole pixels: a fraction of a pixel more or less between two rows shows nothing. */
const whole = (size: number) => Math.round(size);

export class RowHeights {
  /** The drawn rows' heights by index. */
  private readonly drawn = new Map<number, number>();
  /** How many drawn rows have each height. */
  private readonly counts = new Map<number, number>();
  /** The height most drawn rows have, which a row not drawn (or drawn as high) is taken to have. */
  private typical: number;

  constructor(estimate: number) {
    this.typical = whole(estimate);
  }

  /** The height taken for a row not drawn yet. */
  typicalHeight(): number {
    return this.typical;
  }

  /** The row's own height when it differs from the typical one; undefined to take the typical. */
  heightOf(index: number): number | undefined {
    const size = this.drawn.get(index);
    return size === undefined || size === this.typical ? undefined : size;
  }

  /** Takes in a drawn row's height; answers whether a height the rows are placed by changed. */
  measured(index: number, size: number): boolean {
    const next = whole(size);
    if (!(next > 0)) return false;
    const before = this.drawn.get(index);
    if (before === next) return false;
    const placedBefore = before ?? this.typical;
    if (before !== undefined) this.counts.set(before, (this.counts.get(before) ?? 1) - 1);
    this.drawn.set(index, next);
    this.counts.set(next, (this.counts.get(next) ?? 0) + 1);
    let most = this.typical;
    for (const [height, count] of this.counts) if (count > (this.counts.get(most) ?? 0)) most = height;
    if (most !== this.typical) {
      this.typical = most;
      return true;
    }
    return next !== placedBefore;
  }
}
