import { Icon } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';

export interface BadgeFlags {
  readonly openInWindow?: boolean;
  readonly archived?: boolean;
  readonly deleted?: boolean;
  readonly pinned?: boolean;
}

/** The small state marks of a card or row, in a fixed order; hidden from assistive technology. */
export function CornerBadges({ flags }: { readonly flags: BadgeFlags }) {
  const shown = [
    flags.openInWindow ? { key: 'openInWindow', glyph: GLYPHS.openInWindow, filled: false } : null,
    flags.archived ? { key: 'archived', glyph: GLYPHS.archive, filled: false } : null,
    flags.deleted ? { key: 'deleted', glyph: GLYPHS.trash, filled: false } : null,
    flags.pinned ? { key: 'pinned', glyph: GLYPHS.pin, filled: true } : null,
  ].filter((badge) => badge !== null);
  if (shown.length === 0) return null;
  return (
    <span className="cornerBadges" aria-hidden="true">
      {shown.map((badge) => (
        <Icon key={badge.key} codePoint={badge.glyph} size="sm" filled={badge.filled} className={`cornerBadge cornerBadge-${badge.key}`} />
      ))}
    </span>
  );
}
