import { Tooltip, UnstyledButton } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { Icon } from '../../platform/theme';
import { drawingPanelClasses as classes } from '../annotation';
import { OVERLAY_GLYPHS } from './overlayGlyphs';

export interface CaptureCornerControlsProps {
  /** Save and hand the drawing to the main window's editor. */
  readonly onMaximize: () => void;
  readonly onClose: () => void;
}

/** The top-right corner: open in the main window, close, and the "2×ESC" hint. */
export function CaptureCornerControls({ onMaximize, onClose }: CaptureCornerControlsProps) {
  const { t } = useTranslation();
  return (
    <div className={classes.topRight} data-capture-corner="">
      <Tooltip label={t('drawingEditor.maximize')} openDelay={400} withinPortal>
        <UnstyledButton
          className={classes.topRightButton}
          aria-label={t('drawingEditor.maximize')}
          data-drawing-action="maximize"
          onClick={onMaximize}
        >
          <Icon codePoint={OVERLAY_GLYPHS.maximize} size="lg" />
        </UnstyledButton>
      </Tooltip>
      <Tooltip label={t('drawingEditor.close')} openDelay={400} withinPortal>
        <UnstyledButton
          className={classes.topRightButton}
          aria-label={t('drawingEditor.close')}
          data-drawing-action="close"
          onClick={onClose}
        >
          <Icon codePoint={OVERLAY_GLYPHS.close} size="lg" />
        </UnstyledButton>
      </Tooltip>
      <span className={classes.closeHint}>{t('drawingEditor.closeHint')}</span>
    </div>
  );
}
