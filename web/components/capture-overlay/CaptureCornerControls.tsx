import { UnstyledButton } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { Icon, tooltipProps } from '../../platform/theme';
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
      <UnstyledButton
        {...tooltipProps(t('drawingEditor.maximize'))}
        className={classes.topRightButton}
        aria-label={t('drawingEditor.maximize')}
        data-drawing-action="maximize"
        onClick={onMaximize}
      >
        <Icon codePoint={OVERLAY_GLYPHS.maximize} size="lg" />
      </UnstyledButton>

      <UnstyledButton
        {...tooltipProps(t('drawingEditor.close'))}
        className={classes.topRightButton}
        aria-label={t('drawingEditor.close')}
        data-drawing-action="close"
        onClick={onClose}
      >
        <Icon codePoint={OVERLAY_GLYPHS.close} size="lg" />
      </UnstyledButton>

      <span className={classes.closeHint}>{t('drawingEditor.closeHint')}</span>
    </div>
  );
}
