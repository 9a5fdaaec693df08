import type { CSSProperties } from 'react';
import { ICON_SIZES } from './tokens';

export type IconSize = keyof typeof ICON_SIZES;

export interface IconProps {
  /** The glyph's code point in the icon font. */
  codePoint: number;
  size?: IconSize;
  filled?: boolean;
  className?: string;
}

/** One icon glyph: 14, 16 or 20 px, weight 450 (400 from 20 px up), hidden from assistive technology. */
export function Icon({ codePoint, size = 'md', filled = false, className }: IconProps) {
  const px = ICON_SIZES[size];
  const style = { '--kelpa-ms-size': `${px}px`, '--kelpa-ms-wght': px >= 20 ? 400 : 450 } as CSSProperties;
  return (
    <span
      className={className === undefined ? 'kelpa-ms' : `kelpa-ms ${className}`}
      style={style}
      data-filled={filled ? '' : undefined}
      aria-hidden="true"
    >
      {String.fromCodePoint(codePoint)}
    </span>
  );
}
