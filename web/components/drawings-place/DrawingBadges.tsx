import { useTranslation } from 'react-i18next';
import type { Drawing } from '../../domain/drawings';
import { Icon, tooltipProps } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';
import { CornerBadges } from '../list-place/CornerBadges';

export interface DrawingBadgesProps {
  readonly drawing: Drawing;
  readonly inWindow: boolean;
  readonly backdropMissing: boolean;
}

/** The corner marks of a drawing, then the badge of a screenshot whose file is gone. */
export function DrawingBadges({ drawing, inWindow, backdropMissing }: DrawingBadgesProps) {
  const { t } = useTranslation();
  const missingLabel = t('drawings.screenshotFileMissing');
  return (
    <span className="drawingBadges">
      <CornerBadges
        flags={{ openInWindow: inWindow, archived: drawing.isArchived, deleted: drawing.isDeleted, pinned: drawing.isPinned }}
      />
      {backdropMissing && (
        <span
          {...tooltipProps(missingLabel)}
          className="drawingBackdropBadge"
          role="img"
          aria-label={missingLabel}
          data-drawing-backdrop-missing="true"
        >
          <Icon codePoint={GLYPHS.brokenImage} size="sm" />
        </span>
      )}
    </span>
  );
}
