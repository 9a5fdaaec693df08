// The fixed sizes and colours of the capture overlay. Region sizes are frame pixels; hit sizes and
// distances are CSS pixels, converted with the frame's scale where they are used.

/** Smallest width and height of a region the overlay accepts. */
export const MIN_CAPTURE_REGION = 8;

/** Side of a visible region handle. */
export const REGION_HANDLE_SIZE = 14;

/** Side of a region handle's hit zone, by pointer class. */
export const REGION_HANDLE_HIT = { coarse: 44, fine: 24 } as const;

/** How close a press must be to a handle's zone to be named in the diagnostics line. */
export const NEAR_HANDLE_DISTANCE = 44;

/** The region's outline and the handles' borders. */
export const REGION_COLOUR = 'rgba(56,132,255,0.95)';

/** Darkening of the frame outside the region, by phase. */
export const MASK_ALPHA = { select: 0.5, annotate: 0.72 } as const;

export type OverlayPhase = 'select' | 'annotate';
