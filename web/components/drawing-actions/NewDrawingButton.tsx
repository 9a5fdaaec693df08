import { ActionIcon, Menu } from '@mantine/core';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { usePlatformAdapter } from '../../platform/adapter';
import { Icon, tooltipProps } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';
import { RowContextMenu, touchMenuProps, useRowContextMenu } from '../menus';
import { useNewDrawing } from './useNewDrawing';
import { useScreenCapture } from './screenCaptureContext';

/**
 * The drawings place's "+": a click creates a blank drawing; a right click or a long press offers
 * a screen capture instead.
 */
export function NewDrawingButton() {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const newDrawing = useNewDrawing();
  const capture = useScreenCapture();
  const [menuAt, setMenuAt] = useState<{ x: number; y: number } | null>(null);
  const menu = useRowContextMenu({ onOpen: (_id, x, y) => setMenuAt({ x, y }), ignoreFrom: 'input, textarea' });
  const label = t('drawings.newDrawing');
  return (
    <>
      <span onContextMenu={(event) => menu.handleContextMenu('new-drawing', event)} {...touchMenuProps(menu.touchMenu, 'new-drawing')}>
        <ActionIcon
          {...tooltipProps(menuAt !== null ? null : label)}
          variant="subtle"
          color="gray"
          size="sm"
          aria-label={label}
          data-testid="new-drawing"
          onClick={() => void newDrawing()}
        >
          <Icon codePoint={GLYPHS.add} size="lg" />
        </ActionIcon>
      </span>
      {menuAt !== null && (
        <RowContextMenu x={menuAt.x} y={menuAt.y} onClose={() => setMenuAt(null)}>
          <Menu.Item
            leftSection={<Icon codePoint={GLYPHS.screenshotMonitor} size="md" />}
            data-menu-key="capture-screen"
            onClick={() => {
              setMenuAt(null);
              void capture.requestScreenCapture(adapter, 'window');
            }}
          >
            {t('tray.captureScreen')}
          </Menu.Item>
        </RowContextMenu>
      )}
    </>
  );
}
